/*
 * Tests the car's ground position against a square and switches the limit object only when the
 * answer changes.
 */
#include "state/manage_limit.h"

#include <cmath>

#include "state/config.h"

namespace vantrel {

bool ManageLimit::IsOutside(Vector3 p) {
  // Exactly 1250 still counts as inside, and height plays no part.
  return std::fabs(p.x) > kLimit || std::fabs(p.z) > kLimit;
}

void ManageLimit::Update() {
  if (!Config::refreshObjectQuality) return;
  if (!player)
    if (GameObject* car = GameObject::Find("Player")) player = &car->transform();
  Transform* car = player.get();
  if (!car) return;
  const bool outside = IsOutside(car->position());
  if (outside == isActive) return;
  // Starts true, so a car that begins inside gets the object hidden at the first refresh.
  isActive = outside;
  if (GameObject* limit = thisGameobject.get()) limit->SetActive(outside);
}

}  // namespace vantrel
