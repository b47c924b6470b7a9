// The player car's drift state machine with a scripted sliding report, its
// contact rules by tag, the wrong-way states and the race transitions.
#include "car/car_physics.h"

#include <gtest/gtest.h>

#include <functional>

#include "car/drift_manager.h"
#include "content/content.h"
#include "content/drift_panel.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Drives the player's car by hand through its drift, contact, wrong-way, race and top-speed rules.
// SetUp builds the real drift panel and a car without gravity, then runs a frame of no length so
// that both start. From there Slide plays drift frames by calling the car's own steps with a
// made-up sliding report, and HitBy makes the collisions that are passed to OnCollisionEnter.
// Results are read from the car's fields, the panel, the coins in BrawnManager and the global
// Config, whose steps the tests also set to choose between free ride, race and a decided mission.
class CarPhysicsTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    GameObject* canvas = CreateUIObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    drift = BuildDriftManager(&canvas->transform())->GetComponent<DriftManager>();
    GameObject* go = GameObject::Create("Player");
    body = go->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    car = go->AddComponent<CarPhysics>();
    // Wired before the frame below, so that the car already has its panel when it starts.
    car->driftManager = drift;
    engine.RunFrame(0);  // starts
  }
  // Frames of the drift rules alone, with the sliding report given.
  void Slide(bool sliding, int frames) {
    for (int i = 0; i < frames; ++i) {
      car->UpdateDriftStatus(sliding);
      car->StepDrift(kFrame);
      // Slide calls just two of the car's steps, so it counts the wait after a failed drift down
      // itself. Without this a spoiled drift would stay blocked however long the test went on
      // sliding.
      if (car->waitDriftFailed > 0) car->waitDriftFailed -= kFrame;
    }
  }
  // The other body starts out kinematic, so that a test can tell whether the contact released it;
  // pass otherBody to get hold of it.
  Collision HitBy(const std::string& tag, Rigidbody** otherBody = nullptr) {
    GameObject* other = GameObject::Create("other");
    other->setTag(tag);
    auto* rb = other->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    if (otherBody) *otherBody = rb;
    Collision c;
    c.gameObject = other;
    c.rigidbody = rb;
    c.transform = &other->transform();
    return c;
  }

  DriftManager* drift = nullptr;
  Rigidbody* body = nullptr;
  CarPhysics* car = nullptr;
};

TEST_F(CarPhysicsTest, GaugeFillsAtItsCappedRateAndPointsAccrueOnceFull) {
  Slide(true, 1);
  ASSERT_TRUE(car->isDrifting);
  // The fill rate starts at 0.055 and grows by 0.1 per second, and the first frame's growth is
  // already in.
  EXPECT_NEAR(car->speedDelayDrift, 0.055f + 0.1f * kFrame, 1e-6);
  Slide(true, 120);
  EXPECT_FLOAT_EQ(car->speedDelayDrift, 0.0f) << "the rate stops at the 1.2 cap";
  EXPECT_FLOAT_EQ(car->delayDrift, 1.2f);
  EXPECT_TRUE(car->isDriftScoring);
  EXPECT_GT(car->driftPoint, 0);

  // 100 points per second per multiplier step.
  const float before = car->driftPoint;
  // Read before the step, because the frame is paid at the multiplier it starts with. With frames
  // of 1/60 s and a multiplier of 2, one frame would add about 3.3 points.
  const int factor = car->driftFactor;
  Slide(true, 1);
  EXPECT_NEAR(car->driftPoint - before, kFrame * factor * 100, 1e-3);
}

TEST_F(CarPhysicsTest, TheMultiplierRisesAtMostOneStepPerFrame) {
  Slide(true, 40);  // full gauge
  ASSERT_TRUE(car->isDriftScoring);
  car->driftFactor = 1;
  car->driftPoint = 5000;  // past every threshold at once
  // 4 comes twice because it is the top: one more frame with points to spare does not raise it.
  for (int expected : {2, 3, 4, 4}) {
    Slide(true, 1);
    EXPECT_EQ(car->driftFactor, expected);
  }
  EXPECT_EQ(drift->textFactor->text, "4X");
}

TEST_F(CarPhysicsTest, AGoodEndAddsTheRoundedPointsAndPaysTheFreeRideCoins) {
  Slide(true, 200);
  const float points = car->driftPoint;
  ASSERT_GT(points, 100);
  // The drift does not end when the sliding stops, but once the gauge has run down. The limit of
  // 2000 frames turns a drift that never ends into a failed check instead of a hang.
  int frames = 0;
  while (car->isDrifting && frames++ < 2000) Slide(false, 1);
  EXPECT_FALSE(car->isDrifting);
  EXPECT_EQ(car->delayDrift, 0);
  // Not an exact match: rounding, or points still gained while the gauge runs down, can lift the
  // total above the figure read earlier.
  EXPECT_GE(car->driftPointTotal, static_cast<int>(points));
  // Whole-number division, so a total of 437 would pay 43 coins.
  EXPECT_EQ(BrawnManager::instance().Coins(), car->driftPointTotal / 10);
  EXPECT_EQ(car->driftPoint, 0);
  EXPECT_EQ(car->driftFactor, 0);
  EXPECT_FALSE(drift->canvasWheelAll->activeSelf());
}

TEST_F(CarPhysicsTest, ASpoilingContactFailsTheDriftBlocksOneSecondAndKeepsTheGauge) {
  Slide(true, 20);
  const float gauge = car->delayDrift;
  car->OnCollisionEnter(HitBy("Untagged"));
  EXPECT_FALSE(car->isDrifting);
  EXPECT_FLOAT_EQ(car->waitDriftFailed, 1.0f);
  EXPECT_FLOAT_EQ(car->delayDrift, gauge) << "a failed end keeps the gauge";
  EXPECT_EQ(car->driftPointTotal, 0);

  // Fifty frames fall short of the one-second wait, and the fifteen after them carry past it.
  Slide(true, 50);  // within the second
  EXPECT_FALSE(car->isDrifting);
  Slide(true, 15);
  EXPECT_TRUE(car->isDrifting);
  EXPECT_GE(car->delayDrift, gauge) << "the next drift starts where the failed one left it";
}

TEST_F(CarPhysicsTest, ContactRulesFollowTheOtherObjectsTag) {
  body->setVelocity({0, 0, 20});
  engine.RunFrame(0.02f);  // the car records its velocity in the step

  Slide(true, 30);
  car->OnCollisionEnter(HitBy("DriftOK"));
  EXPECT_TRUE(car->isDrifting) << "DriftOK objects may be touched";

  Rigidbody* prop = nullptr;
  body->setVelocity({0, 0, 5});  // as if the hit had slowed the car
  car->OnCollisionEnter(HitBy("RigidKine", &prop));
  EXPECT_TRUE(car->isDrifting);
  EXPECT_FALSE(prop->isKinematic()) << "the prop falls free";
  // The velocity recorded in the step, 20, is put back in place of the 5 set above.
  EXPECT_NEAR(body->velocity().z, 20, 1e-3) << "and does not slow the car";

  Rigidbody* traffic = nullptr;
  car->OnCollisionEnter(HitBy("TrafficCar", &traffic));
  EXPECT_FALSE(car->isDrifting) << "a traffic car spoils the drift";
  EXPECT_FALSE(traffic->isKinematic());
  EXPECT_FLOAT_EQ(car->waitDriftFailed, 1.0f);
}

TEST_F(CarPhysicsTest, TheWrongWaySignStopsThePointsButTheDriftCanStillEndWell) {
  Config::MissionStep = 2;
  Slide(true, 60);
  car->UpdateWrongWay(true, {0, 0, 100});
  // 1.6 s of wrong heading, given as a single step, is enough to raise the sign.
  car->StepWrongWay(1.6f);
  ASSERT_TRUE(car->isWrongWay);
  EXPECT_TRUE(drift->imgWrongWay->activeSelf());
  const float points = car->driftPoint;
  // The drift is still stepped for these frames, so unchanged points mean that the sign alone
  // holds them back.
  Slide(true, 30);
  EXPECT_EQ(car->driftPoint, points);

  // Three seconds later the car is put back facing the node, a unit higher.
  const Vector3 before = car->transform().position();
  car->StepWrongWay(3.1f);
  EXPECT_FALSE(car->isWrongWay);
  EXPECT_NEAR(car->transform().position().y, before.y + 1, 1e-4);
  EXPECT_FALSE(drift->imgWrongWay->activeSelf());

  // A right heading clears the count at once.
  car->UpdateWrongWay(true, {0, 0, 100});
  // No StepWrongWay follows, so it must be this call itself that clears the count.
  car->UpdateWrongWay(false, {});
  EXPECT_EQ(car->timeWrongWay, 0);
  EXPECT_FALSE(car->isWrongWay);
}

TEST_F(CarPhysicsTest, StartingARaceDropsAFreeRideDriftWithoutPayingIt) {
  Slide(true, 100);
  ASSERT_GT(car->driftPoint, 0);
  Audio::TakeStartedSounds();
  car->StartRace();
  EXPECT_FALSE(car->isDrifting);
  EXPECT_EQ(car->driftPoint, 0);
  EXPECT_EQ(car->driftPointTotal, 0);
  EXPECT_EQ(BrawnManager::instance().Coins(), 0);
  EXPECT_TRUE(drift->Race->activeSelf());

  // In a race, a good end raises the event instead of paying coins.
  int raised = 0;
  car->GetDriftPointFunc.Subscribe([&] { ++raised; });
  Slide(true, 100);
  while (car->isDrifting) Slide(false, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_GT(car->driftPointTotal, 0);
  EXPECT_EQ(BrawnManager::instance().Coins(), 0);
}

TEST_F(CarPhysicsTest, ASunkCarOrADecidedMissionEarnsNothingUntilTheCarIsPlacedAgain) {
  // Before, a car that sank under the lost panel went on drifting and was
  // paid (433 points, 43 coins).
  struct Case {
    // suspend brings about the state in which a drift earns nothing, and placeAgain is what ends
    // it. They are std::function because the second case captures the car.
    const char* why;
    std::function<void()> suspend;
    std::function<void()> placeAgain;
  };
  const Case cases[] = {
      {"the lost panel is up", [] { Config::Step = Config::stepFinFailed; },
       [] { Config::Step = Config::stepInGameButNotReady; }},
      {"the verdict is given",
       [&] {
         Config::Step = Config::stepWinMission;
         car->HoldDrifts();
       },
       [&] { car->ResetPhysics(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Undoes both kinds of hold, the one by Config::Step and the one by HoldDrifts, since each
    // case runs on the car and the Config that the one before left behind.
    Config::Step = Config::stepInGame;
    car->ReleaseDrifts();
    Slide(true, 100);
    ASSERT_TRUE(car->isDrifting);
    ASSERT_GT(car->driftPoint, 0);
    c.suspend();
    // Sliding on and then letting the gauge run down covers both ways to earn: points gained
    // during the drift and the payment at its end.
    Slide(true, 200);
    for (int i = 0; i < 300 && car->isDrifting; ++i) Slide(false, 1);
    EXPECT_FALSE(car->isDrifting);
    EXPECT_EQ(car->driftPoint, 0);
    EXPECT_EQ(car->driftPointTotal, 0);
    EXPECT_EQ(BrawnManager::instance().Coins(), 0);

    c.placeAgain();
    EXPECT_FALSE(car->driftsSuspended());
    Slide(true, 100);
    EXPECT_TRUE(car->isDrifting) << "the next placement lifts the hold";
    car->StopRace();  // drops the drift for the next case
  }
}

TEST_F(CarPhysicsTest, TheTopSpeedRecordGrowsOnlyInFreeRideAndNeverBackwards) {
  struct Case {
    int missionStep;
    float vz;
    float expected;
  };
  // The order matters, as each row builds on the record left by the last. 25 sets it, 40 during a
  // mission and 40 backwards leave it alone, and 30 in free ride raises it.
  for (Case c : {Case{0, 25, 25}, Case{2, 40, 25}, Case{0, -40, 25}, Case{0, 30, 30}}) {
    Config::MissionStep = c.missionStep;
    body->setVelocity({0, 0, c.vz});
    car->Update();
    EXPECT_NEAR(Config::MaxSpeed, c.expected, 1e-3) << c.missionStep << " " << c.vz;
  }
  EXPECT_NEAR(car->Speed01, 1.0f, 1e-6);
}

}  // namespace
}  // namespace vantrel
