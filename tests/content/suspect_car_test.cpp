// The suspect's car "ai/SuspectCar" on a flat street: it looks like no police
// car, carries what a driver needs, runs away at full throttle, turns with
// the steering and stops on the brake.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/simple_car_physic.h"
#include "ai/simple_car_wheel.h"
#include "content/content.h"
#include "content/test_ground.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/wheel_collider.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class SuspectCarTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    BuildFlatGround({0, 0, 0}, 4000);
    car = Resources::Instantiate("ai/SuspectCar", {0, 1, 0});
    ASSERT_NE(car, nullptr);
    physic = car->GetComponent<SimpleCarPhysic>();
    body = car->GetComponent<Rigidbody>();
    ASSERT_NE(physic, nullptr);
    ASSERT_NE(body, nullptr);
    RunSeconds(1);  // settle on its springs
  }
  float Heading() const {
    const Vector3 f = body->rotation() * Vector3::forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
  float Speed() const { return body->velocity().magnitude(); }

  GameObject* car = nullptr;
  SimpleCarPhysic* physic = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(SuspectCarTest, IsACivilianCarWithEverythingADriverNeeds) {
  EXPECT_NE(car->tag(), "TrafficCar");
  EXPECT_NE(car->tag(), "Player");
  EXPECT_NE(car->layer(), 8);
  EXPECT_EQ(car->transform().Find("Gyrophare"), nullptr);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(physic->FrontWheels.size(), 2u);
  EXPECT_EQ(physic->BackWheels.size(), 2u);
  EXPECT_EQ(car->GetComponentsInChildren<WheelCollider>().size(), 4u);
  EXPECT_EQ(car->GetComponentsInChildren<SimpleCarWheel>().size(), 4u);
  EXPECT_EQ(physic->brakeLigths.size(), 2u);
  ASSERT_NE(physic->audioSource.get(), nullptr);
  EXPECT_TRUE(physic->audioSource->isPlaying());
  // Lamps off at rest; the car stands on all four wheels.
  for (const auto& lamp : physic->brakeLigths) EXPECT_FALSE(lamp->activeSelf());
  for (WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>())
    EXPECT_TRUE(wheel->isGrounded());
  EXPECT_LT(Speed(), 0.1f);
}

TEST_F(SuspectCarTest, FullThrottleRunsAwayAtAboutTwentySevenMetresASecond) {
  physic->gasInput = 1;
  RunSeconds(10);
  const float atTen = Speed();
  RunSeconds(20);
  const float top = Speed();
  EXPECT_GT(atTen, 20) << "too slow to flee";
  EXPECT_GT(top, 25);
  EXPECT_LT(top, 31);
  // Straight on: no drift off the line, and upright.
  EXPECT_LT(std::fabs(body->position().x), 2.0f);
  EXPECT_GT((body->rotation() * Vector3::up()).y, 0.99f);
  // The car reports its own speed to the sound and the wheels, and shifted up.
  EXPECT_NEAR(physic->speed, top, 0.5f);
  EXPECT_GT(physic->CurrentGear, 2);
  for (WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>())
    EXPECT_NEAR(wheel->rpm() * 2 * Mathf::PI / 60 * wheel->radius(), top, 2.0f);
}

TEST_F(SuspectCarTest, TurnsWithTheSteeringEitherWay) {
  for (float steer : {1.0f, -1.0f}) {
    body->setPosition({0, 0.6f, 0});
    body->setRotation(Quaternion::identity());
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
    physic->gasInput = 0.5f;
    physic->steerInput = 0;
    RunSeconds(2);
    const float before = Heading();
    physic->steerInput = steer * 0.5f;
    RunSeconds(1.5f);
    const float turned = Heading() - before;
    EXPECT_GT(turned * steer, 20) << "steer " << steer;
    EXPECT_GT((body->rotation() * Vector3::up()).y, 0.95f);
  }
}

// From its top speed: stopped within a few seconds and held there, not
// creeping on at walking pace against its brakes.
TEST_F(SuspectCarTest, TheBrakeStopsItAndLightsTheLamps) {
  physic->gasInput = 1;
  RunSeconds(14);
  ASSERT_GT(Speed(), 22);
  physic->gasInput = 0;
  physic->brakeInput = 1;
  RunFrames(2);
  for (const auto& lamp : physic->brakeLigths) EXPECT_TRUE(lamp->activeSelf());
  RunSeconds(5);
  EXPECT_LT(Speed(), 0.02f);
  EXPECT_GT((body->rotation() * Vector3::up()).y, 0.99f);
  const Vector3 stopped = body->position();
  RunSeconds(3);
  EXPECT_LT(Vector3::Distance(stopped, body->position()), 0.02f);
}

}  // namespace
}  // namespace vantrel
