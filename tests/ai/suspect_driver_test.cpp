// The suspect's driver: steering by the bearing, cruising on straights,
// braking for sharp turns, stopping once finished; and the real suspect
// car driven round a corner of waypoint groups on flat ground.
#include "ai/suspect_driver.h"

#include <gtest/gtest.h>

#include "ai/ai_checks.h"
#include "ai/ai_main.h"
#include "ai/ai_move_to_point.h"
#include "content/content.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

TEST(SuspectDriverDecide, SteersByBearingAndBrakesForSharpTurns) {
  SuspectDriver d;
  const struct {
    float bearing, speed;
    bool finished;
    float steer;
    bool gas, brake;
  } cases[] = {
      {0, 0, false, 0, true, false},       // off the line: full throttle
      {15, 10, false, 0.5f, true, false},  // gentle bend, below its speed
      {-45, 5, false, -1, true, false},    // sharp turn at corner speed
      {90, 15, false, 1, false, true},     // sharp turn at cruise: brake
      {-170, 12, false, -1, false, true},  // goal behind: brake, full lock
      {0, 16, false, 0, false, false},     // at cruise: coast
      {0, 20, false, 0, false, true},      // too fast
      {20, 10, true, 0, false, true},      // finished: stop
  };
  for (const auto& c : cases) {
    const SuspectDriver::Command cmd = d.Decide(c.bearing, c.speed, c.finished);
    EXPECT_NEAR(cmd.steer, c.steer, 1e-4f) << c.bearing << " at " << c.speed;
    EXPECT_EQ(cmd.gas > 0, c.gas) << c.bearing << " at " << c.speed;
    EXPECT_EQ(cmd.brake > 0, c.brake) << c.bearing << " at " << c.speed;
  }
  EXPECT_FLOAT_EQ(d.TargetSpeed(0), d.cruiseSpeed);
  EXPECT_FLOAT_EQ(d.TargetSpeed(-60), d.cornerSpeed);
  EXPECT_GT(d.TargetSpeed(25), d.cornerSpeed);
  EXPECT_LT(d.TargetSpeed(25), d.cruiseSpeed);
}

class SuspectDriveTest : public EngineFixture {};

// The suspect car follows an L of groups (100 m north, then 100 m east)
// on a flat floor and reaches its end.
TEST_F(SuspectDriveTest, TheSuspectCarDrivesRoundACornerToTheEnd) {
  RegisterContent();
  Config::Step = Config::stepInGame;
  GameObject* floor = GameObject::Create("Floor");
  floor->AddComponent<BoxCollider>()->setSize({600, 1, 600});
  floor->transform().setPosition({0, -0.5f, 0});
  auto group = [](Vector3 at, AIChecks* next) {
    GameObject* go = GameObject::Create("Check");
    go->transform().setPosition(at);
    GameObject::Create("Point", &go->transform());
    auto* g = go->AddComponent<AIChecks>();
    g->Collect();
    g->minDistanceOK = 10;
    g->nextId = next;
    return g;
  };
  AIChecks* end = group({100, 0, 100}, nullptr);
  AIChecks* corner = group({0, 0, 100}, end);
  AIChecks* start = group({0, 0, 30}, corner);
  GameObject* car = Resources::Instantiate("ai/SuspectCar", {0, 0.6f, 0});
  ASSERT_NE(car, nullptr);
  car->AddComponent<AIMoveToPoint>();
  auto* ai = car->AddComponent<AIMain>();
  ai->firstCheck = start;
  car->AddComponent<SuspectDriver>()->ai = ai;
  float maxSpeed = 0;
  for (int i = 0; i < 60 * 30 && !ai->isFinnish; ++i) {
    engine.RunFrame(kFrame);
    maxSpeed = std::max(maxSpeed, ai->Speed);
  }
  EXPECT_TRUE(ai->isFinnish);
  EXPECT_FALSE(ai->inOUT);
  EXPECT_GT(maxSpeed, 10);
  const Vector3 p = car->transform().position();
  EXPECT_NEAR(p.z, 100, 8);  // it kept to the east leg
}

}  // namespace
}  // namespace vantrel
