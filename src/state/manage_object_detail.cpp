/*
 * Switches a group of objects as one when the car crosses a range, with isActive remembering the
 * last state applied. The range is worked out again in each refresh, so a changed object distance
 * takes effect at the next one.
 */
#include "state/manage_object_detail.h"

#include "state/config.h"
#include "state/utils.h"

namespace vantrel {

void ManageObjectDetail::Start() {
  thisTransform = &transform();
  if (!player)
    if (GameObject* car = GameObject::Find("Player")) player = &car->transform();
}

void ManageObjectDetail::Update() {
  if (!Config::refreshObjectQuality) return;
  // The car may arrive after this group starts (a scene that creates it later).
  if (!player)
    if (GameObject* car = GameObject::Find("Player")) player = &car->transform();
  Transform* car = player.get();
  if (!car) return;
  const float d = Utils::DistanceFast(car->position(), transform().position());
  const float limit = Config::ObjectDistance * DistanceMult;
  // With an object distance of 500 and DistanceMult 0.5 the edge is 250: 249 switches the group
  // on, exactly 250 switches it off.
  if (!isActive && d < limit) {
    SetGroup(true);
  } else if (isActive && d >= limit) {
    SetGroup(false);
  }
}

void ManageObjectDetail::SetGroup(bool on) {
  isActive = on;
  // Members destroyed since the list was filled are skipped.
  for (const Ref<GameObject>& member : allActive)
    if (GameObject* go = member.get()) go->SetActive(on);
}

}  // namespace vantrel
