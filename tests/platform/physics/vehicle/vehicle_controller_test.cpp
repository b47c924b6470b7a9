// The raycast-wheel vehicle controller: its tuning file, its tire model and
// the car's behaviour on a real physics world.
#include "platform/physics/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/physics/vehicle/tire_model.h"
#include "platform/physics/vehicle/vehicle_tuning.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "state/vehicle_rules.h"

namespace vantrel {
namespace {

constexpr float kStep = 0.02f;
constexpr int kCarLayer = 8;

// ---------------------------------------------------------------- tuning file

TEST(VehicleTuningTest, FileHoldsBothPresetsAndEveryCarAndMatchesTheBuiltIns) {
  const VehicleTuningSet set = VehicleTuningSet::Load();
  ASSERT_NE(set.source(), "built-in") << "the tuning file was not found";
  const VehicleTuning* drift = set.preset(GameVehicle::kDriftPreset);
  const VehicleTuning* custom = set.preset(GameVehicle::kCustomPreset);
  ASSERT_NE(drift, nullptr);
  ASSERT_NE(custom, nullptr);
  // The built-in fallback must be the file's drift preset, number for number.
  EXPECT_TRUE(*drift == VehicleTuningSet::BuiltInDrift());
  EXPECT_EQ(custom->name, "custom");
  EXPECT_FALSE(*custom == *drift);
  for (int car = 1; car <= 10; ++car) {
    const CarVariant* v = set.car(car);
    ASSERT_NE(v, nullptr) << "car " << car;
    EXPECT_GT(v->mass, 500) << "car " << car;
    EXPECT_GT(v->engineForce, 0) << "car " << car;
    EXPECT_GT(v->topSpeedKmh, 50) << "car " << car;
    EXPECT_GT(v->gripScale, 0.5f) << "car " << car;
  }
  EXPECT_EQ(set.car(11), nullptr);
}

TEST(VehicleTuningTest, ParseKeepsDriftValuesForMissingKeysAndRefusesBrokenFiles) {
  VehicleTuningSet set;
  std::string error;
  std::vector<std::string> warnings;
  ASSERT_TRUE(VehicleTuningSet::Parse(
      R"({"presets": {"drift": {"id": 3, "drive": {"engineForce": 4000}},
                      "custom": {"id": 5, "tires": {"rearGrip": 1.2, "rearGirp": 1}}},
          "cars": {"2": {"mass": 999}}})",
      set, error, &warnings))
      << error;
  ASSERT_NE(set.preset(5), nullptr);
  // The custom preset inherits the file's drift values, not only the built-ins.
  EXPECT_FLOAT_EQ(set.preset(5)->engineForce, 4000);
  EXPECT_FLOAT_EQ(set.preset(5)->rearGrip, 1.2f);
  EXPECT_FLOAT_EQ(set.preset(5)->springRate, VehicleTuningSet::BuiltInDrift().springRate);
  EXPECT_FLOAT_EQ(set.car(2)->mass, 999);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("rearGirp"), std::string::npos);

  const char* broken[] = {
      "not json",
      R"({"cars": {}})",
      R"({"presets": {"drift": {"drive": {"engineForce": 1}}}})",
      R"({"presets": {"drift": {"id": 3, "drive": {"engineForce": "strong"}}}})",
      R"({"presets": {"drift": {"id": 3, "body": {"centerOfMassOffset": [0, 1]}}}})",
      R"({"presets": {"drift": {"id": 3}}, "cars": {"x": {}}})",
  };
  for (const char* text : broken) {
    VehicleTuningSet out;
    EXPECT_FALSE(VehicleTuningSet::Parse(text, out, error)) << text;
  }
}

TEST(VehicleTuningTest, DataDirectoryComesFirstAndAnUnreadableFileFallsBackToBuiltIns) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("vehicle_tuning_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "vehicle_tuning.json";
  std::ofstream(file) << R"({"presets": {"drift": {"id": 3, "body": {"mass": 777}}}})";
  ::setenv("VANTREL_DATA_DIR", dir.c_str(), 1);
  VehicleTuningSet set = VehicleTuningSet::Load();
  EXPECT_EQ(set.source(), file.string());
  EXPECT_FLOAT_EQ(set.preset(3)->mass, 777);

  std::ofstream(file) << "{ broken";
  set = VehicleTuningSet::Load();
  EXPECT_EQ(set.source(), "built-in");
  EXPECT_TRUE(*set.preset(3) == VehicleTuningSet::BuiltInDrift());
  ::unsetenv("VANTREL_DATA_DIR");
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- tire model

TEST(TireModelTest, SidewaysForcePeaksNearThePeakAngleThenFallsToTheSlideLevel) {
  TireParams p;  // peak 8 degrees, slide level 0.7 from 25 degrees
  const float load = 3000;
  auto lateralAt = [&](float deg) {
    const float v = 20;
    TireInput in{v * std::cos(deg * Mathf::Deg2Rad), v * std::sin(deg * Mathf::Deg2Rad), 0, load,
                 1};
    in.surfaceSpeed = in.longSpeed;  // free rolling
    return ComputeTireForce(p, in).lateral;
  };
  float best = 0, bestDeg = 0;
  for (float deg = 0.5f; deg <= 60; deg += 0.5f) {
    const float f = std::fabs(lateralAt(deg));
    if (f > best) best = f, bestDeg = deg;
  }
  EXPECT_NEAR(bestDeg, p.latPeakDeg, 0.6f);
  EXPECT_NEAR(best, load, load * 0.02f);
  EXPECT_NEAR(std::fabs(lateralAt(40)), p.latSlideLevel * load, load * 0.02f);
  // The force opposes the sliding, on either side.
  EXPECT_LT(lateralAt(5), 0);
  EXPECT_GT(lateralAt(-5), 0);
}

TEST(TireModelTest, SpinningOrLockedWheelsKeepLittleSideGripAndNeverLeaveTheFrictionCircle) {
  TireParams p;
  const float load = 3000, friction = 0.8f;
  struct Case {
    const char* name;
    float slipRatio;
    float maxLateralShare;  // of the grip the same slip angle gives when rolling
  };
  const Case cases[] = {{"rolling", 0, 1.0f}, {"spinning", 1.0f, 0.15f}, {"locked", -1.0f, 0.15f}};
  const float v = 20, angle = 6 * Mathf::Deg2Rad;
  TireInput rolling{v * std::cos(angle), v * std::sin(angle), v * std::cos(angle), load, friction};
  const float rollingLateral = std::fabs(ComputeTireForce(p, rolling).lateral);
  for (const Case& c : cases) {
    TireInput in = rolling;
    in.surfaceSpeed = in.longSpeed * (1 + c.slipRatio);
    const TireForce f = ComputeTireForce(p, in);
    EXPECT_LE(std::fabs(f.lateral), rollingLateral * c.maxLateralShare + 1) << c.name;
    if (c.slipRatio != 0) {
      EXPECT_GT(std::fabs(f.longitudinal), 0.5f * load * friction) << c.name;
    }
  }
  // Over a grid of slips the force stays within load x friction (with the
  // load sensitivity's gain at light loads).
  for (float sx = -2; sx <= 2; sx += 0.1f)
    for (float deg = -80; deg <= 80; deg += 4) {
      TireInput in{10, 10 * std::tan(deg * Mathf::Deg2Rad), 10 * (1 + sx), load, friction};
      const TireForce f = ComputeTireForce(p, in);
      EXPECT_LE(std::hypot(f.longitudinal, f.lateral), load * friction * 1.001f)
          << "slip " << sx << " angle " << deg;
    }
}

// ---------------------------------------------------------------- the car

// Keeps the last drift report of the controller and counts them.
struct DriftLog {
  int reports = 0;
  int drifting = 0;
  bool last = false;
};

class VehicleControllerTest : public ::testing::Test {
 protected:
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Rigidbody* rb = nullptr;
  VehicleController* car = nullptr;
  DriftLog drift;

  void SetUp() override { VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset); }
  // Starts over in an empty world, for one case of a table.
  void Fresh() {
    rb = nullptr;
    car = nullptr;
    drift = {};
    engine.reset();
    engine = std::make_unique<Engine>();
  }
  void Frame() { engine->RunFrame(kStep); }

  // A 4 km square of flat road at y = 0. Two triangles rather than a box:
  // rays against a box that large come back centimetres off its surface.
  void Ground() {
    GameObject* go = GameObject::Create("Ground");
    go->setLayer(0);
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    go->AddComponent<MeshCollider>()->setSharedMesh(mesh);
  }
  // A flat terrain, 400 m square, at y = 0 around the origin.
  void FlatTerrain() {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(17);
    data->size = {400, 10, 400};
    GameObject* go = GameObject::Create("Terrain");
    go->transform().setPosition({-200, 0, -200});
    go->AddComponent<Terrain>()->terrainData = data;
    go->AddComponent<HeightFieldCollider>();
  }
  void MakeCar(Vector3 position = {0, 0.8f, 0}, float yaw = 0) {
    GameObject* go = GameObject::Create("Car");
    go->setLayer(kCarLayer);
    go->transform().setPosition(position);
    go->transform().setRotation(Quaternion::Euler(0, yaw, 0));
    auto* box = go->AddComponent<BoxCollider>();
    box->setCenter({0, 0.25f, 0});
    box->setSize({1.8f, 0.8f, 4.2f});
    rb = go->AddComponent<Rigidbody>();
    rb->setMass(VehicleTuningSet::Get().preset(GameVehicle::kDriftPreset)->mass);
    rb->setDrag(0.05f);
    rb->setAngularDrag(0.5f);
    car = go->AddComponent<VehicleController>();
    car->onDriftStatus = [this](bool on) {
      ++drift.reports;
      drift.drifting += on;
      drift.last = on;
    };
  }
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Runs until `done` holds (checked every step) or `limit` seconds pass;
  // returns the time taken, or a negative value on timeout.
  template <class Pred>
  float RunUntil(float limit, Pred done) {
    const int frames = static_cast<int>(std::lround(limit / kStep));
    for (int i = 1; i <= frames; ++i) {
      Frame();
      if (done()) return i * kStep;
    }
    return -1;
  }
  float Yaw() const { return rb->rotation().eulerAngles().y; }
  // Drives straight from rest, full gas, until `kmh`, then holds it with the cap.
  void ReachSpeed(float kmh) {
    car->setMaxSpeedKmh(kmh);
    car->setGasInput(1);
    ASSERT_GT(RunUntil(20, [&] { return car->speedKmh() > kmh - 0.5f; }), 0)
        << "never reached " << kmh << " km/h";
  }
};

TEST_F(VehicleControllerTest, SettlesOnItsSuspensionAtRest) {
  Ground();
  MakeCar({0, 1.0f, 0});
  Run(3);
  EXPECT_LT(rb->velocity().magnitude(), 0.02f);
  EXPECT_LT(rb->angularVelocity().magnitude(), 0.02f);
  const VehicleTuning& t = car->tuning();
  float totalLoad = 0;
  for (const WheelState& w : car->wheels()) {
    EXPECT_TRUE(w.grounded);
    EXPECT_GT(w.compression, 0.02f);
    EXPECT_LT(w.compression, t.suspensionRestLength * 0.6f);
    EXPECT_NEAR(w.contactPoint.y, 0, 1e-3f);
    totalLoad += w.load;
  }
  // The springs carry the car's weight, and nothing slides at rest.
  EXPECT_NEAR(totalLoad, t.mass * 9.81f, t.mass * 9.81f * 0.02f);
  EXPECT_FALSE(drift.last);
  EXPECT_EQ(drift.drifting, 0);
  // Every fixed step reports the slide state once.
  EXPECT_EQ(drift.reports, 150);
}

TEST_F(VehicleControllerTest, FullGasDrivesForwardAndTheCapHoldsTheSpeed) {
  Ground();
  MakeCar();
  EXPECT_FLOAT_EQ(car->maxSpeedKmh(), car->nominalTopSpeedKmh());
  Run(1);
  const float startZ = rb->position().z;
  car->setMaxSpeedKmh(70);
  car->setGasInput(1);
  Run(3);
  // About 4 m/s^2 from standstill, straight ahead.
  EXPECT_GT(rb->position().z - startZ, 12);
  EXPECT_GT(car->forwardSpeed(), 9);
  EXPECT_NEAR(rb->position().x, 0, 0.05f);
  ASSERT_GT(RunUntil(10, [&] { return car->speedKmh() > 69; }), 0);
  EXPECT_GT(car->wheel(VehicleController::kRearLeft).rpm, 100);
  for (int i = 0; i < 150; ++i) {
    Frame();
    ASSERT_NEAR(car->speedKmh(), 70, 1) << "step " << i;
    ASSERT_NEAR(rb->velocity().magnitude() * 3.6f, 70, 1) << "step " << i;
  }
  EXPECT_EQ(drift.drifting, 0);
}

TEST_F(VehicleControllerTest, StraightRunsAndGentleCurvesDoNotCountAsDrifting) {
  struct Case {
    float kmh;
    float steer;
  };
  for (const Case c : {Case{80, 0}, Case{40, 0.2f}, Case{40, -0.2f}, Case{60, 0.1f}}) {
    SCOPED_TRACE("speed " + std::to_string(c.kmh) + " steer " + std::to_string(c.steer));
    Fresh();
    Ground();
    MakeCar();
    ReachSpeed(c.kmh);
    car->setSteerInput(c.steer);
    float maxSkid = 0;
    for (int i = 0; i < 200; ++i) {
      Frame();
      maxSkid = std::max(maxSkid, std::fabs(car->rearRightSkid()));
    }
    EXPECT_EQ(drift.drifting, 0) << "max skid " << maxSkid;
    EXPECT_LE(maxSkid, GameVehicle::kDriftSkid);
    EXPECT_GT(car->speedKmh(), c.kmh * 0.8f);
  }
}

// The drift preset's purpose: throttle held and steering at 0.7 slide the
// rear within a second above 50 km/h, and letting go of the steering, at
// once or after holding the drift a while, catches the slide.
TEST_F(VehicleControllerTest, ThrottleAndSteeringSlideTheRearAndLiftingOffCatchesIt) {
  struct Case {
    float kmh;
    float steer;
    float holdAfterSlide;  // seconds of drifting before the steering is released
    int carModel;          // 0: the preset itself
  };
  for (const Case c : {Case{55, 0.7f, 0, 0}, Case{55, -0.7f, 0.5f, 1}, Case{80, 0.7f, 1.0f, 0},
                       Case{110, -0.7f, 0, 10}}) {
    SCOPED_TRACE("speed " + std::to_string(c.kmh) + " steer " + std::to_string(c.steer) + " hold " +
                 std::to_string(c.holdAfterSlide) + " car " + std::to_string(c.carModel));
    Fresh();
    Ground();
    MakeCar();
    car->ApplyCar(c.carModel);
    ReachSpeed(c.kmh);
    car->setMaxSpeedKmh(car->nominalTopSpeedKmh());
    car->setSteerInput(c.steer);
    const float toSlide = RunUntil(1.0f, [&] { return drift.last; });
    ASSERT_GT(toSlide, 0) << "no slide within 1 s";
    EXPECT_GT(std::fabs(car->rearRightSkid()), GameVehicle::kDriftSkid);
    // The tail goes out of the turn: it slides left in a right turn.
    EXPECT_LT(car->rearRightSkid() * c.steer, 0);

    float yawTurned = 0, lastYaw = Yaw();
    auto trackYaw = [&] {
      yawTurned += Mathf::DeltaAngle(lastYaw, Yaw());
      lastYaw = Yaw();
    };
    for (int i = 0; i < std::lround(c.holdAfterSlide / kStep); ++i) {
      Frame();
      trackYaw();
    }
    // A slide on the throttle holds; letting go of the steering and the
    // throttle catches it.
    car->setSteerInput(0);
    car->setGasInput(0);
    const float toCatch = RunUntil(2.5f, [&] {
      trackYaw();
      return !drift.last;
    });
    EXPECT_GT(toCatch, 0) << "the slide was not caught";
    EXPECT_LE(toCatch, 2.0f);
    EXPECT_LT(std::fabs(yawTurned), 120);
    // Caught means it stays caught, and the throttle back on does not
    // throw it out again once the car has settled with the wheels straight.
    Run(0.5f);
    car->setGasInput(1);
    for (int i = 0; i < 50; ++i) {
      Frame();
      ASSERT_LE(std::fabs(car->rearRightSkid()), GameVehicle::kDriftSkid) << "step " << i;
    }
    EXPECT_GT(car->forwardSpeed(), c.kmh / 3.6f * 0.5f);
  }
}

// The assist is what steers into the slide once the driver lets go.
TEST_F(VehicleControllerTest, CounterSteeringAssistSteersIntoTheSlideOnlyWhenSwitchedOn) {
  for (const bool assist : {true, false}) {
    SCOPED_TRACE(assist ? "assist on" : "assist off");
    Fresh();
    Ground();
    MakeCar();
    car->setCounterSteeringAssist(assist);
    ReachSpeed(60);
    car->setMaxSpeedKmh(car->nominalTopSpeedKmh());
    car->setSteerInput(0.7f);
    ASSERT_GT(RunUntil(1.0f, [&] { return drift.last; }), 0);
    car->setSteerInput(0);
    Run(0.1f);
    const float frontAngle = car->wheel(VehicleController::kFrontLeft).steerAngleDeg;
    EXPECT_FLOAT_EQ(car->wheel(VehicleController::kFrontRight).steerAngleDeg, frontAngle);
    EXPECT_FLOAT_EQ(car->wheel(VehicleController::kRearLeft).steerAngleDeg, 0);
    if (assist)
      EXPECT_LT(frontAngle, -3) << "no counter-steer against a right-hand slide";
    else
      EXPECT_FLOAT_EQ(frontAngle, 0);
  }
}

TEST_F(VehicleControllerTest, GasMinusOneBrakesFirstThenReverses) {
  Ground();
  MakeCar();
  ReachSpeed(40);
  car->setMaxSpeedKmh(car->nominalTopSpeedKmh());
  const float startZ = rb->position().z;
  car->setGasInput(-1);
  car->setBrakeInput(1);
  float lowest = car->forwardSpeed();
  const float toStop = RunUntil(5, [&] {
    const float v = car->forwardSpeed();
    // While still rolling forward it only slows down.
    if (v > 0.5f) {
      EXPECT_LE(v, lowest + 0.01f);
    }
    lowest = std::min(lowest, v);
    return v < 0.5f;
  });
  ASSERT_GT(toStop, 0);
  EXPECT_LT(toStop, 3.0f);  // 11 m/s at about 0.75 g
  const float stopZ = rb->position().z;
  EXPECT_GT(stopZ, startZ);
  Run(3);
  EXPECT_LT(car->forwardSpeed(), -3);
  EXPECT_LT(rb->position().z, stopZ - 3);
  EXPECT_LT(car->wheel(VehicleController::kRearRight).rpm, 0);
  EXPECT_EQ(drift.drifting, 0);
}

TEST_F(VehicleControllerTest, HandbrakeLocksTheRearsAndSwingsTheTailInATurn) {
  Ground();
  MakeCar();
  ReachSpeed(50);
  car->setGasInput(0);
  car->setHandbrakeInput(1);
  Run(0.3f);
  EXPECT_EQ(car->wheel(VehicleController::kRearLeft).rpm, 0);
  EXPECT_EQ(car->wheel(VehicleController::kRearRight).rpm, 0);
  EXPECT_GT(car->wheel(VehicleController::kFrontLeft).rpm, 100);
  EXPECT_LT(car->speedKmh(), 48);
  car->setSteerInput(0.5f);
  EXPECT_GT(RunUntil(1, [&] { return drift.last; }), 0) << "the tail did not come round";
}

TEST_F(VehicleControllerTest, HardImpactsCountAsCrashesAndBrushingAWallDoesNot) {
  struct Case {
    const char* name;
    float kmh;
    bool crash;
  };
  for (const Case c :
       {Case{"head-on at 40 km/h", 40, true}, Case{"creeping at 4 km/h", 4, false}}) {
    SCOPED_TRACE(c.name);
    Fresh();
    Ground();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({0, 1, 30});
    wall->AddComponent<BoxCollider>()->setSize({20, 2, 1});
    MakeCar();
    int crashes = 0;
    car->onCrash = [&] { ++crashes; };
    ReachSpeed(c.kmh);
    Run(8);
    EXPECT_LT(rb->position().z, 30) << "went through the wall";
    EXPECT_EQ(crashes, c.crash ? 1 : 0);
  }
}

TEST_F(VehicleControllerTest, CrashPlaysTheCrashSoundFirstWhenTheCarHasAnAudioSource) {
  Ground();
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().setPosition({0, 1, 25});
  wall->AddComponent<BoxCollider>()->setSize({20, 2, 1});
  MakeCar();
  car->gameObject().AddComponent<AudioSource>();
  Audio::Reset();
  std::vector<std::string> soundsAtCrash;
  car->onCrash = [&] { soundsAtCrash = Audio::TakeStartedSounds(); };
  car->setGasInput(1);
  Run(6);
  EXPECT_EQ(soundsAtCrash, std::vector<std::string>{"Sounds/Crash"});
}

// The same steering bends the car's path less on grass: less grip, less
// sideways acceleration.
TEST_F(VehicleControllerTest, GrassGripsLessThanAsphaltInTheSameTurn) {
  auto courseChangeOn = [&](int layer) {
    Fresh();
    FlatTerrain();
    MakeCar();
    car->terrainLayerAt = [layer](Vector3) { return layer; };
    car->terrainFriction = {1.0f, 0.6f};
    ReachSpeed(45);
    const WheelState& w = car->wheel(VehicleController::kFrontLeft);
    EXPECT_EQ(w.terrainLayer, layer);
    EXPECT_FLOAT_EQ(w.friction, layer == 1 ? 0.6f : 1.0f);
    car->setSteerInput(0.4f);
    auto course = [&] { return std::atan2(rb->velocity().x, rb->velocity().z) * Mathf::Rad2Deg; };
    float turned = 0, last = course();
    for (int i = 0; i < 75; ++i) {
      Frame();
      turned += Mathf::DeltaAngle(last, course());
      last = course();
    }
    return turned;
  };
  const float asphalt = courseChangeOn(0);
  const float grass = courseChangeOn(1);
  EXPECT_GT(asphalt, 30);
  EXPECT_LT(grass, asphalt * 0.8f);
  EXPECT_GT(grass, 0);
}

// In a steady turn a stiffer rear bar makes the rear axle carry more of the
// load transfer on its outer wheel, and lets the body roll less.
TEST_F(VehicleControllerTest, StifferAntiRollBarsMoveMoreLoadOutwardsAndRollLess) {
  auto turnWith = [&](float stiffness, float& rearLoadShift, float& roll) {
    Fresh();
    Ground();
    MakeCar();
    car->setAntiRollRear(stiffness);
    ReachSpeed(40);
    car->setGasInput(0);       // cruising, not powering the rear out
    car->setSteerInput(0.3f);  // right turn: the left wheels are outside
    Run(2);
    rearLoadShift = car->wheel(VehicleController::kRearLeft).load -
                    car->wheel(VehicleController::kRearRight).load;
    roll = Mathf::DeltaAngle(0, rb->rotation().eulerAngles().z);
    EXPECT_EQ(drift.drifting, 0);
  };
  float softShift, softRoll, stiffShift, stiffRoll;
  turnWith(0, softShift, softRoll);
  turnWith(30000, stiffShift, stiffRoll);
  EXPECT_GT(softShift, 0);
  EXPECT_GT(stiffShift, softShift * 1.3f);
  EXPECT_LT(std::fabs(stiffRoll), std::fabs(softRoll) * 0.8f);
}

TEST_F(VehicleControllerTest, PresetComesFromTheGlobalBehaviourAtCreation) {
  Ground();
  struct Case {
    int global;
    const char* name;
  };
  for (const Case c :
       {Case{GameVehicle::kDriftPreset, "drift"}, Case{GameVehicle::kCustomPreset, "custom"}}) {
    VehicleBehaviour::SetGlobalPreset(c.global);
    MakeCar();
    EXPECT_EQ(car->behaviourPreset(), c.global);
    EXPECT_EQ(car->tuning().name, c.name);
    const VehicleTuning& t = *VehicleTuningSet::Get().preset(c.global);
    EXPECT_EQ(car->counterSteeringAssist(), t.counterSteeringAssist);
    EXPECT_FLOAT_EQ(car->antiRollRear(), t.antiRollRear);
    EXPECT_FLOAT_EQ(car->maxSpeedKmh(), t.nominalTopSpeedKmh);
    EXPECT_EQ(car->terrainFriction, t.terrainFriction);
  }
  // Changing the global preset later leaves existing cars alone.
  VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
  EXPECT_EQ(car->behaviourPreset(), GameVehicle::kCustomPreset);
  // A car variation changes the body's mass and the gearing; the cap, left
  // at the nominal top speed, follows it.
  Run(0.1f);
  car->ApplyCar(10);
  const CarVariant& v = *VehicleTuningSet::Get().car(10);
  EXPECT_FLOAT_EQ(rb->mass(), v.mass);
  EXPECT_FLOAT_EQ(car->nominalTopSpeedKmh(), v.topSpeedKmh);
  EXPECT_FLOAT_EQ(car->maxSpeedKmh(), v.topSpeedKmh);
  car->setMaxSpeedKmh(90);
  car->ApplyPreset(GameVehicle::kDriftPreset);
  EXPECT_EQ(car->behaviourPreset(), GameVehicle::kDriftPreset);
  EXPECT_FLOAT_EQ(car->maxSpeedKmh(), 90);
  EXPECT_FLOAT_EQ(rb->mass(), v.mass);
}

TEST_F(VehicleControllerTest, SmokeColourTireModelsAndExhaustFlames) {
  Ground();
  Resources::RegisterPrefab("tire/Tire7", [] { return GameObject::Create("Tire7 model"); });
  MakeCar();
  car->SetTireSmokeColor(Color(0.2f, 0.4f, 1, 1));
  EXPECT_EQ(car->tireSmokeColor(), Color(0.2f, 0.4f, 1, 1));
  auto emitters = car->gameObject().GetComponentsInChildren<ParticleEmitter>();
  int smokes = 0;
  for (ParticleEmitter* e : emitters)
    if (e->gameObject().name().rfind("Smoke", 0) == 0) {
      ++smokes;
      EXPECT_EQ(e->startColor, Color(0.2f, 0.4f, 1, 1));
    }
  EXPECT_EQ(smokes, 4);

  car->SetTireModel(3);  // no such model: nothing changes
  EXPECT_EQ(car->tireModel(), 3);
  EXPECT_EQ(car->transform().Find("WheelFL/Tire"), nullptr);
  car->SetTireModel(7);
  car->SetTireModel(7);  // replacing, not stacking
  Run(0.1f);
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    Transform* w = car->transform().Find(wheel);
    ASSERT_NE(w, nullptr) << wheel;
    EXPECT_EQ(w->childCount(), 1) << wheel;
    EXPECT_NE(w->Find("Tire"), nullptr) << wheel;
  }

  ParticleEmitter* flame =
      car->transform().Find("Exhaust")->gameObject().GetComponent<ParticleEmitter>();
  ASSERT_NE(flame, nullptr);
  car->setGasInput(1);
  Run(1);
  EXPECT_EQ(flame->emitting, car->exhaustFlames());
  car->setExhaustFlames(false);
  Run(0.1f);
  EXPECT_FALSE(flame->emitting);
}

TEST_F(VehicleControllerTest, NothingMovesWhileTimeStandsStill) {
  Ground();
  MakeCar();
  Run(1);
  car->setGasInput(1);
  Time::setTimeScale(0);
  const Vector3 before = rb->position();
  const int reports = drift.reports;
  Run(1);
  EXPECT_EQ(rb->position(), before);
  EXPECT_EQ(drift.reports, reports);
  Time::setTimeScale(1);
  Run(1);
  EXPECT_GT(rb->position().z, before.z + 1);
}

}  // namespace
}  // namespace vantrel
