#include "ai/ai_move_to_point.h"

namespace vantrel {

void AIMoveToPoint::Awake() { aiGame = &transform(); }

void AIMoveToPoint::Start() {
  if (!myParam2Point) myParam2Point = std::make_unique<Param2Point>();
}

float AIMoveToPoint::go(Vector3 vGoal) {
  // The opponent may be asked before its first frame (woken and updated in
  // the same frame): the record is made on first use then.
  if (!myParam2Point) myParam2Point = std::make_unique<Param2Point>();
  const Transform* self = aiGame.get();
  if (!self) self = &transform();
  myParam2Point->calculParam(self->position(), vGoal, self->eulerAngles().y);
  return myParam2Point->distanceXZ;
}

}  // namespace vantrel
