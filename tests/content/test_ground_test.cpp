// The test ground's surfaces: the car's tires read asphalt at the start and
// grass on the patch beside it, with the grass's lower grip.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/content.h"
#include "controls/camera_move.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/render.h"

namespace vantrel {
namespace {

TEST(TestGroundTest, TheTiresMeetAsphaltAndTheGrassPatch) {
  RegisterContent();
  Engine engine;
  EXPECT_TRUE(engine.LoadSceneNow("TestGround"));
  GameObject* car = GameObject::Find("Player");
  ASSERT_NE(car, nullptr);
  auto* controller = car->GetComponent<VehicleController>();
  const struct {
    Vector3 at;
    int layer;
  } cases[] = {{{0, 0.8f, 0}, 0}, {{70, 0.8f, 30}, 1}, {{0, 0.8f, 30}, 0}};
  for (const auto& c : cases) {
    auto* body = car->GetComponent<Rigidbody>();
    body->setPosition(c.at);
    body->setVelocity(Vector3::zero());
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);
    for (const WheelState& wheel : controller->wheels()) {
      ASSERT_TRUE(wheel.grounded) << c.at.x << "," << c.at.z;
      EXPECT_EQ(wheel.terrainLayer, c.layer) << c.at.x << "," << c.at.z;
      EXPECT_FLOAT_EQ(wheel.friction, c.layer == 1 ? 0.6f : 1.0f);
    }
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The chosen tire model stands on all four wheels of the player's car.
TEST(TestGroundTest, TheCarWearsTheChosenTires) {
  RegisterContent();
  Engine engine;
  EXPECT_TRUE(engine.LoadSceneNow("TestGround"));
  GameObject* car = GameObject::Find("Player");
  ASSERT_NE(car, nullptr);
  for (int tire : {0, kTireCount - 1}) {
    car->GetComponent<VehicleController>()->SetTireModel(tire);
    engine.RunFrame(1.0f / 60);
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
      Transform* w = car->transform().Find(wheel);
      ASSERT_NE(w, nullptr) << wheel;
      Transform* model = w->Find("Tire");
      ASSERT_NE(model, nullptr) << wheel << " tire " << tire;
      EXPECT_NE(model->gameObject().GetComponent<MeshRenderer>(), nullptr);
      EXPECT_EQ(w->childCount(), 1) << "the old model is gone";
    }
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Before, the car drove off the ground's edge at 300 m and fell for ever.
TEST(TestGroundTest, TheEdgePushTurnsTheCarBackBeforeTheGroundEnds) {
  RegisterContent();
  Engine engine;
  EXPECT_TRUE(engine.LoadSceneNow("TestGround"));
  GameObject* car = GameObject::Find("Player");
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<Rigidbody>();
  body->setPosition({0, 0.8f, 200});
  body->setVelocity({0, 0, 35});  // about 126 km/h towards the edge
  float farthest = 0;
  for (int i = 0; i < 6 * 60; ++i) {
    engine.RunFrame(1.0f / 60);
    farthest = std::max(farthest, car->transform().position().z);
  }
  EXPECT_GT(farthest, 260) << "the car reached the push-back band";
  EXPECT_LT(farthest, 300) << "and was turned before the edge";
  EXPECT_GT(car->transform().position().y, -1) << "it never fell";
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The player's car is drawn between physics steps: rolling on the test
// ground at 60 and 144 frames per second, it and the chase camera behind it
// stand somewhere new on every frame (at 50 physics steps per second).
TEST(TestGroundTest, TheRollingCarAndTheChaseCameraMoveOnEveryFrame) {
  RegisterContent();
  Engine engine;
  EXPECT_TRUE(engine.LoadSceneNow("TestGround"));
  GameObject* car = GameObject::Find("Player");
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<Rigidbody>();
  EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::Interpolate);
  GameObject* camera = GameObject::Create("Main Camera");
  camera->AddComponent<CameraMove>();
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);  // settled on its wheels
  for (float fps : {60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    body->setVelocity(car->transform().forward() * 12);
    engine.RunFrame(1.0f / fps);
    Vector3 carAt = car->transform().position();
    Vector3 cameraAt = camera->transform().position();
    for (int i = 0; i < static_cast<int>(fps); ++i) {
      engine.RunFrame(1.0f / fps);
      ASSERT_GT(body->velocity().magnitude(), 3) << "still rolling";
      EXPECT_GT(Vector3::Distance(car->transform().position(), carAt), 1.0f / fps) << i;
      EXPECT_GT(Vector3::Distance(camera->transform().position(), cameraAt), 1.0f / fps) << i;
      carAt = car->transform().position();
      cameraAt = camera->transform().position();
    }
  }
}

}  // namespace
}  // namespace vantrel
