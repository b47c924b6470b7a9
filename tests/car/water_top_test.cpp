// Water volumes and the car's water sensors: a car resting in shallow water
// only wets its wheels, one that sinks fails the run, and a tunnel or bridge
// zone inside the water, or a step outside driving, pauses the rules.
#include "car/water_top.h"

#include <gtest/gtest.h>

#include <string>

#include "car/car_physics.h"
#include "content/content.h"
#include "content/test_ground.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

struct WaterCase {
  const char* name;
  float waterTop;  // the water's surface over the ground (the car rests at about 0.6)
  bool tunnel;     // a pause zone covers the car
  int step;        // Config.Step while the car sits there
  bool fails;      // the run is lost
  int wheelsWet;   // wheel sensors counted on each side
};

class WaterTopTest : public EngineFixture, public ::testing::WithParamInterface<WaterCase> {
 protected:
  void SetUp() override { RegisterContent(); }
};

TEST_P(WaterTopTest, TheCarsSensorsMeetTheWater) {
  const WaterCase& c = GetParam();
  BuildFlatGround({0, 0, 0}, 200);
  // The water comes on once the car has settled. Its pause zone is made
  // first so that, of the touches that begin in the same step, the zone's
  // comes first, as when a car drives onto a bridge before it is over water.
  GameObject* zone = c.tunnel ? GameObject::Create("Tunnel") : nullptr;
  if (zone) {
    auto* box = zone->AddComponent<BoxCollider>();
    box->setSize({10, 10, 10});
    box->setIsTrigger(true);
    zone->AddComponent<WaterExcept>();
  }
  GameObject* water = GameObject::Create("Water");
  water->SetActive(false);
  water->setLayer(4);
  water->transform().setPosition({0, c.waterTop - 5, 0});
  auto* volume = water->AddComponent<BoxCollider>();
  volume->setSize({40, 10, 40});
  volume->setIsTrigger(true);
  if (zone) zone->transform().SetParent(&water->transform(), false);
  auto* top = water->AddComponent<WaterTop>();

  GameObject* car = Resources::Instantiate("car/Car1", {0, 0.8f, 0});
  Config::Step = c.step;  // the car's creation starts the game at step 0
  auto* physics = car->GetComponent<CarPhysics>();
  int lost = 0;
  physics->lostMission = [&] { ++lost; };
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);
  water->SetActive(true);
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);

  EXPECT_EQ(lost, c.fails ? 1 : 0);
  EXPECT_EQ(Config::failedExplication, c.fails ? "Don't fall in the water !" : "");
  EXPECT_EQ(car->GetComponent<Rigidbody>()->useGravity(), !c.fails);
  EXPECT_EQ(top->nbColL, c.wheelsWet);
  EXPECT_EQ(top->nbColR, c.wheelsWet);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterTopTest,
                         ::testing::Values(WaterCase{"shallow", 0.8f, false, 5, false, 1},
                                           WaterCase{"deep", 3.0f, false, 5, true, 1},
                                           WaterCase{"deepWhileDriving", 3.0f, false, 1, true, 1},
                                           WaterCase{"deepInATunnel", 3.0f, true, 5, false, 0},
                                           WaterCase{"deepAfterTheFinish", 3.0f, false, 9, false,
                                                     0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace vantrel
