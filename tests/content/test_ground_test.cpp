// The test ground's surfaces: the car's tires read asphalt at the start and
// grass on the patch beside it, with the grass's lower grip.
#include <gtest/gtest.h>

#include "content/content.h"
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
