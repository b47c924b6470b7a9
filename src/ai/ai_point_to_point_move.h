// AiPointToPointMove: the AI helicopter's pilot. Each call of go() compares
// the helicopter's pose with a goal point and starts or releases the turn,
// climb and forward commands of AiMove, releasing each as soon as the
// stopping distance of its motion reaches what is left, so that the
// helicopter coasts into the heading, the height and the place.
//
// Threading: main thread only.
#pragma once

#include "car/param2point.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class AiMove;
class AiPhysique;

class AiPointToPointMove : public Component {
 public:
  // A turn (or climb) is started only for a bearing (or height) of at least
  // this much; the forward command only within kForwardCone degrees.
  static constexpr float kMinTurn = 2;
  static constexpr float kForwardCone = 70;

  float distanceRotationForDcc = 0;
  float distanceTransForDcc = 0;
  float distanceAltitudeForDcc = 0;
  float minDistance = 0, minAngle = 0;  // kept from the scene data; not read
  Ref<AiMove> aiMove;
  Ref<AiPhysique> physiqueAi;
  Ref<Transform> aiHeli;  // the scene object "AI"
  Param2Point myParam2Point;
  float tmpSign = 0;

  void Awake() override;
  // Flies one frame toward vGoal; returns the larger of the horizontal
  // distance and the height difference to it.
  float go(Vector3 vGoal);
};

}  // namespace vantrel
