// Interpolated bodies: the physics steps at 50 Hz, and between steps an
// interpolated body's Transform shows the pose blended between the last two
// steps, so that it moves every rendered frame at 60 or 144 fps. The physics
// itself (Rigidbody pose, what FixedUpdate sees) is that of a body without
// interpolation; a teleport shows at once and nothing smears across it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

constexpr float kStep = 0.02f;
constexpr float kSpeed = 10;  // m/s along +Z
constexpr Vector3 kStart{0, 10, 0};

// Writes down, in FixedUpdate, what the body's Transform holds then.
class FixedStepProbe : public Component {
 public:
  std::vector<Vector3> transformAtStep, bodyAtStep;
  void FixedUpdate() override {
    transformAtStep.push_back(transform().position());
    bodyAtStep.push_back(GetComponent<Rigidbody>()->position());
  }
};

// Drives a kinematic body along +Z with MovePosition, as the traffic does.
class KinematicDriver : public Component {
 public:
  float distance = 0;
  void FixedUpdate() override {
    distance += kSpeed * Time::fixedDeltaTime();
    GetComponent<Rigidbody>()->MovePosition(kStart + Vector3(0, 0, distance));
  }
};

// A body drifting at a constant velocity: no gravity, no drag.
Rigidbody* Drifter(Vector3 at, bool interpolate) {
  GameObject* go = GameObject::Create("Drifter");
  go->transform().setPosition(at);
  go->AddComponent<SphereCollider>()->setRadius(0.5f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setDrag(0);
  rb->setAngularDrag(0);
  rb->setVelocity({0, 0, kSpeed});
  if (interpolate) rb->setInterpolation(RigidbodyInterpolation::Interpolate);
  return rb;
}

// Where the blending puts a body that moved `perStep` during the last step.
Vector3 Blended(Vector3 physicsPose, Vector3 perStep) {
  return physicsPose - perStep * (1 - Time::fixedStepFraction());
}

class InterpolationTest : public EngineFixture {};

TEST_F(InterpolationTest, ABodyAtConstantVelocityMovesEveryFrameAtSixtyAndAHundredFortyFour) {
  for (float fps : {60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    Rigidbody* rb = Drifter(kStart, true);
    Transform& t = rb->transform();
    engine.RunFrame(kStep);  // a first step: the blending has two poses
    float last = t.position().z;
    int framesWithoutStep = 0;
    for (int i = 0; i < static_cast<int>(fps) * 2; ++i) {
      const Vector3 physicsBefore = rb->position();
      engine.RunFrame(1.0f / fps);
      if (rb->position() == physicsBefore) ++framesWithoutStep;
      const Vector3 shown = t.position();
      EXPECT_GT(shown.z, last + 0.5f * kSpeed / fps) << "frame " << i;
      last = shown.z;
      // The blend of the last two steps, at most one step behind.
      EXPECT_LT(Vector3::Distance(shown, Blended(rb->position(), {0, 0, kSpeed * kStep})), 1e-3f);
      EXPECT_LE(rb->position().z - shown.z, kSpeed * kStep + 1e-3f);
      EXPECT_GE(rb->position().z - shown.z, -1e-4f);
      EXPECT_NEAR(shown.x, 0, 1e-5f);
      EXPECT_NEAR(shown.y, kStart.y, 1e-5f);
    }
    // The frames between steps are the ones that repeated a pose before.
    EXPECT_GT(framesWithoutStep, 0);
    Object::Destroy(&rb->gameObject());
    engine.RunFrame(0);
  }
}

TEST_F(InterpolationTest, ABodyWithoutInterpolationHoldsItsStepPoseBetweenSteps) {
  EXPECT_EQ(Rigidbody().interpolation(), RigidbodyInterpolation::None);
  Rigidbody* rb = Drifter(kStart, false);
  Transform& t = rb->transform();
  engine.RunFrame(kStep);
  int repeated = 0;
  for (int i = 0; i < 120; ++i) {
    const Vector3 before = t.position();
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(t.position(), rb->position()) << "the Transform is the physics pose";
    if (t.position() == before) ++repeated;
  }
  EXPECT_EQ(repeated, 20) << "one frame in six repeats the pose";
}

TEST_F(InterpolationTest, FixedUpdateAndTheBodySeeThePhysicsPose) {
  Rigidbody* rb = Drifter(kStart, true);
  auto* probe = rb->gameObject().AddComponent<FixedStepProbe>();
  Transform& t = rb->transform();
  for (int i = 0; i < 100; ++i) {
    engine.RunFrame(1.0f / 144);
    if (i == 50) {
      // Game code reads the body's own pose: the last step's, not the blend.
      EXPECT_GT(rb->position().z, t.position().z);
    }
  }
  ASSERT_FALSE(probe->transformAtStep.empty());
  for (size_t i = 0; i < probe->transformAtStep.size(); ++i)
    EXPECT_EQ(probe->transformAtStep[i], probe->bodyAtStep[i]) << "step " << i;
}

// The same physics with and without interpolation, to the bit: a falling,
// tumbling box bounces on the ground under frames of 1/144 s, and code in
// FixedUpdate pushes it by what its Transform says.
std::vector<Vector3> FallingBoxPath(bool interpolate) {
  Engine engine;
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->setSize({40, 1, 40});
  GameObject* go = GameObject::Create("Box");
  go->transform().setPosition({0, 3, 0});
  go->transform().setEulerAngles({20, 30, 10});
  go->AddComponent<BoxCollider>()->setSize({1, 0.5f, 2});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->setAngularVelocity({1, 2, 0});
  if (interpolate) rb->setInterpolation(RigidbodyInterpolation::Interpolate);
  class Pusher : public Component {
   public:
    void FixedUpdate() override {
      GetComponent<Rigidbody>()->AddForce(-transform().position() * 2);
    }
  };
  go->AddComponent<Pusher>();
  std::vector<Vector3> path;
  for (int i = 0; i < 144 * 3; ++i) {
    engine.RunFrame(1.0f / 144);
    path.push_back(rb->position());
    path.push_back(rb->rotation().eulerAngles());
  }
  return path;
}

TEST(InterpolationPhysicsTest, ThePhysicsIsTheSameWithAndWithoutInterpolation) {
  EXPECT_EQ(FallingBoxPath(true), FallingBoxPath(false));
}

TEST_F(InterpolationTest, ATeleportShowsAtOnceWithoutSmear) {
  Rigidbody* rb = Drifter(kStart, true);
  Transform& t = rb->transform();
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 144);

  // From game code through the Transform, between steps.
  const Vector3 far{50, 10, 200};
  t.setPosition(far);
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame(1.0f / 144);
    const Vector3 shown = t.position();
    // Never between the old place and the new: only the motion since.
    EXPECT_NEAR(shown.x, far.x, 1e-4f) << "frame " << i;
    EXPECT_GE(shown.z, far.z - 1e-4f);
    EXPECT_LE(shown.z, far.z + kSpeed * (i + 1) / 144.0f + 1e-3f);
  }
  EXPECT_NEAR(rb->position().x, far.x, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, kSpeed, 1e-4f) << "a teleport keeps the velocity";

  // Through the body: it and its Transform are there at once.
  const Vector3 back{-20, 10, -40};
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 144);
  rb->setPosition(back);
  EXPECT_EQ(rb->position(), back);
  EXPECT_EQ(t.position(), back);
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame(1.0f / 60);
    const Vector3 shown = t.position();
    EXPECT_NEAR(shown.x, back.x, 1e-4f) << "frame " << i;
    EXPECT_GE(shown.z, back.z - 1e-4f);
    EXPECT_LE(shown.z, back.z + kSpeed * (i + 1) / 60.0f + 1e-3f);
  }

  // A rotation set on the body keeps the physics position (not the blend).
  engine.RunFrame(1.0f / 144);
  const Vector3 physics = rb->position();
  ASSERT_NE(t.position(), physics);
  rb->setRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(t.position(), physics);
  EXPECT_EQ(rb->position(), physics);
}

TEST_F(InterpolationTest, AKinematicBodyMovedWithMovePositionIsSmooth) {
  for (float fps : {60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    GameObject* go = GameObject::Create("Kinematic");
    go->transform().setPosition(kStart);
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->setInterpolation(RigidbodyInterpolation::Interpolate);
    auto* driver = go->AddComponent<KinematicDriver>();
    Transform& t = go->transform();
    engine.RunFrame(kStep);
    engine.RunFrame(kStep);
    float last = t.position().z;
    for (int i = 0; i < static_cast<int>(fps); ++i) {
      engine.RunFrame(1.0f / fps);
      const Vector3 shown = t.position();
      EXPECT_GT(shown.z, last + 0.5f * kSpeed / fps) << "frame " << i;
      last = shown.z;
      EXPECT_NEAR(rb->position().z, kStart.z + driver->distance, 1e-3f);
      EXPECT_LT(Vector3::Distance(shown, Blended(rb->position(), {0, 0, kSpeed * kStep})), 1e-3f);
    }
    Object::Destroy(go);
    engine.RunFrame(0);
  }
}

TEST_F(InterpolationTest, ChildrenMoveWithTheBlendedPose) {
  Rigidbody* rb = Drifter(kStart, true);
  GameObject* wheel = GameObject::Create("Wheel", &rb->transform());
  wheel->transform().setLocalPosition({1, -0.5f, 1.5f});
  engine.RunFrame(kStep);
  float last = wheel->transform().position().z;
  for (int i = 0; i < 60; ++i) {
    engine.RunFrame(1.0f / 60);
    const Vector3 p = wheel->transform().position();
    EXPECT_GT(p.z, last) << "frame " << i;
    last = p.z;
    EXPECT_LT(Vector3::Distance(p, rb->transform().position() + Vector3(1, -0.5f, 1.5f)), 1e-4f);
  }
}

TEST_F(InterpolationTest, SwitchingInterpolationOffPutsTheTransformOnThePhysicsPose) {
  Rigidbody* rb = Drifter(kStart, true);
  Transform& t = rb->transform();
  engine.RunFrame(kStep);
  engine.RunFrame(1.0f / 144);
  ASSERT_NE(t.position(), rb->position());
  rb->setInterpolation(RigidbodyInterpolation::None);
  EXPECT_EQ(t.position(), rb->position());
  // From then on, as any body without interpolation.
  for (int i = 0; i < 10; ++i) {
    engine.RunFrame(1.0f / 144);
    EXPECT_EQ(t.position(), rb->position());
  }
  // Switched on again, it blends from where it is: no jump back.
  rb->setInterpolation(RigidbodyInterpolation::Interpolate);
  const Vector3 at = t.position();
  engine.RunFrame(1.0f / 144);
  EXPECT_GE(t.position().z, at.z - 1e-4f);
}

TEST_F(InterpolationTest, ADisabledBodyStaysOnItsPhysicsPose) {
  Rigidbody* rb = Drifter(kStart, true);
  Transform& t = rb->transform();
  engine.RunFrame(kStep);
  engine.RunFrame(1.0f / 144);
  const Vector3 physics = rb->position();
  ASSERT_NE(t.position(), physics);
  rb->gameObject().SetActive(false);
  EXPECT_EQ(t.position(), physics);
  engine.RunFrame(1.0f / 144);
  rb->gameObject().SetActive(true);
  engine.RunFrame(1.0f / 144);
  EXPECT_GE(t.position().z, physics.z - 1e-4f) << "no jump back when it comes back";
}

TEST_F(InterpolationTest, ABodyMadeDynamicBetweenStepsKeepsItsPhysicsPose) {
  GameObject* go = GameObject::Create("Kinematic");
  go->transform().setPosition(kStart);
  go->AddComponent<BoxCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  rb->setInterpolation(RigidbodyInterpolation::Interpolate);
  auto* driver = go->AddComponent<KinematicDriver>();
  for (int i = 0; i < 5; ++i) engine.RunFrame(kStep);
  engine.RunFrame(1.0f / 144);
  const Vector3 physics = rb->position();
  ASSERT_LT(go->transform().position().z, physics.z);
  // Rebuilt (here by a query) while the Transform shows the blend.
  driver->setEnabled(false);
  rb->setIsKinematic(false);
  Physics::Raycast({0, 100, 0}, Vector3::down());
  EXPECT_EQ(rb->position(), physics);
}

TEST_F(InterpolationTest, AColliderChangedBetweenStepsLeavesTheBodyOnItsPhysicsPose) {
  Rigidbody* rb = Drifter(kStart, true);
  for (int i = 0; i < 5; ++i) engine.RunFrame(kStep);
  engine.RunFrame(1.0f / 144);
  const Vector3 physics = rb->position();
  ASSERT_LT(rb->transform().position().z, physics.z);
  // The body leaves the world for the rebuild, and comes back where it was.
  rb->GetComponent<SphereCollider>()->setRadius(0.7f);
  Physics::Raycast({0, 100, 0}, Vector3::down());
  EXPECT_EQ(rb->position(), physics);
  const float shown = rb->transform().position().z;
  engine.RunFrame(1.0f / 144);
  EXPECT_GT(rb->transform().position().z, shown) << "and goes on blending forwards";
}

}  // namespace
}  // namespace vantrel
