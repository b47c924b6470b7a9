/*
 * Pins down the numeric behaviour of the engine's rotations, vectors, scalar helpers and colours,
 * above all at the edges: wrap-around, poles, ties, zero lengths and clamping. Angles are in
 * degrees, with +X right, +Y up and +Z forward. Table-driven tests loop over cases and name the
 * current one with SCOPED_TRACE. Float results go through Near, and rotations through
 * SameRotation, which applies Near to rotated axes instead of comparing quaternion components. The
 * tests share no mutable state, so their order does not matter.
 */
#include "platform/math/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace vantrel {

// GoogleTest prints these in failure messages.
void PrintTo(Vector3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// Both printers must stay outside the unnamed namespace below. GoogleTest finds them by
// argument-dependent lookup, which does not look into an unnamed namespace, so there they would go
// unused.
void PrintTo(Quaternion q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

// Absolute tolerance per component, fit for values around 1; tests with larger or more delicate
// numbers pass their own.
constexpr float kTol = 1e-4f;

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = kTol) {
  // Written as "within tolerance" so that a NaN in either vector fails: every comparison with NaN
  // is false.
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Two quaternions are the same rotation when they move the three axes alike;
// this also accepts q against -q.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tol = kTol) {
  for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
    auto r = Near(a * axis, b * axis, tol);
    // Returning the inner result keeps the two vectors of the first axis that differs in the
    // failure message.
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

// Builds the expected rotation from single-axis turns, independently of Euler. The rightmost
// factor acts first: roll about Z, then pitch about X, then yaw about Y.
Quaternion ByAxes(float x, float y, float z) {
  return Quaternion::AngleAxis(y, Vector3::up()) * Quaternion::AngleAxis(x, Vector3::right()) *
         Quaternion::AngleAxis(z, Vector3::forward());
}

// --- Rotations -------------------------------------------------------------

TEST(QuaternionTest, EulerTurnsAxesAsTheEngineConventionSays) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // positive yaw: +Z towards +X
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // positive pitch looks down
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      // Order: pitch before yaw keeps the nose down; yaw first would leave it at +X.
      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
      // Order: roll before yaw lifts +X to up; yaw first would send it to -Z.
      {{0, 90, 90}, Vector3::right(), Vector3::up()},
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.euler));
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out));
  }
}

TEST(QuaternionTest, EulerIsYawTimesPitchTimesRoll) {
  // Includes a yaw beyond 180 and a pitch beyond 90, so the formula is checked outside the
  // canonical range too.
  const Vector3 angles[] = {{30, 45, 60}, {-70, 200, 15}, {10, -120, 170}, {95, 30, -40}};
  for (Vector3 e : angles) {
    SCOPED_TRACE(::testing::PrintToString(e));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), ByAxes(e.x, e.y, e.z)));
  }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  // Several angle triples describe one rotation, so only canonical ones can be compared by number.
  // {120, 10, 20} equals {60, 190, 200}: pitch becomes 180 minus itself while yaw and roll gain
  // 180. At pitch 90 or 270 yaw and roll turn about the same line, so only their combination
  // counts: {270, 123, 77} equals {270, 200, 0}.
  struct Case {
    Vector3 euler;
    bool exact;  // angles already in canonical form come back unchanged
  } cases[] = {
      {{0, 0, 0}, true},        {{30, 45, 60}, true},   {{330, 315, 300}, true},
      {{-30, -45, -60}, false}, {{120, 10, 20}, false}, {{45, 200, -30}, false},
      {{89.9f, 10, 10}, true},  {{90, 30, 0}, true},    {{-90, 10, 20}, false},
      {{270, 123, 77}, false},  {{180, 0, 0}, false},   {{1, 359, 179}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.euler));
    const Quaternion q = Quaternion::Euler(c.euler);
    const Vector3 e = q.eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      // The upper bound is strict: adding 360 to a tiny negative angle rounds to exactly 360 in
      // float, which would break it.
      EXPECT_LT(a, 360.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << ::testing::PrintToString(e);
    if (c.exact) {
      // Looser than kTol because near the pole, as at pitch 89.9, small quaternion errors grow
      // into larger yaw and roll errors. The comparison does not wrap, so a 0 returned as 359.999
      // fails.
      EXPECT_TRUE(Near(e, c.euler, 1e-2f));
    }
  }
}

TEST(QuaternionTest, LookRotation) {
  // Expected up is the given up minus its part along forward, normalized. For forward (1, 1, 0)
  // and up (0, 1, 0) that leaves (-0.5, 0.5, 0), which points along (-1, 1, 0).
  struct Case {
    Vector3 forward, up, expectForward, expectUp;
  } cases[] = {
      {Vector3::forward(), Vector3::up(), Vector3::forward(), Vector3::up()},
      {Vector3::right(), Vector3::up(), Vector3::right(), Vector3::up()},
      {Vector3::back(), Vector3::up(), Vector3::back(), Vector3::up()},
      {{0, 0, 5}, Vector3::right(), Vector3::forward(), Vector3::right()},  // rolled
      // Up is not perpendicular: it is straightened against forward.
      {{1, 1, 0}, Vector3::up(), Vector3(1, 1, 0).normalized(), Vector3(-1, 1, 0).normalized()},
      {{0, -1, -1}, {0, 0, 1}, Vector3(0, -1, -1).normalized(), Vector3(0, -1, 1).normalized()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.forward));
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q * Vector3::forward(), c.expectForward));
    EXPECT_TRUE(Near(q * Vector3::up(), c.expectUp));
    // The dot of a quaternion with itself is its squared length, so this asks for a unit result
    // even from a forward of length 5.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // A zero forward gives no direction at all, so the result falls back to no rotation.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Forward along up has no defined roll but must still look the right way.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  EXPECT_TRUE(
      Near(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
}

TEST(QuaternionTest, InverseUndoesRotationEvenWhenNotUnit) {
  const Vector3 v(1, -2, 3);
  for (Quaternion q : {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-80, 170, 5)}) {
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    // Doubling makes the squared length 4. The conjugate alone would give a product with w = 4;
    // the inverse must also divide by the squared length to bring it back to 1.
    const Quaternion doubled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    const Quaternion product = doubled * Quaternion::Inverse(doubled);
    EXPECT_NEAR(product.w, 1.0f, 1e-5f);
    EXPECT_TRUE(Near({product.x, product.y, product.z}, Vector3::zero(), 1e-5f));
  }
}

TEST(QuaternionTest, SlerpEndpointsMidpointAndShortestPath) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 100, 0);
  // Negating all four components leaves the rotation unchanged but flips the sign of its dot with
  // a. Without correcting that sign, the halfway point to negB would be yaw 235 instead of 55.
  const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b));  // t is clamped
  // Lerp and Slerp agree at t = 0.5 by symmetry; at other fractions between the ends a normalized
  // Lerp lies slightly off the even-speed arc.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0)));
  // Equal inputs take the near-parallel path without dividing by sin(0).
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, a, 0.3f), a));
}

TEST(QuaternionTest, AngleRotateTowardsFromToAndAngleAxis) {
  const Quaternion a = Quaternion::Euler(20, 30, 40);
  // Exact zero is a strict demand. An arc cosine of a dot just one float step below 1 would
  // already read about 0.04 degrees, so nearly equal rotations must not go through it unguarded.
  EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
  EXPECT_EQ(Quaternion::Angle(a, Quaternion(-a.x, -a.y, -a.z, -a.w)), 0.0f);
  // The same rotation reached through a chain of products still reads 0.
  EXPECT_EQ(Quaternion::Angle(a, ByAxes(20, 30, 40)), 0.0f);
  // 270 degrees of yaw is 90 the other way round.
  for (float yaw : {90.0f, 270.0f}) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, yaw, 0)), 90, 1e-3f);
  }

  const Quaternion target = Quaternion::Euler(0, 90, 0);
  // The gap is 90 degrees, so a limit of 30 goes a third of the way, while the limit of 120 below
  // must stop at the target.
  const Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), target, 30);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), target, 120), target);

  // The axis has length 2, so it must be normalized before use or the quaternion would not be
  // unit.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 2, 0}) * Vector3::forward(), Vector3::right()));

  // Opposite vectors have a zero cross product, which yields no axis, so a perpendicular one has
  // to be chosen. Any half turn that lands on the target passes. Lengths differ within some pairs
  // because only direction counts.
  const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 0, 3}},
                              {{1, 2, 3}, {-2, 0.5f, 1}},
                              {{0, 0, 1}, {0, 0, -1}},  // opposite
                              {{0, 1, 0}, {0, -2, 0}},  // opposite along the fallback axis
                              {{1, 1, 0}, {1, 1, 0}}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(::testing::PrintToString(p[0]) + " -> " + ::testing::PrintToString(p[1]));
    const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized()));
  }
}

// --- Vectors ----------------------------------------------------------------

TEST(Vector3Test, NormalizedAndAngleEdgeCases) {
  // The length below which a vector counts as zero lies between this 5e-6 and the 2e-5 of the next
  // check, which must still normalize.
  EXPECT_EQ(Vector3(5e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3::up(), Vector3::down()), 180.0f, 1e-4f);
  // 0.001 radians is 0.0573 degrees. The cosine is so close to 1 that rounding it to float can
  // shift the angle by about 0.0017 degrees, far beyond this tolerance, so a plain float arc
  // cosine would not do.
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 0.001f, 0}), 0.0572958f, 1e-5f);  // small, not 0
  // The sign follows the turn about the given axis: forward to right about up is positive, as with
  // yaw.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
}

TEST(SmoothDampTest, ConvergesWithoutOvershoot) {
  struct Case {
    // At speed 100 a plain step of 0.02 s covers 2 units and jumps past the target at 1, so the
    // third case needs the overshoot clamp.
    float start, target, velocity, maxSpeed;
  } cases[] = {
      {0, 10, 0, Mathf::Infinity},
      {10, -5, 0, Mathf::Infinity},
      {0, 1, 100, Mathf::Infinity},  // already racing towards the target
      {0, 10, 0, 2},                 // speed-limited
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.start) + " -> " + ::testing::PrintToString(c.target));
    const float dt = 0.02f;
    // SmoothDamp updates v through a reference, and the next call continues from it, so one
    // variable must serve the whole run.
    float x = c.start, v = c.velocity;
    // Multiplying by the direction lets the same two checks serve rising and falling runs. From 10
    // to -5, x = 8 gives (8 + 5) * -1 = -13, still short of the target.
    const float dir = c.target > c.start ? 1.0f : -1.0f;
    // 1000 steps are 20 s, ample even for the limited case, which needs at least 5 s for 10 units
    // at speed 2.
    for (int i = 0; i < 1000; ++i) {
      const float prev = x;
      x = Mathf::SmoothDamp(x, c.target, v, 0.3f, c.maxSpeed, dt);
      ASSERT_LE((x - c.target) * dir, 0.0f) << "overshoot at step " << i;
      ASSERT_GE((x - prev) * dir, 0.0f) << "moved away at step " << i;
      if (c.maxSpeed < Mathf::Infinity) {
        // At speed 2 a step may cover 0.04; the extra 0.1 percent allows for rounding.
        ASSERT_LE(std::fabs(x - prev), c.maxSpeed * dt * 1.001f);
      }
    }
    EXPECT_NEAR(x, c.target, 1e-3f);
    EXPECT_NEAR(v, 0.0f, 1e-2f);
  }

  // A paused frame leaves everything as it is, even at the target.
  float v = 0;
  // With dt = 0, a velocity worked out as distance over time would be 0/0 here and leave NaN in v
  // for later frames.
  EXPECT_EQ(Mathf::SmoothDamp(3, 3, v, 0.3f, Mathf::Infinity, 0), 3.0f);
  EXPECT_EQ(v, 0.0f);

  // The starting velocity points across the way to the goal, so y must swing out and come back
  // although it starts at its goal value.
  Vector3 pos(0, 0, 0), vel(0, 50, 0);
  const Vector3 goal(4, 0, -3);
  for (int i = 0; i < 1000; ++i) {
    pos = Vector3::SmoothDamp(pos, goal, vel, 0.2f, Mathf::Infinity, 0.02f);
    ASSERT_FALSE(std::isnan(pos.x) || std::isnan(vel.x));
  }
  EXPECT_TRUE(Near(pos, goal, 1e-3f));

  // The angle version takes the short way across 360/0.
  float angle = 350, angularVelocity = 0;
  for (int i = 0; i < 500; ++i) {
    const float prev = angle;
    angle = Mathf::SmoothDampAngle(angle, 10, angularVelocity, 0.3f, Mathf::Infinity, 0.02f);
    // The angle climbs from 350 towards 370 without being wrapped; wrapping it at 360 would look
    // like a step back. That is why the final check uses DeltaAngle, which treats 370 and 10 as
    // equal.
    ASSERT_GE(angle, prev);
  }
  EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0.0f, 1e-3f);
}

// --- Scalars ----------------------------------------------------------------

TEST(MathfTest, RoundingHalvesToEven) {
  // Ties go to the even neighbour. The values just short of a half catch rounding by adding a
  // half: -0.49999997 - 0.5 rounds to -1 in float, so truncating the sum would give -1 instead of
  // 0.
  const std::pair<float, int> cases[] = {
      {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4},     {0.5f, 0},        {-0.5f, 0},
      {1.5f, 2}, {2.6f, 3}, {-2.6f, -3}, {2.4999998f, 2}, {-0.49999997f, 0}};
  for (auto [v, expected] : cases) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Mathf::RoundToInt(v), expected);
    // Rounding -0.5 may give negative zero, which still compares equal to 0.
    EXPECT_EQ(Mathf::Round(v), static_cast<float>(expected));
  }
  // Out of range saturates instead of invoking an undefined conversion.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  // Floor and ceil must follow the number line; a plain cast would truncate -0.5 to 0 in both
  // cases.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, RepeatWrapsNegativesUpward) {
  // A plain remainder keeps the sign, giving -1 for -1 mod 360; Repeat must add a length to reach
  // 359. Exact multiples must come back as 0, not as the length.
  const float cases[][3] = {{-1, 360, 359},   {-360, 360, 0}, {370, 360, 10},
                            {-0.5f, 2, 1.5f}, {720, 360, 0},  {5, 2.5f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c[0]) + " mod " + ::testing::PrintToString(c[1]));
    EXPECT_NEAR(Mathf::Repeat(c[0], c[1]), c[2], 1e-4f);
  }
  // Rounding puts this on exactly 360; the result must still be below length.
  const float tiny = Mathf::Repeat(-1e-7f, 360);
  EXPECT_GE(tiny, 0.0f);
  EXPECT_LT(tiny, 360.0f);
  // PingPong rises to 2 and then falls, so 3 comes back as 4 - 3 = 1.
  EXPECT_NEAR(Mathf::PingPong(3, 2), 1.0f, 1e-6f);
}

TEST(MathfTest, AnglesTakeTheShortWay) {
  // Differences lie above -180 and up to 180 inclusive, so a half turn reads +180 in either
  // direction, as in 180 to 0. Whole turns drop out: -720 to 30 is 750, which leaves 30.
  const float delta[][3] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180},
                            {180, 0, 180},  {0, 540, 180}, {-720, 30, 30}};
  for (const auto& c : delta) {
    SCOPED_TRACE(::testing::PrintToString(c[0]) + " to " + ::testing::PrintToString(c[1]));
    EXPECT_NEAR(Mathf::DeltaAngle(c[0], c[1]), c[2], 1e-4f);
  }
  for (float a = -1000; a < 1000; a += 7.3f) {
    const float d = Mathf::DeltaAngle(0, a);
    ASSERT_GT(d, -180.0f) << a;
    ASSERT_LE(d, 180.0f) << a;
  }

  // The result is the start plus a fraction of the short difference and is not wrapped: 350 to 10
  // at a half gives 350 + 10 = 360, and 0 to 270 gives 0 - 45 = -45.
  const float lerp[][4] = {{350, 10, 0.5f, 360},
                           {10, 350, 0.5f, 0},
                           {0, 270, 0.5f, -45},
                           {350, 10, 2, 370}};  // t clamped to 1
  for (const auto& c : lerp) {
    SCOPED_TRACE(::testing::PrintToString(c[0]) + " to " + ::testing::PrintToString(c[1]));
    EXPECT_NEAR(Mathf::LerpAngle(c[0], c[1], c[2]), c[3], 1e-4f);
  }
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  // When the step covers the 20 degree gap, the target comes back as given, 10, whereas LerpAngle
  // above ends at 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
}

TEST(MathfTest, ScalarHelperEdgeCases) {
  EXPECT_EQ(Mathf::Sign(0), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
  EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
  // A range of zero width would divide 0 by 0; the result is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 5), 1.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1.0f);
  EXPECT_EQ(Mathf::MoveTowards(1, 0, 0.25f), 0.75f);
  // At magnitude 1 a difference of 5e-7 passes and 1e-5 fails. At 1e6 a difference of 0.5 passes
  // because it is again 5e-7 of the value.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative at large magnitudes
}

// --- Colours ----------------------------------------------------------------

TEST(ColorTest, HsvKnownValuesAndRoundTrip) {
  // Hue runs from 0 to 1 in six sectors. Hue 1 must wrap to red instead of falling into a seventh
  // sector. The largest channel is v and the smallest v * (1 - s), so {0.5, 0.5, 1} gives 1 and
  // 0.5.
  struct Case {
    float h, s, v;
    Color rgb;
  } known[] = {{0, 1, 1, Color::red()},
               {1.0f / 3, 1, 1, Color::green()},
               {2.0f / 3, 1, 1, Color::blue()},
               {1, 1, 1, Color::red()},
               {0.5f, 0.5f, 1, {0.5f, 1, 1}},
               {0.7f, 0, 0.4f, {0.4f, 0.4f, 0.4f}},
               {5.0f / 6, 1, 0.5f, {0.5f, 0, 0.5f}}};
  for (const Case& c : known) {
    SCOPED_TRACE(::testing::PrintToString(c.h));
    const Color rgb = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_TRUE(Near({rgb.r, rgb.g, rgb.b}, {c.rgb.r, c.rgb.g, c.rgb.b}, 1e-5f));
    EXPECT_EQ(rgb.a, 1.0f);
  }

  for (float h = 0; h < 1; h += 0.05f) {
    // Saturation and value stay above 0 because grey and black have no hue to recover.
    for (float s : {0.25f, 1.0f}) {
      for (float v : {0.3f, 1.0f}) {
        float h2, s2, v2;
        Color::RGBToHSV(Color::HSVToRGB(h, s, v), h2, s2, v2);
        // Hues are compared as angles, so one near 0 that returns near 1 still matches.
        ASSERT_NEAR(Mathf::DeltaAngle(h2 * 360, h * 360), 0.0f, 1e-3f) << h << " " << s << " " << v;
        ASSERT_NEAR(s2, s, 1e-5f);
        ASSERT_NEAR(v2, v, 1e-5f);
      }
    }
  }
  float h, s, v;
  Color::RGBToHSV(Color::black(), h, s, v);
  // Black has a largest channel of 0, so saturation as a ratio to it would be 0/0. A NaN in any of
  // the three would make the sum fail.
  EXPECT_EQ(h + s + v, 0.0f);
}

}  // namespace
}  // namespace vantrel
