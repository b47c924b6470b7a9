// The autopilot on a flat test ground: its geometry helpers, its commands
// through PlayerMove, and whole missions driven to their finish.
#include "ai/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "car/car_physics.h"
#include "car/drift_manager.h"
#include "car/track_main.h"
#include "car/track_node.h"
#include "car/track_path.h"
#include "content/content.h"
#include "content/drift_panel.h"
#include "content/mission_prefabs.h"
#include "content/test_ground.h"
#include "content/track_data.h"
#include "controls/player_move.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/vehicle_rules.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// A rounded rectangle driven clockwise seen from above: straights of
// `length` along +Z and `width` along +X, corners of `radius`, nodes about
// every 20 m and three per corner, starting at the origin heading +Z.
std::vector<Vector3> Loop(float length, float width, float radius) {
  std::vector<Vector3> nodes;
  Vector3 at(0, 0, 0);
  float heading = 0;  // degrees, 0 along +Z, clockwise
  const float sides[] = {length, width, length, width};
  for (float side : sides) {
    const Vector3 dir(std::sin(heading * Mathf::Deg2Rad), 0, std::cos(heading * Mathf::Deg2Rad));
    const float straight = side - 2 * radius;
    const int pieces = std::max(1, static_cast<int>(std::round(straight / 20)));
    for (int i = 1; i <= pieces; ++i) nodes.push_back(at + dir * (straight * i / pieces));
    at = at + dir * straight;
    // A quarter circle to the right.
    const Vector3 right(std::cos(heading * Mathf::Deg2Rad), 0, -std::sin(heading * Mathf::Deg2Rad));
    const Vector3 centre = at + right * radius;
    for (int i = 1; i <= 3; ++i) {
      const float a = (heading - 90 + 30.0f * i) * Mathf::Deg2Rad;
      nodes.push_back(centre + Vector3(std::sin(a), 0, std::cos(a)) * radius);
    }
    at = nodes.back();
    heading += 90;
  }
  return nodes;
}

class AutopilotTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    Config::MODE_DRIFT = true;
    VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
  }

  // A flat ground, the car waiting at the start and the mission content of
  // `nodes` with a record of `goal` points in `seconds`.
  void Mission(const std::vector<Vector3>& nodes, float goal, float seconds) {
    BuildFlatGround({0, 0, 0}, 4000);
    GameObject* canvas = CreateUIObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    drift = BuildDriftManager(&canvas->transform())->GetComponent<DriftManager>();
    GameObject* player = Resources::Instantiate("car/Car1", {0, 0.8f, -10});
    player->setName("Player");
    car = player->GetComponent<CarPhysics>();
    car->driftManager = drift;
    carTransform = &player->transform();

    auto record = std::make_shared<OneMission>();
    record->Type = Config::typeTrackDrift;
    record->star1 = goal;
    record->star2 = 10;
    record->star3 = 20;
    record->opt1 = 1;
    record->opt2 = seconds;
    record->line1 = "Test loop";
    record->spotId = 1;
    Config::currentMISSION = record;
    spot.id = 1;
    spot.nodes = nodes;
    spot.spawnStart = {{0, 0, -10}, 0};
    spot.ledSign = {{8, 0, -5}, 0};
    Resources::RegisterPrefab("mission/AutopilotTest",
                              [this] { return BuildMissionContent(spot); });
    track = Resources::Instantiate("mission/AutopilotTest")->GetComponent<TrackMain>();
    track->winMission = [this] {
      ++wins;
      Config::Step = Config::stepWinMission;
    };
    track->lostMission = [this] {
      ++losses;
      Config::Step = Config::stepFinFailed;
    };
    Config::Step = Config::stepInGameButNotReady;
    Config::MissionStep = Config::mstepInGame;
    engine.RunFrame(kFrame);
  }
  // Runs until the verdict or `seconds`; returns the seconds driven.
  float RunToVerdict(float seconds) {
    int frames = 0;
    for (; frames < seconds * 60 && wins + losses == 0; ++frames) engine.RunFrame(kFrame);
    return frames * kFrame;
  }

  DriftManager* drift = nullptr;
  CarPhysics* car = nullptr;
  Transform* carTransform = nullptr;
  TrackSpotData spot;
  TrackMain* track = nullptr;
  int wins = 0;
  int losses = 0;
};

// Distance from `p` to the course's polyline, seen from above.
float OffCourse(const std::vector<Vector3>& nodes, Vector3 p) {
  float best = 1e9f;
  p.y = 0;
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    Vector3 a = nodes[i], b = nodes[i + 1];
    a.y = b.y = 0;
    const Vector3 d = b - a;
    const float t = std::clamp(Vector3::Dot(p - a, d) / Vector3::Dot(d, d), 0.0f, 1.0f);
    best = std::min(best, (a + d * t - p).magnitude());
  }
  return best;
}

// A course of three nodes, straight ahead then bending right.
class AutopilotGeometryTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("TrackPath");
    for (Vector3 p : {Vector3(0, 0, 10), Vector3(0, 0, 20), Vector3(10, 0, 30)})
      GameObject::Create("node", &go->transform())->transform().setPosition(p);
    path = go->AddComponent<TrackPath>();
    path->Author();
    first = path->FirstNode();
  }
  TrackPath* path = nullptr;
  Transform* first = nullptr;
};

TEST_F(AutopilotGeometryTest, TheAimPointLiesOnTheCourseAtTheLookAheadDistance) {
  struct Case {
    Vector3 car;
    float distance;
    Vector3 aim;
  };
  const Case cases[] = {
      {{0, 0, 0}, 5, {0, 0, 5}},      // on the way to the goal
      {{0, 0, 0}, 15, {0, 0, 15}},    // on the first stretch
      {{0, 0, 0}, 100, {10, 0, 30}},  // beyond the course: its last node
      {{0, 0, 10}, 5, {0, 0, 15}},    // from the goal node on
  };
  for (const Case& c : cases) {
    const Vector3 aim = Autopilot::AimPoint(*first, c.car, c.distance);
    EXPECT_NEAR((aim - c.aim).magnitude(), 0, 1e-3) << c.distance;
  }
  // On the bend, exactly 25 m from the car.
  const Vector3 bend = Autopilot::AimPoint(*first, {0, 0, 0}, 25);
  EXPECT_NEAR(bend.magnitude(), 25, 1e-3);
  EXPECT_GT(bend.x, 0);
  EXPECT_GT(bend.z, 20);
}

TEST_F(AutopilotGeometryTest, TheSafeSpeedComesFromTheCornerAndTheRoomToBrake) {
  Autopilot pilot;
  // The circle through the three nodes has a radius of 5 sqrt(10) m, so
  // the bend at node 2 is taken at sqrt(10 x 15.81) = 12.57 m/s; from
  // `travelled` metres before it the car may still drive
  // sqrt(12.57^2 + 2 x 6 x travelled).
  const float corner2 = pilot.cornerGrip * 5 * std::sqrt(10.0f);
  struct Case {
    Vector3 car;
    float travelled;
  };
  for (const Case& c : {Case{{0, 0, 5}, 15}, Case{{0, 0, -95}, 115}}) {
    const float expected = std::sqrt(corner2 + 2 * pilot.brakeDecel * c.travelled) * 3.6f;
    EXPECT_NEAR(pilot.SafeSpeed(*first, c.car, 200), expected, 0.05f) << c.travelled;
  }
  EXPECT_GT(pilot.SafeSpeed(*first, {0, 0, 5}, 1), 1000) << "no corner within reach";
}

TEST_F(AutopilotTest, DrivesAMissionToItsWinSlidingThroughTheCorners) {
  const std::vector<Vector3> course = Loop(300, 200, 35);
  Mission(course, 1000, 120);
  Autopilot::Engage();
  float worst = 0;
  int frames = 0;
  for (; frames < 120 * 60 && wins + losses == 0; ++frames) {
    engine.RunFrame(kFrame);
    // How far it strays once on the course, until the finish.
    if (track->goalNode->name() != "1" && !track->isFinished)
      worst = std::max(worst, OffCourse(course, carTransform->position()));
  }
  EXPECT_EQ(wins, 1) << Config::failedExplication;
  EXPECT_GE(car->driftPointTotal, 1000);
  EXPECT_LT(worst, 12) << "within a street's width of the course";
  EXPECT_LT(frames * kFrame, 100);
}

TEST_F(AutopilotTest, StartsTheRunAndLetsGoWhenSwitchedOff) {
  Mission(Loop(300, 200, 35), 1000, 120);
  auto* controller = car->GetComponent<VehicleController>();
  Autopilot::Engage();
  engine.RunFrame(kFrame);
  EXPECT_EQ(Config::Step, Config::stepInGame) << "the first press starts the run";
  engine.RunFrame(kFrame);
  EXPECT_EQ(controller->gasInput(), 1) << "the next one gives throttle";
  for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
  EXPECT_GT(car->Speed, 3);
  Autopilot::Disengage();
  EXPECT_EQ(Autopilot::Current(), nullptr);
  EXPECT_EQ(controller->gasInput(), 0);
  EXPECT_EQ(controller->steerInput(), 0);
  EXPECT_EQ(Autopilot::Engage(), FindObjectOfType<Autopilot>(true)) << "one autopilot";
}

TEST_F(AutopilotTest, KeepsTheCarStillWithoutAMission) {
  BuildFlatGround({0, 0, 0}, 400);
  GameObject* player = Resources::Instantiate("car/Car1", {0, 0.8f, 0});
  player->setName("Player");
  Config::Step = Config::stepInGameButNotReady;
  Config::MissionStep = Config::mstepNone;
  Autopilot::Engage();
  for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
  EXPECT_EQ(player->GetComponent<VehicleController>()->gasInput(), 0);
}

TEST_F(AutopilotTest, BacksOutOfAWallAcrossTheCourse) {
  Mission(Loop(300, 200, 35), 1000, 120);
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().setPosition({0, 1, 12});
  wall->AddComponent<BoxCollider>()->setSize({30, 2, 1});
  auto* controller = car->GetComponent<VehicleController>();
  Autopilot::Engage();
  bool reversed = false;
  float nearest = 1e9f;
  for (int i = 0; i < 8 * 60 && !reversed; ++i) {
    engine.RunFrame(kFrame);
    nearest = std::min(nearest, 12 - carTransform->position().z);
    reversed = controller->gasInput() < 0 && car->Speed < -0.5f;
  }
  EXPECT_LT(nearest, 4) << "it drove up to the wall";
  EXPECT_TRUE(reversed) << "and backs out once held";
}

}  // namespace
}  // namespace vantrel
