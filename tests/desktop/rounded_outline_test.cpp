#include "desktop/rounded_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

struct OutlineCase {
  float width, height, radius;
  float expectedRadius;  // after clamping to half the shorter side
};

class RoundedOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// Every point lies on the rectangle's edge or on a corner's arc, the
// outline turns one way only (it is convex, as the fill needs) and the
// arcs' facets stay within half a pixel of the true circle.
TEST_P(RoundedOutlineTest, PointsLieOnTheEdgesAndArcsOfAConvexOutline) {
  const OutlineCase c = GetParam();
  const std::vector<Vector2> points = RoundedOutline(c.width, c.height, c.radius);
  ASSERT_GE(points.size(), 4u);
  const float r = c.expectedRadius;
  for (const Vector2& p : points) {
    EXPECT_GE(p.x, -1e-3f);
    EXPECT_LE(p.x, c.width + 1e-3f);
    EXPECT_GE(p.y, -1e-3f);
    EXPECT_LE(p.y, c.height + 1e-3f);
    if (r <= 0) continue;
    // Within a corner square, a point is on its arc.
    const float cx = std::clamp(p.x, r, c.width - r), cy = std::clamp(p.y, r, c.height - r);
    const float d = std::hypot(p.x - cx, p.y - cy);
    if (d > 1e-4f) {
      EXPECT_NEAR(d, r, 1e-3f) << p.x << ", " << p.y;
    }
  }
  float turn = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 a = points[i], b = points[(i + 1) % points.size()],
                  e = points[(i + 2) % points.size()];
    const float cross = (b.x - a.x) * (e.y - b.y) - (b.y - a.y) * (e.x - b.x);
    if (std::fabs(cross) < 1e-6f) continue;
    if (turn == 0) turn = cross;
    EXPECT_GT(cross * turn, 0) << "the outline bends back at point " << i;
  }
  if (r > 0) {
    // The facet's middle strays from the arc by r (1 - cos(half the step)).
    const float chord = std::hypot(points[1].x - points[0].x, points[1].y - points[0].y);
    const float sag = r - std::sqrt(std::max(0.0f, r * r - chord * chord / 4));
    EXPECT_LT(sag, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundedOutlineTest,
                         ::testing::Values(OutlineCase{540, 180, 45, 45},  // a button at 1080p
                                           OutlineCase{280, 14, 20, 7},    // a thin bar: clamped
                                           OutlineCase{100, 100, 0, 0},    // square corners
                                           OutlineCase{2000, 900, 300, 300}));

TEST(RoundedOutline, ASquareCorneredOutlineIsTheFourCorners) {
  const std::vector<Vector2> points = RoundedOutline(30, 20, 0);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], Vector2(0, 0));
  EXPECT_EQ(points[2], Vector2(30, 20));
}

}  // namespace
}  // namespace vantrel
