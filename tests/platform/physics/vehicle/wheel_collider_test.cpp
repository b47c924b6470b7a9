// The wheel collider on a real physics world: a box of a car on four of them
// rolls under motor torque, stops under brake torque, turns with the steer
// angle, reports its spin and hangs its pose on the suspension.
#include "platform/physics/vehicle/wheel_collider.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.2f;

class WheelColliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two triangles: rays against one huge box come back off its surface.
    ground = GameObject::Create("Ground");
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, -1000}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    quad->RecalculateBounds();
    ground->AddComponent<MeshCollider>()->setSharedMesh(quad);

    car = GameObject::Create("Car");
    car->transform().setPosition({0, 0.6f, 0});
    auto* box = car->AddComponent<BoxCollider>();
    box->setCenter({0, 0.3f, 0});
    box->setSize({1.8f, 0.6f, 4});
    body = car->AddComponent<Rigidbody>();
    body->setMass(1000);
    body->setCenterOfMass({0, -0.1f, 0});
    const std::array<Vector3, 4> at = {Vector3(-0.8f, 0, 1.3f), Vector3(0.8f, 0, 1.3f),
                                       Vector3(-0.8f, 0, -1.3f), Vector3(0.8f, 0, -1.3f)};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("Wheel" + std::to_string(i), &car->transform());
      w->transform().setLocalPosition(at[i]);
      wheels[i] = w->AddComponent<WheelCollider>();
      wheels[i]->setRadius(kRadius);
      wheels[i]->setSuspensionDistance(kTravel);
    }
    Run(1);  // settle on the springs
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.RunFrame(kFrame);
  }
  void Motor(float nm) {
    wheels[2]->setMotorTorque(nm);
    wheels[3]->setMotorTorque(nm);
  }
  void Brake(float nm) {
    for (WheelCollider* w : wheels) w->setBrakeTorque(nm);
  }
  void Steer(float deg) {
    wheels[0]->setSteerAngle(deg);
    wheels[1]->setSteerAngle(deg);
  }
  float ForwardSpeed() const {
    return Vector3::Dot(body->velocity(), body->rotation() * Vector3::forward());
  }
  float Heading() const {
    const Vector3 f = body->rotation() * Vector3::forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }

  Engine engine;
  GameObject* ground = nullptr;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelColliderTest, StandsOnItsSpringsAndStaysPut) {
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    // A quarter of the weight on each spring.
    EXPECT_NEAR(w->load(), 1000 * 9.81f / 4, 400);
    EXPECT_GT(w->compression(), 0.01f);
    EXPECT_LT(w->compression(), kTravel);
  }
  const Vector3 before = body->position();
  Run(2);
  EXPECT_LT(Vector3::Distance(before, body->position()), 0.02f);
}

TEST_F(WheelColliderTest, MotorTorqueDrivesItForwardsAndBackwards) {
  for (float torque : {600.0f, -600.0f}) {
    body->setPosition({0, 0.45f, 0});
    body->setVelocity(Vector3::zero());
    Motor(torque);
    Run(3);
    const float speed = ForwardSpeed();
    EXPECT_GT(speed * torque, 0) << "torque " << torque;
    EXPECT_GT(std::fabs(speed), 4) << "torque " << torque;
    EXPECT_LT(std::fabs(body->position().x), 0.5f) << "it should run straight";
    Motor(0);
    Brake(3000);
    Run(4);
    Brake(0);
  }
}

TEST_F(WheelColliderTest, BrakeTorqueStopsTheCarAndHoldsIt) {
  Motor(500);
  Run(4);
  const float fast = ForwardSpeed();
  ASSERT_GT(fast, 8);
  Motor(0);
  Brake(2000);
  const float z0 = body->position().z;
  Run(4);
  EXPECT_LT(std::fabs(ForwardSpeed()), 0.2f);
  // It stopped within a few car lengths: the brake, not the rolling, did it.
  EXPECT_LT(body->position().z - z0, fast * fast / (2 * 4.0f));
  for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), 0, 1);
  const Vector3 stopped = body->position();
  Run(2);
  EXPECT_LT(Vector3::Distance(stopped, body->position()), 0.05f);
}

// Fewer pieces of spin above a speed (a fleeing car's wheels) drive, brake
// and steer the car as the full count does, within a few percent.
TEST_F(WheelColliderTest, OnePieceOfSpinAboveWalkingPaceDrivesLikeFour) {
  struct Run3 {
    float speed, heading, stopped;
  };
  auto drive = [&](bool fewer) {
    body->setPosition({0, 0.45f, 0});
    body->setRotation(Quaternion::identity());
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
    for (WheelCollider* w : wheels)
      w->ConfigureVehicleSubsteps(fewer ? 5.0f : 0.0f, 4, fewer ? 1 : 4);
    Brake(0);
    Steer(0);
    Motor(500);
    Run(4);
    Run3 r{ForwardSpeed(), 0, 0};
    Steer(15);
    Run(1);
    r.heading = Heading();
    Steer(0);
    Motor(0);
    Brake(2000);
    Run(4);
    r.stopped = ForwardSpeed();
    return r;
  };
  const Run3 full = drive(false);
  const Run3 fewer = drive(true);
  ASSERT_GT(full.speed, 8);
  EXPECT_NEAR(fewer.speed, full.speed, 0.05f * full.speed);
  EXPECT_NEAR(fewer.heading, full.heading, 0.05f * std::fabs(full.heading) + 0.5f);
  EXPECT_LT(std::fabs(fewer.stopped), 0.2f);
}

TEST_F(WheelColliderTest, SteerAngleTurnsTheCarTheWayItPoints) {
  for (float steer : {20.0f, -20.0f}) {
    body->setPosition({0, 0.45f, 0});
    body->setRotation(Quaternion::identity());
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
    Steer(0);
    Motor(400);
    Run(2);
    const float before = Heading();
    Steer(steer);
    Run(1.5f);
    // Positive steer turns the nose to the right (a positive yaw).
    EXPECT_GT((Heading() - before) * steer, 15) << "steer " << steer;
    Steer(0);
    Motor(0);
    Brake(3000);
    Run(3);
    Brake(0);
  }
}

TEST_F(WheelColliderTest, RpmFollowsTheWheelsRollingSpeed) {
  Motor(500);
  Run(3);
  Motor(0);
  Run(0.5f);  // coasting: the tread rolls with the ground
  const float speed = ForwardSpeed();
  ASSERT_GT(speed, 3);
  for (WheelCollider* w : wheels)
    EXPECT_NEAR(w->rpm(), speed / kRadius * 60 / (2 * Mathf::PI), 0.05f * std::fabs(w->rpm()));
}

TEST_F(WheelColliderTest, PoseHangsOnTheSuspensionAndTurnsWithSteerAndSpin) {
  Vector3 p;
  Quaternion q;
  wheels[0]->GetWorldPose(p, q);
  const Vector3 top = wheels[0]->transform().position();
  // On the ground: the centre sits one radius above the contact.
  EXPECT_NEAR(top.y - p.y, kTravel - wheels[0]->compression(), 1e-3f);
  EXPECT_NEAR(p.y - wheels[0]->contactPoint().y, kRadius, 0.02f);
  // Lifted off the ground the wheel hangs at full travel.
  body->setIsKinematic(true);
  body->setPosition({0, 3, 0});
  Run(0.1f);
  EXPECT_FALSE(wheels[0]->isGrounded());
  wheels[0]->GetWorldPose(p, q);
  EXPECT_NEAR(wheels[0]->transform().position().y - p.y, kTravel, 1e-3f);
  // Steered, the wheel's rolling direction turns about the vertical.
  wheels[0]->setSteerAngle(30);
  wheels[0]->GetWorldPose(p, q);
  const Vector3 axle = q * Vector3::right();
  EXPECT_NEAR(std::atan2(-axle.z, axle.x) * Mathf::Rad2Deg, 30, 0.5f);
}

TEST_F(WheelColliderTest, RefusesCommandsThatAreNotNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Motor(300);
  Steer(5);
  for (WheelCollider* w : wheels) {
    w->setMotorTorque(nan);
    w->setSteerAngle(inf);
    w->setBrakeTorque(nan);
    w->setRadius(nan);
  }
  EXPECT_FLOAT_EQ(wheels[2]->motorTorque(), 300);
  EXPECT_FLOAT_EQ(wheels[0]->steerAngle(), 5);
  EXPECT_FLOAT_EQ(wheels[0]->brakeTorque(), 0);
  EXPECT_FLOAT_EQ(wheels[0]->radius(), kRadius);
  // A negative brake torque would push the wheel on: it counts as none.
  wheels[0]->setBrakeTorque(-100);
  EXPECT_FLOAT_EQ(wheels[0]->brakeTorque(), 0);
  Run(1);
  EXPECT_TRUE(std::isfinite(body->position().magnitude()));
  EXPECT_GT(ForwardSpeed(), 0.5f);
}

TEST_F(WheelColliderTest, AWheelInTheAirSpinsUpOnlyToItsLimit) {
  body->setIsKinematic(true);
  body->setPosition({0, 5, 0});
  wheels[2]->setMotorTorque(1000);
  Run(3);
  EXPECT_FALSE(wheels[2]->isGrounded());
  EXPECT_NEAR(wheels[2]->rpm(), wheels[2]->maxRpm(), 1);
  wheels[2]->setMotorTorque(0);
  wheels[2]->setBrakeTorque(500);
  Run(1);
  EXPECT_FLOAT_EQ(wheels[2]->rpm(), 0);
}

}  // namespace
}  // namespace vantrel
