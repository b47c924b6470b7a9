// Param2Point: the bearing, elevation and distances from a pose to a point.
//
// The drift-track controller turns its direction arrow with it, and the AI
// drivers steer with it. A plain object, cheap to keep and refill every
// frame.
#pragma once

#include "platform/math/math.h"

namespace vantrel {

class Param2Point {
 public:
  // Bearing of the goal relative to the heading, degrees in -180..180,
  // positive clockwise seen from above (the goal lies to the right).
  float angleXZ = 0;
  // Elevation of the goal, degrees, positive when the goal is below.
  float angleXY = 0;
  // Horizontal distance to the goal.
  float distanceXZ = 0;
  // Goal height minus own height.
  float distanceY = 0;
  // Goal minus own position.
  Vector3 vDiff;

  // Fills the record for own position p1, goal p2 and own heading
  // `initAngle` (degrees, a yaw: 0 faces +Z, 90 faces +X).
  void calculParam(Vector3 p1, Vector3 p2, float initAngle);

  // The larger of the horizontal distance and the height difference.
  float maxDistance() const;
};

}  // namespace vantrel
