// The bearing calculator: compass bearings relative to a heading, the one
// wrap-around correction, elevation and distances.
#include "car/param2point.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Angles are in degrees. angleXZ is relative to the heading and positive to the right; angleXY is
// positive when the goal lies below, and distanceY is signed the other way, negative below.
struct BearingCase {
  const char* what;
  Vector3 from, to;
  float heading;
  float angleXZ, angleXY, distanceXZ, distanceY;
};

TEST(Param2PointTest, BearingElevationAndDistances) {
  // The behind-left goal has compass bearing 225; less the heading of 10 that is 215, and one turn
  // off gives -145. Seen from heading 350, a goal at bearing 0 gives -350, and one turn added
  // gives 10. The goal 5 below at distance 10 has atan(0.5) = 26.565 degrees.
  const BearingCase cases[] = {
      {"ahead", {0, 0, 0}, {0, 0, 10}, 0, 0, 0, 10, 0},
      {"right", {0, 0, 0}, {10, 0, 0}, 0, 90, 0, 10, 0},
      {"left", {0, 0, 0}, {-10, 0, 0}, 0, -90, 0, 10, 0},
      {"straight behind", {0, 0, 0}, {0, 0, -10}, 0, 180, 0, 10, 0},
      {"ahead-right seen heading east", {0, 0, 0}, {10, 0, 10}, 90, -45, 0, 14.142136f, 0},
      {"behind-left wraps once", {0, 0, 0}, {-10, 0, -10}, 10, -145, 0, 14.142136f, 0},
      {"ahead seen heading 350", {0, 0, 0}, {0, 0, 10}, 350, 10, 0, 10, 0},
      {"from an offset position", {5, 0, 5}, {5, 0, 15}, 0, 0, 0, 10, 0},
      {"goal below", {0, 5, 0}, {0, 0, 10}, 0, 0, 26.565051f, 10, -5},
      {"goal above", {0, 0, 0}, {0, 10, 10}, 0, 0, -45, 10, 10},
      {"straight up: no angles", {1, 2, 3}, {1, 7, 3}, 40, 0, 0, 0, 5},
  };
  for (const BearingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Param2Point p;
    p.calculParam(c.from, c.to, c.heading);
    EXPECT_NEAR(p.angleXZ, c.angleXZ, 1e-3);
    EXPECT_NEAR(p.angleXY, c.angleXY, 1e-3);
    EXPECT_NEAR(p.distanceXZ, c.distanceXZ, 1e-4);
    EXPECT_NEAR(p.distanceY, c.distanceY, 1e-5);
    EXPECT_EQ(p.vDiff, c.to - c.from);
  }
}

TEST(Param2PointTest, MaxDistanceIsTheLargerOfTheHorizontalAndTheHeight) {
  Param2Point p;
  EXPECT_EQ(p.vDiff, Vector3::zero());
  p.calculParam({0, 0, 0}, {3, -1, 4}, 0);
  EXPECT_NEAR(p.maxDistance(), 5, 1e-5);
  // The height counts by its size: -10 below beats the horizontal 5 of the 3-4-5 triangle, while
  // -1 above did not.
  p.calculParam({0, 0, 0}, {3, -10, 4}, 0);
  EXPECT_NEAR(p.maxDistance(), 10, 1e-5);
}

}  // namespace
}  // namespace vantrel
