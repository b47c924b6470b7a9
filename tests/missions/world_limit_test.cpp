// The world's limit in the city: the push-back at the edge turns back a car
// driven flat out at the bank, and a car that still ends outside the world
// (under the ground, past 1,300 m) is put back with its speed zeroed: at the
// nearest start in free ride, on the course at its goal node in a mission.
#include <gtest/gtest.h>

#include <cmath>

#include "car/track_main.h"
#include "content/content.h"
#include "content/missions_scene.h"
#include "controls/player_move.h"
#include "missions/manage_mission.h"
#include "missions/start_mission.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class WorldLimitTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    RegisterMissionManager();
  }
  // The game scene in free ride (no level chosen), the car waiting.
  void FreeRide() {
    BrawnManager::instance().tempLevelId = 0;
    ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
    RunFrames(5);
    manager = Config::myMissionManager.get();
    ASSERT_NE(manager, nullptr);
    player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    body = player->GetComponent<Rigidbody>();
    move = player->GetComponent<PlayerMove>();
    ASSERT_TRUE(body && move);
  }
  float Ground(Vector3 p) const {
    const Terrain* t = Terrain::activeTerrain();
    return t->GetPosition().y + t->SampleHeight(p);
  }
  void Place(Vector3 at, Vector3 facing) {
    body->setPosition(at);
    body->setRotation(Quaternion::LookRotation(facing));
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
  }

  ManageMission* manager = nullptr;
  GameObject* player = nullptr;
  Rigidbody* body = nullptr;
  PlayerMove* move = nullptr;
};

TEST_F(WorldLimitTest, FullThrottleAtTheBankIsTurnedBackBeforeTheEdge) {
  // Before, the car climbed the bank in the south and fell off the terrain
  // for ever (y = -855 after 50 s).
  FreeRide();
  const Vector3 start(-500, 0, -1000);
  Place({start.x, Ground(start) + 1, start.z}, {0, 0, -1});
  RunFrames(30);
  move->Forward(1);  // the first press starts the run
  move->Forward(0);
  move->Forward(1);
  float southmost = 0;
  for (int i = 0; i < 50 * 60; ++i) {
    RunFrames(1);
    const Vector3 p = player->transform().position();
    southmost = std::min(southmost, p.z);
    ASSERT_FALSE(ManageMission::OutsideWorld(p))
        << "frame " << i << " at " << p.x << ", " << p.y << ", " << p.z;
    // Held by the push, not rescued by the put-back (which would stop the run).
    ASSERT_EQ(Config::Step, Config::stepInGame) << "frame " << i;
  }
  EXPECT_LT(southmost, -1260) << "the car reached the bank";
  EXPECT_GT(southmost, -ManageMission::kWorldLimit);
}

TEST_F(WorldLimitTest, ACarOutsideTheWorldIsPutBackWithItsSpeedZeroed) {
  FreeRide();
  struct Case {
    const char* why;
    Vector3 at;
  };
  for (const Case& c : {Case{"under the ground", {0, -60, 0}}, Case{"past the limit", {1350, 5, 0}},
                        Case{"past it in z", {0, 5, -1320}}}) {
    SCOPED_TRACE(c.why);
    Config::Step = Config::stepInGame;
    Place(c.at, {1, 0, 0});
    body->setVelocity({0, -20, 0});
    RunFrames(2);
    const Vector3 p = player->transform().position();
    EXPECT_FALSE(ManageMission::OutsideWorld(p)) << p.x << ", " << p.y << ", " << p.z;
    EXPECT_LT(body->velocity().magnitude(), 1.0f);
    EXPECT_EQ(Config::Step, Config::stepInGameButNotReady) << "placed as SpawnCar places";
  }
}

TEST_F(WorldLimitTest, InAMissionTheCarIsPutBackAtItsGoalNodeAlongTheCourse) {
  BrawnManager::instance().tempLevelId = 1;
  ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
  RunFrames(5);
  manager = Config::myMissionManager.get();
  ASSERT_NE(manager, nullptr);
  manager->onClickLaunchMission();
  RunFrames(3);
  player = GameObject::Find("Player");
  body = player->GetComponent<Rigidbody>();
  Config::Step = Config::stepInGame;
  const TrackMain* track = FindObjectOfType<TrackMain>();
  ASSERT_NE(track, nullptr);
  const Transform* goal = track->goalNode.get();
  ASSERT_NE(goal, nullptr);
  const Vector3 goalAt = goal->position();

  Place({goalAt.x, -80, goalAt.z}, {1, 0, 0});
  RunFrames(2);
  const Vector3 p = player->transform().position();
  EXPECT_LT(Vector3::Distance(p, goalAt + Vector3::up()), 1.5f);
  EXPECT_LT(body->velocity().magnitude(), 1.0f);
  EXPECT_EQ(Config::MissionStep, Config::mstepInGame) << "the mission goes on";
  EXPECT_FALSE(track->verdictGiven());
}

}  // namespace
}  // namespace vantrel
