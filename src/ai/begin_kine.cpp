/*
 * Turns a kinematic prop dynamic at its first contact with something on the player's layer, then
 * watches its height and switches it off after a long fall.
 */
#include "ai/begin_kine.h"

#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace vantrel {

void BeginKine::Start() { stand_ = transform().position(); }

void BeginKine::OnCollisionEnter(const Collision& collision) {
  const bool player =
      (collision.gameObject && collision.gameObject->layer() == kPlayerLayer) ||
      (collision.collider && collision.collider->gameObject().layer() == kPlayerLayer);
  if (player) Release();
}

void BeginKine::Release() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body || !body->isKinematic()) return;
  body->setIsKinematic(false);
  body->WakeUp();
  released_ = true;
}

void BeginKine::FixedUpdate() {
  if (!released_) return;
  // A prop that stood at y = 10 is switched off below y = -40.
  if (transform().position().y >= stand_.y - kFallLimit) return;
  Debug::Log(gameObject().name() + " fell out of the world; switched off");
  gameObject().SetActive(false);
}

}  // namespace vantrel
