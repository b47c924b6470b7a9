// The drawn wheel of a SimpleCarPhysic car: it takes its collider's
// orientation with the steer angle and turns about its axle with the car's
// speed. It acts on every second frame only (with that frame's time), so
// the drawn spin is half of what the speed asks, which is enough to read
// and costs half.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class SimpleCarPhysic;
class WheelCollider;

class SimpleCarWheel : public Component {
 public:
  // The fastest drawn spin, degrees per second.
  static constexpr float kMaxSpinDegPerSec = 1800;
  // Degrees of spin per second for each m/s of speed.
  static constexpr float kSpinPerSpeed = 40;

  Ref<Transform> myTransform;
  float RotationValue = 0;  // spin angle, degrees, 0 to 360
  Ref<WheelCollider> CorrespondingCollider;
  Ref<SimpleCarPhysic> mySimpleCar;
  bool i = false;  // frame toggle

  void Awake() override;
  void Update() override;
};

}  // namespace vantrel
