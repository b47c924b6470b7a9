// Water: a trigger volume that fails the run when the car's roof sensor
// goes under, and counts the wheel sensors in it, switching the car's spray on
// and off. A zone inside it (a tunnel, the road of a bridge) pauses the rules
// while the car is in it; water without such a zone simply has no pause.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class WaterExcept : public Component {
 public:
  bool exceptWater = false;
  int nbCol = 0;  // car colliders inside

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

class WaterTop : public Component {
 public:
  static constexpr int kCarLayer = 8;

  int nbColL = 0;  // left wheel sensors inside
  int nbColR = 0;  // right wheel sensors inside
  Ref<WaterExcept> myTunnel;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool paused() const;
};

}  // namespace vantrel
