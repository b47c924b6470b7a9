// The AI helicopter's pilot: when it starts, reverses and releases the
// turn, climb and forward commands, and a flight to a goal point.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_move.h"
#include "ai/ai_physique.h"
#include "ai/ai_point_to_point_move.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class AiPilotTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("AI");
    body = go->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setFreezeRotation(true);
    go->AddComponent<SphereCollider>()->setIsTrigger(true);
    phys = go->AddComponent<AiPhysique>();
    move = go->AddComponent<AiMove>();
    pilot = go->AddComponent<AiPointToPointMove>();
    GameObject::Create("AIModele", &go->transform());
    heli = &go->transform();
    heli->setPosition({0, 30, 0});
  }
  // A goal at `bearing` degrees off the heading (+Z), `distance` away, at
  // the helicopter's height plus `climb`.
  Vector3 Goal(float bearing, float distance, float climb = 0) const {
    const float r = bearing * Mathf::Deg2Rad;
    return heli->position() + Vector3(std::sin(r) * distance, climb, std::cos(r) * distance);
  }

  Rigidbody* body = nullptr;
  AiPhysique* phys = nullptr;
  AiMove* move = nullptr;
  AiPointToPointMove* pilot = nullptr;
  Transform* heli = nullptr;
};

// Positive bearings turn right, 180 included; below 2 degrees no turn
// starts; outside 70 degrees the forward command is left alone.
TEST_F(AiPilotTest, StartsTheTurnTowardTheGoal) {
  const struct {
    float bearing;
    float turn;    // sign of the turn force, 0 for none
    bool forward;  // a forward command is given
  } cases[] = {{180, 1, false}, {90, 1, false},  {-90, -1, false}, {30, 1, true},
               {-30, -1, true}, {1.5f, 0, true}, {-1.9f, 0, true}, {75, 1, false}};
  for (const auto& c : cases) {
    move->AllStop();
    phys->vitesseX = phys->vitesseZ = 0;
    pilot->go(Goal(c.bearing, 100));
    const float turn = phys->forceX == 0 ? 0 : (phys->forceX > 0 ? 1 : -1);
    EXPECT_EQ(turn, c.turn) << "bearing " << c.bearing;
    EXPECT_EQ(phys->forceZ > 0, c.forward) << "bearing " << c.bearing;
  }
}

TEST_F(AiPilotTest, ReversesATurnTheOtherWay) {
  move->Tourner(-1);
  pilot->go(Goal(40, 100));
  EXPECT_GT(phys->forceX, 0);
}

// The turn is released as soon as its stopping distance (rate^2 / (2 x 35))
// reaches the bearing left, before the helicopter faces the goal.
TEST_F(AiPilotTest, ReleasesTheTurnWhenItsStoppingDistanceReachesTheBearing) {
  const struct {
    float rate, bearing;
    bool released;
  } cases[] = {{40, 20, true}, {40, 22.8f, true}, {40, 23, false}, {20, 10, false}};
  for (const auto& c : cases) {
    move->Tourner(1);
    phys->vitesseX = c.rate;  // stops within 40^2 / 70 = 22.86 degrees
    pilot->go(Goal(c.bearing, 100));
    EXPECT_EQ(phys->forceX == 0, c.released) << c.rate << " deg/s at " << c.bearing;
  }
}

TEST_F(AiPilotTest, ClimbsAndStopsForwardWithinItsStoppingDistance) {
  pilot->go(Goal(0, 100, 10));
  EXPECT_GT(phys->forceY, 0);
  pilot->go(Goal(0, 100, -10));
  EXPECT_LT(phys->forceY, 0);
  move->Altitude(1);
  phys->vitesseY = 0;
  pilot->go(Goal(0, 100, 1));  // under 2 m: nothing new starts, and the climb
  EXPECT_GT(phys->forceY, 0);  // still has no way to stop short of it
  phys->vitesseY = 4;          // stops within 16 / 11.6 = 1.38 m
  pilot->go(Goal(0, 100, 1));
  EXPECT_EQ(phys->forceY, 0);

  move->Avancer(1);
  phys->vitesseZ = 8;  // stops within 64 / 12.5 = 5.12 m
  EXPECT_NEAR(pilot->go(Goal(0, 6)), 6, 1e-3f);
  EXPECT_GT(phys->forceZ, 0);
  pilot->go(Goal(0, 5));
  EXPECT_EQ(phys->forceZ, 0);
}

// Flown frame by frame, the helicopter turns round to a goal behind it,
// climbs to its height and comes to rest close to it.
TEST_F(AiPilotTest, FliesToAGoalBehindItAndStopsThere) {
  const Vector3 goal(20, 45, -120);
  float distance = 1e9f;
  for (int i = 0; i < 60 * 40 && distance > 3; ++i) {
    distance = pilot->go(goal);
    engine.RunFrame(kFrame);
  }
  EXPECT_LT(distance, 5);
  RunSeconds(3);
  EXPECT_LT((heli->position() - goal).magnitude(), 8);
}

}  // namespace
}  // namespace vantrel
