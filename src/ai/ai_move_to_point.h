// AIMoveToPoint: the distance measurer on an AI opponent. It neither steers
// nor brakes; the car's own driving component does that.
#pragma once

#include <memory>

#include "car/param2point.h"
#include "platform/core/object.h"

namespace vantrel {

class AIMoveToPoint : public Component {
 public:
  std::unique_ptr<Param2Point> myParam2Point;  // made at the first frame
  Ref<Transform> aiGame;                       // its own transform
  // Kept from the scene data; not read.
  float FORCE_BREAK = 0.5f;
  float FORCE_TURN = 1;

  void Awake() override;
  void Start() override;
  // The horizontal distance from the opponent to `vGoal`.
  float go(Vector3 vGoal);
  void Stop() {}
};

}  // namespace vantrel
