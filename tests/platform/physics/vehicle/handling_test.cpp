// The handling of the game's cars on the flat test road: what a held slide
// does with each input, how fast the cars are, how they stop, and the
// drift reports a car standing or landing must not give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/physics.h"
#include "platform/physics/vehicle/handling_probe.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/physics/vehicle/vehicle_tuning.h"
#include "state/vehicle_rules.h"

namespace vantrel {
namespace {

HandlingCar GameCar(int number) { return HandlingCar{number, GameVehicle::kDriftPreset, true}; }

// A slide the driver steers: at each speed and car, with the throttle on,
// neutral steering holds the slide on a circle a 15 m street's corners can
// take, steering into it tightens the circle at a wider angle, and the
// throttle lifted lets the slide close.
TEST(HandlingTest, AHeldSlideFollowsTheThrottleAndTheSteering) {
  struct Case {
    int car;
    float kmh;
    float neutralMin, neutralMax;  // radius band of the neutral slide, metres
  };
  for (const Case c : {Case{1, 40, 10, 25}, Case{1, 55, 22, 45}, Case{5, 70, 38, 70},
                       Case{10, 55, 22, 45}, Case{10, 70, 38, 70}}) {
    SCOPED_TRACE("car " + std::to_string(c.car) + " at " + std::to_string(c.kmh) + " km/h");
    SlideFigures neutral, into, half, lifted;
    {
      HandlingProbe probe(GameCar(c.car));
      neutral = probe.HeldSlide(c.kmh, 0, true);
      half = probe.HeldSlide(c.kmh, 0.35f, true);
      into = probe.HeldSlide(c.kmh, 0.7f, true);
      lifted = probe.HeldSlide(c.kmh, 0.35f, false);
    }
    // Held, not spun, at the speed asked for.
    ASSERT_TRUE(neutral.sliding);
    EXPECT_GT(neutral.slipDeg, 15);
    EXPECT_LT(neutral.slipDeg, 30);
    EXPECT_GT(neutral.radius, c.neutralMin);
    EXPECT_LT(neutral.radius, c.neutralMax);
    EXPECT_NEAR(neutral.speedKmh, c.kmh, 3);
    // Steering into the slide: a wider angle on a tighter circle, and the
    // further in, the tighter; never a spin.
    ASSERT_TRUE(half.sliding);
    ASSERT_TRUE(into.sliding);
    EXPECT_GT(half.slipDeg, neutral.slipDeg + 3);
    EXPECT_GT(into.slipDeg, half.slipDeg);
    EXPECT_LT(half.radius, neutral.radius * 0.85f);
    EXPECT_LT(into.radius, half.radius);
    EXPECT_LT(into.spunDeg, 60);
    // Off the throttle the rear grips again.
    EXPECT_FALSE(lifted.sliding);
    EXPECT_LT(lifted.slipDeg, 10);
  }
}

TEST(HandlingTest, CounterSteerStraightensASlideAndReleasingTheThrottleCatchesIt) {
  struct Case {
    float steer;
    float gas;
  };
  for (const Case c : {Case{-0.7f, 1}, Case{0, 0}, Case{-0.7f, 0}}) {
    SCOPED_TRACE("steer " + std::to_string(c.steer) + " gas " + std::to_string(c.gas));
    HandlingProbe probe(GameCar(3));
    ASSERT_TRUE(probe.HeldSlide(55, 0, true).sliding);
    const float angle = std::fabs(probe.RearSlideDeg());
    // Steering > 0 is into this right-hand slide.
    probe.Steer(c.steer);
    probe.Throttle(c.gas);
    const float straightened =
        probe.RunUntil(1.5f, [&] { return std::fabs(probe.RearSlideDeg()) < angle / 2; });
    EXPECT_GT(straightened, 0) << "the slide angle never halved";
  }
}

// An S-bend linked in one drift: full counter-steer swings a held slide
// over into one the other way round, with the slide report off for less
// than the 1.1 s a drift survives, at the speeds the courses are driven.
TEST(HandlingTest, CounterSteerSwingsTheSlideOverWithinTheGapADriftSurvives) {
  for (const float kmh : {45.0f, 60.0f}) {
    SCOPED_TRACE(std::to_string(kmh) + " km/h");
    HandlingProbe probe(GameCar(1));
    ASSERT_TRUE(probe.HeldSlide(kmh, 0, true).sliding);
    ASSERT_LT(probe.RearSlideDeg(), 0) << "a right-hand slide: the rear moves left";
    bool reported = true;
    probe.controller().onDriftStatus = [&](bool on) { reported = on; };
    probe.Steer(-1);
    float gap = 0, longest = 0;
    const float over = probe.RunUntil(3, [&] {
      gap = reported ? 0 : gap + HandlingProbe::kStep;
      longest = std::max(longest, gap);
      return reported && probe.RearSlideDeg() > 14;
    });
    EXPECT_GT(over, 0) << "never slid the other way";
    EXPECT_LT(longest, 0.9f);
  }
}

// 0 to 100 km/h by class, at least 95 % of the nominal top speed on the
// flat, and a stop from 100 km/h within 40 m.
TEST(HandlingTest, EveryCarReachesItsSpeedsAndStopsShort) {
  float previousSprint = 1e9f;
  for (int number = 1; number <= 10; ++number) {
    SCOPED_TRACE("car " + std::to_string(number));
    HandlingProbe probe(GameCar(number));
    const float nominal = probe.controller().nominalTopSpeedKmh();
    const float sprint = probe.ZeroTo100();
    EXPECT_GE(sprint, 5);
    EXPECT_LE(sprint, 9);
    EXPECT_LE(sprint, previousSprint) << "a better car is no slower";
    previousSprint = sprint;
    EXPECT_GE(probe.TopSpeed(90), nominal * 0.95f);
    EXPECT_LE(probe.BrakingDistance(100), 40);
  }
}

TEST(HandlingTest, ACarStandingOrDroppedOntoItsWheelsReportsNoSlide) {
  HandlingProbe probe(GameCar(3));
  int slides = 0;
  probe.controller().onDriftStatus = [&](bool on) { slides += on; };
  // Dropped from a metre with a little sideways drift and a twist, as the
  // wrong-way put-back lifts a car: the bounce is no slide.
  probe.Reset(0);
  probe.body().setPosition({0, 1.6f, 0});
  probe.body().setVelocity({0.8f, 0, 0.5f});
  probe.body().setAngularVelocity({0, 0.4f, 0});
  probe.Run(2);
  EXPECT_EQ(slides, 0);
}

// A car waiting braked on a slope holds still, whether the brake pedal or
// the handbrake holds it.
TEST(HandlingTest, ABrakedCarHoldsStillOnASlope) {
  for (const bool handbrake : {false, true}) {
    SCOPED_TRACE(handbrake ? "handbrake" : "brake");
    HandlingProbe probe(GameCar(3));
    // Tip the world instead of the road: gravity 4 degrees off the vertical,
    // along the car and across it.
    const Vector3 g = Physics::gravity();
    Physics::setGravity(Quaternion::Euler(4, 0, 3) * g);
    probe.Reset(0);
    if (handbrake) {
      probe.controller().setHandbrakeInput(1);
    } else {
      probe.controller().setBrakeInput(1);
    }
    probe.Run(1);
    const Vector3 start = probe.body().position();
    probe.Run(10);
    Physics::setGravity(g);
    EXPECT_LT((probe.body().position() - start).magnitude(), 0.02f);
  }
}

}  // namespace
}  // namespace vantrel
