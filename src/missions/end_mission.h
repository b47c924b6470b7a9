// EndMission: a finish-line trigger volume. The player's car passing it
// while driving wins the mission after a short wait, once; a warning light
// (Clignote) on the same object must be blinking for the line to count and
// goes off when it is crossed. Drift-track missions detect their own finish
// and do not use it.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class Clignote;
class Collider;
class ManageMission;

class EndMission : public Component {
 public:
  static constexpr int kPlayerCarLayer = 8;

  // A finish is pending.
  bool isFin = false;
  Ref<ManageMission> manageMission;
  Ref<Clignote> myWarn;
  float WaitTime = 0.8f;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  // The finish after the wait: the mission is won if the car is still
  // driving.
  void FIN();
};

}  // namespace vantrel
