// KeepUpright: holds an object's world rotation fixed whatever its parent
// does (a light or a marker on the car), set after every other update.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class KeepUpright : public Component {
 public:
  Vector3 KeepRot{0, 180, 90};  // Euler degrees
  Quaternion WantedRot;

  void Awake() override { WantedRot = Quaternion::Euler(KeepRot); }
  void LateUpdate() override { transform().setRotation(WantedRot); }
};

}  // namespace vantrel
