#include "ai/simple_car_wheel.h"

#include <algorithm>

#include "ai/simple_car_physic.h"
#include "platform/core/time.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace vantrel {

void SimpleCarWheel::Awake() { myTransform = &transform(); }

void SimpleCarWheel::Update() {
  i = !i;
  if (!i) return;
  WheelCollider* collider = CorrespondingCollider.get();
  SimpleCarPhysic* car = mySimpleCar.get();
  Transform* wheel = myTransform.get();
  if (!collider || !car || !wheel) return;
  wheel->setRotation(collider->transform().rotation() *
                     Quaternion::Euler(RotationValue, collider->steerAngle(), 0));
  RotationValue += std::min(car->speed * kSpinPerSpeed, kMaxSpinDegPerSec) * Time::deltaTime();
  // Backwards the angle runs the other way; it is kept within 0..360 both
  // ways so that it never grows without end.
  if (RotationValue > 360) RotationValue -= 360;
  if (RotationValue < 0) RotationValue += 360;
}

}  // namespace vantrel
