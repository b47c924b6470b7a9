/*
 * One-line components that keep, destroy or hide their own object.
 */
#include "state/scene_utilities.h"

namespace vantrel {

void DontDestroy::Awake() { Object::DontDestroyOnLoad(&gameObject()); }

void DestroyObject::Start() { Object::Destroy(&gameObject(), destroyTime); }

void DestroyTime::Awake() { Object::Destroy(&gameObject(), timeDestroy); }

void AutoDesactive::SetAutoDesactivate(float seconds) {
  // Without the cancel, an earlier request could still hide the object too soon.
  CancelInvoke("Desactivate");
  Invoke(
      "Desactivate", [this] { gameObject().SetActive(false); }, seconds);
}

}  // namespace vantrel
