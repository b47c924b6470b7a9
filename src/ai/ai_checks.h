// AIChecks: a waypoint group of an AI opponent's route. The group's object
// and its descendants are the candidate points; a goal is picked among the
// descendants, and `nextId` links the group to the following one.
//
// Threading: main thread only.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class AIChecks : public Component {
 public:
  // The following group; none for the last.
  Ref<AIChecks> nextId;
  // Horizontal distance at which the group counts as reached.
  float minDistanceOK = 20;
  // The group's own transform at index 0, then its descendants (depth
  // first), filled at creation.
  std::vector<Ref<Transform>> allPos;

  void Awake() override;
  // Fills allPos again from the object tree (for groups built after their
  // creation, or changed since).
  void Collect();

  // A goal among the group's points, chosen by `mode`: 0 a random point, 1
  // the nearest to `lastGoal` by horizontal distance (ties to the earlier
  // point), 2 either of those at random. The last group always picks at
  // random. A group without points gives the origin.
  Vector3 getGoal(int mode, Vector3 lastGoal) const;
};

}  // namespace vantrel
