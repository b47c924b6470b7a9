/*
 * Turns trigger contacts into a push: OnTriggerStay raises a flag, and FixedUpdate clears it and
 * accelerates the body that Start looked up.
 */
#include "car/repousse_limite.h"

#include "platform/physics/physics.h"

namespace vantrel {

void RepousseLimite::Start() {
  GameObject* player = GameObject::Find("Player");
  myPlayer = player ? player->GetComponent<Rigidbody>() : nullptr;
}

void RepousseLimite::OnTriggerStay(Collider& other) {
  if (other.gameObject().layer() == kCarLayer) activeRepousse = true;
}

void RepousseLimite::FixedUpdate() {
  if (!activeRepousse) return;
  // Several colliders in the volume raise the same flag, so they still give one push per step.
  activeRepousse = false;
  // The car may have been made after this volume started.
  if (!myPlayer) Start();
  if (Rigidbody* body = myPlayer.get())
    body->AddForce(Vector3(force * X, 0, force * Z), ForceMode::Acceleration);
}

}  // namespace vantrel
