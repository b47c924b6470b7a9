// ManageLimit: shows the world-limit object while the car is beyond the
// playable square (|x| or |z| above 1250 m) and hides it inside, checked once
// per visibility refresh.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class ManageLimit : public Component {
 public:
  static constexpr float kLimit = 1250;

  // The car ("Player"), found when not set.
  Ref<Transform> player;
  // The limit object switched on and off (scene data).
  Ref<GameObject> thisGameobject;
  bool isActive = true;

  void Update() override;

  static bool IsOutside(Vector3 position);
};

}  // namespace vantrel
