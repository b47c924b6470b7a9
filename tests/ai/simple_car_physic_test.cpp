// The simple car's rules without a street: its gears (which only the engine
// sound hears), its brake lamps, what its inputs do to the wheel colliders,
// and the drawn wheels' spin.
#include "ai/simple_car_physic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ai/simple_car_wheel.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/wheel_collider.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class SimpleCarPhysicTest : public EngineFixture {
 protected:
  void SetUp() override {
    car = GameObject::Create("Car");
    car->AddComponent<BoxCollider>();
    body = car->AddComponent<Rigidbody>();
    body->setIsKinematic(true);  // the rules, not the motion
    car->AddComponent<AudioSource>();
    for (const char* name : {"FL", "FR", "RL", "RR"}) {
      GameObject* w = GameObject::Create(name, &car->transform());
      wheels.push_back(w->AddComponent<WheelCollider>());
    }
    for (const char* name : {"LampL", "LampR"}) {
      GameObject* lamp = GameObject::Create(name, &car->transform());
      lamps.push_back(lamp);
    }
    physic = car->AddComponent<SimpleCarPhysic>();
    physic->FrontWheels = {wheels[0], wheels[1]};
    physic->BackWheels = {wheels[2], wheels[3]};
    for (GameObject* lamp : lamps) physic->brakeLigths.push_back(lamp);
    physic->OnEnable();  // the lamps were given after it woke
  }
  bool LampsOn() const { return lamps[0]->activeSelf() && lamps[1]->activeSelf(); }
  bool LampsOff() const { return !lamps[0]->activeSelf() && !lamps[1]->activeSelf(); }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  SimpleCarPhysic* physic = nullptr;
  std::vector<WheelCollider*> wheels;
  std::vector<GameObject*> lamps;
};

// Ratios {3.5, 2.5, 2.0, 1.5, 1.0}, up at 3000, down at 1000.
TEST_F(SimpleCarPhysicTest, ShiftsAtItsThresholds) {
  const struct {
    int gear;
    float rpm;
    int expected;
    const char* why;
  } cases[] = {
      {1, 1200, 2, "exactly 3000 shifts up, to the lowest gear below 3000"},
      {1, 1199, 1, "just below 3000 stays"},
      {0, 1000, 1, "3500 shifts to the lowest gear below 3000 (2500)"},
      {0, 3100, 0, "no gear brings 3100 below 3000: unchanged"},
      {2, 500, 1, "exactly 1000 shifts down, to the highest gear above 1000"},
      {2, 501, 2, "just above 1000 stays"},
      {4, 300, 0, "300 from top gear drops to the only gear above 1000"},
      {3, 100, 3, "no gear lifts 100 above 1000: unchanged"},
      {2, 0, 2, "standing still: unchanged"},
  };
  for (const auto& c : cases) {
    physic->CurrentGear = c.gear;
    physic->RPM = c.rpm;
    physic->EngineRPM = c.rpm * physic->GearRatio[c.gear];
    physic->ShiftGears();
    EXPECT_EQ(physic->CurrentGear, c.expected) << c.why;
  }
}

TEST_F(SimpleCarPhysicTest, EngineSoundFollowsTheSpeedThroughTheGears) {
  AudioSource* source = car->GetComponent<AudioSource>();
  const struct {
    float speed;
    int gear;
    int expectedGear;
    float pitch;
  } cases[] = {
      {0, 0, 0, 0.75f},
      {4, 0, 0, 4 * 100 * 3.5f / 3000 + 0.75f},
      // 12 m/s in first is 4200: the sound takes it before the shift.
      {12, 0, 2, 2.0f},
      {-5, 0, 0, 5 * 100 * 3.5f / 3000 + 0.75f},
  };
  for (const auto& c : cases) {
    physic->CurrentGear = c.gear;
    physic->speed = c.speed;
    physic->SoundEngine();
    EXPECT_FLOAT_EQ(physic->RPM, c.speed * 100);
    EXPECT_EQ(physic->CurrentGear, c.expectedGear) << c.speed;
    EXPECT_NEAR(source->pitch, c.pitch, 1e-4f) << c.speed;
  }
  // A car without a gear table still has a sound, and no crash.
  physic->GearRatio.clear();
  physic->speed = 10;
  physic->SoundEngine();
  EXPECT_FLOAT_EQ(physic->EngineRPM, 1000);
}

TEST_F(SimpleCarPhysicTest, InputsBecomeSteerAnglesAndTorques) {
  physic->OnAIUpdate(2.0f, 0.5f, 0.8f, 0.02f);
  for (int i : {0, 1}) {
    EXPECT_FLOAT_EQ(wheels[i]->steerAngle(), 40) << "steering is clamped to full lock";
    EXPECT_FLOAT_EQ(wheels[i]->brakeTorque(), 750);
    EXPECT_FLOAT_EQ(wheels[i]->motorTorque(), 0) << "the front wheels are not driven";
  }
  for (int i : {2, 3}) {
    EXPECT_FLOAT_EQ(wheels[i]->steerAngle(), 0);
    EXPECT_FLOAT_EQ(wheels[i]->motorTorque(), 1200);
    EXPECT_FLOAT_EQ(wheels[i]->brakeTorque(), 750);
  }
  physic->OnAIUpdate(-0.25f, 0, 0, 0.02f);
  EXPECT_FLOAT_EQ(wheels[0]->steerAngle(), -10);
  // Inputs that are not numbers count as none.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  physic->OnAIUpdate(nan, nan, nan, 0.02f);
  EXPECT_FLOAT_EQ(wheels[0]->steerAngle(), 0);
  EXPECT_FLOAT_EQ(wheels[2]->motorTorque(), 0);
  EXPECT_FALSE(physic->isBreaking);
}

TEST_F(SimpleCarPhysicTest, BrakeLampsLightAboveATenthAndStayTwoSeconds) {
  EXPECT_TRUE(LampsOff());
  const struct {
    float brake;
    bool braking;
  } inputs[] = {{0, false}, {0.1f, false}, {0.11f, true}, {1, true}};
  for (const auto& c : inputs) {
    physic->brakeInput = c.brake;
    RunFrames(3);
    EXPECT_EQ(physic->isBreaking, c.braking) << c.brake;
    EXPECT_EQ(LampsOn(), c.braking) << c.brake;
  }
  // Released: lit for two more seconds after the last braking step, then off.
  physic->brakeInput = 0;
  RunSeconds(1.9f);
  EXPECT_FALSE(physic->isBreaking);
  EXPECT_TRUE(LampsOn());
  RunSeconds(0.2f);
  EXPECT_TRUE(LampsOff());
  EXPECT_FALSE(physic->isBrakingLight);
  // Braking again within the two seconds keeps them on from then.
  physic->brakeInput = 1;
  RunFrames(2);
  physic->brakeInput = 0;
  RunSeconds(1.5f);
  physic->brakeInput = 1;
  RunFrames(2);
  physic->brakeInput = 0;
  RunSeconds(1.5f);
  EXPECT_TRUE(LampsOn());
  // Switched off and on again, the car starts dark and in first.
  physic->CurrentGear = 3;
  car->SetActive(false);
  car->SetActive(true);
  EXPECT_TRUE(LampsOff());
  EXPECT_EQ(physic->CurrentGear, 0);
}

TEST_F(SimpleCarPhysicTest, TheCentreOfMassMarkerIsScaledWithTheCar) {
  GameObject* marker = GameObject::Create("CoM", &car->transform());
  marker->transform().setLocalPosition({0.1f, -0.3f, 0.5f});
  car->transform().setLocalScale({2, 1, 0.5f});
  physic->CoM = &marker->transform();
  physic->OnEnable();
  const Vector3 com = body->centerOfMass();
  EXPECT_NEAR(com.x, 0.2f, 1e-5f);
  EXPECT_NEAR(com.y, -0.3f, 1e-5f);
  EXPECT_NEAR(com.z, 0.25f, 1e-5f);
}

TEST_F(SimpleCarPhysicTest, DrawnWheelsSpinOnEverySecondFrameAndWrap) {
  GameObject* model = GameObject::Create("Model", &car->transform());
  auto* wheel = model->AddComponent<SimpleCarWheel>();
  wheel->CorrespondingCollider = wheels[0];
  wheel->mySimpleCar = physic;
  // The car would set its speed from its body: here the test sets it.
  physic->setEnabled(false);
  physic->speed = 3;  // 120 degrees a second on the frames that act
  RunFrames(60);
  // Thirty frames acted, each with a frame's time: 60 degrees.
  EXPECT_NEAR(wheel->RotationValue, 60, 1e-3f);
  physic->speed = 100;  // capped at 1800 degrees a second
  RunFrames(60);
  EXPECT_NEAR(wheel->RotationValue, std::fmod(60 + 900, 360.0f), 1e-2f);
  EXPECT_GE(wheel->RotationValue, 0);
  EXPECT_LE(wheel->RotationValue, 360);
  physic->speed = -20;  // backwards the angle stays within 0..360 too
  RunFrames(120);
  EXPECT_GE(wheel->RotationValue, 0);
  EXPECT_LE(wheel->RotationValue, 360);
  // The model takes the collider's steer angle.
  wheels[0]->setSteerAngle(25);
  physic->speed = 0;
  RunFrames(2);
  const Vector3 axle = model->transform().rotation() * Vector3::right();
  EXPECT_NEAR(std::atan2(-axle.z, axle.x) * Mathf::Rad2Deg, 25, 0.5f);
}

}  // namespace
}  // namespace vantrel
