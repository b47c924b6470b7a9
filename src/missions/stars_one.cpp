/*
 * Ties one pickup to its saved flag and hands the car's entry to the StarsMain found in Start,
 * which does the paying.
 */
#include "missions/stars_one.h"

#include "missions/stars_main.h"
#include "platform/physics/physics.h"
#include "platform/store/preferences.h"
#include "state/pref_keys.h"

namespace vantrel {

void StarsOne::Start() {
  if (GameObject* main = GameObject::Find(StarsMain::kObjectName))
    myStars = main->GetComponent<StarsMain>();
  Available = PlayerPrefs::GetInt(PrefKeys::StarPickup(ID), 0) == 0;
  if (!Available) gameObject().SetActive(false);
}

void StarsOne::OnTriggerEnter(Collider& other) {
  if (!Available || other.gameObject().layer() != kPlayerCarLayer) return;
  // Without a manager nothing is paid and the pickup stays available.
  if (StarsMain* main = myStars.get()) main->Collect(*this);
}

}  // namespace vantrel
