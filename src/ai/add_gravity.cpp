#include "ai/add_gravity.h"

#include "platform/physics/physics.h"

namespace vantrel {

void AddGravity::FixedUpdate() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body || body->isKinematic()) return;
  body->AddForce(Vector3::down() * kExtraPull, ForceMode::Acceleration);
}

}  // namespace vantrel
