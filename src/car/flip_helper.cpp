#include "car/flip_helper.h"

#include "platform/core/time.h"
#include "state/config.h"

namespace vantrel {

void FlipHelper::Awake() {
  if (!thisTransform) thisTransform = &transform();
  m_LastTimeUp = Time::time();
}

void FlipHelper::Update() {
  if (Config::Step != Config::stepInGame) return;
  Transform* car = thisTransform.get();
  if (!car) return;
  // A car on its side (up axis level) counts as upside down.
  if (car->up().y > 0) {
    m_LastTimeUp = Time::time();
    return;
  }
  if (Time::time() - m_LastTimeUp <= MaxFlippedTime) return;
  const float yaw = car->eulerAngles().y;
  car->setPosition(car->position() + Vector3(0, 2, 0));
  car->setRotation(Quaternion::Euler(0, yaw, 0));
}

}  // namespace vantrel
