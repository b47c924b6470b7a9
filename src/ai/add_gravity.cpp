/*
 * Pulls a cached body down at the same rate whatever its mass; UseBody replaces the one found at
 * start.
 */
#include "ai/add_gravity.h"

#include "platform/physics/physics.h"

namespace vantrel {

void AddGravity::Start() { body_ = GetComponent<Rigidbody>(); }

void AddGravity::UseBody(Rigidbody* body) { body_ = body; }

void AddGravity::FixedUpdate() {
  Rigidbody* body = body_.get();
  if (!body || body->isKinematic()) return;
  body->AddForce(Vector3::down() * kExtraPull, ForceMode::Acceleration);
}

}  // namespace vantrel
