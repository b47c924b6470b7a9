#include "car/param2point.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

void Param2Point::calculParam(Vector3 p1, Vector3 p2, float initAngle) {
  vDiff = p2 - p1;
  const float dx = vDiff.x;
  const float dz = vDiff.z;
  distanceXZ = std::sqrt(dx * dx + dz * dz);
  distanceY = vDiff.y;
  if (distanceXZ == 0) {
    angleXZ = 0;
    angleXY = 0;
    return;
  }
  // The compass bearing of the goal, clockwise from +Z towards +X.
  float b;
  if (dx != 0) {
    b = std::acos(std::clamp(dz / distanceXZ, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    if (dx < 0) b = 360 - b;
  } else {
    b = dz <= 0 ? 180.0f : 0.0f;
  }
  // One correction is enough for a heading in the usual 0..360 range.
  b -= initAngle;
  if (b > 180) {
    b -= 360;
  } else if (b < -180) {
    b += 360;
  }
  angleXZ = b;
  angleXY = -std::atan(distanceY / distanceXZ) * Mathf::Rad2Deg;
}

float Param2Point::maxDistance() const { return std::max(distanceXZ, std::fabs(distanceY)); }

}  // namespace vantrel
