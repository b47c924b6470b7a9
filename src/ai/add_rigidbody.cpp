/*
 * Gives a standing prop a body at the player's first touch and schedules its removal in the same
 * call.
 */
#include "ai/add_rigidbody.h"

#include "ai/add_gravity.h"
#include "platform/physics/physics.h"

namespace vantrel {

void AddRigidbody::Start() { stand_ = transform().position(); }

void AddRigidbody::OnTriggerEnter(Collider& other) {
  if (other.gameObject().layer() != kPlayerLayer) return;
  if (GetComponent<Rigidbody>()) return;
  auto* body = gameObject().AddComponent<Rigidbody>();
  body->setMass(Masse);
  body->setDrag(1);
  body->setAngularDrag(2);
  body->setFreezeRotationY(true);
  // AddGravity searches only in its own Start, so it would miss this body.
  if (auto* gravity = GetComponent<AddGravity>()) gravity->UseBody(body);
  Destroy(&gameObject(), kLifetime);
}

}  // namespace vantrel
