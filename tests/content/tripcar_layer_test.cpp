// The trip computer and the car's surroundings as the driving scene fits
// them: the readouts and their skin styles, the effects on the live car,
// and the spray that the water switches on and off, paused by a zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "car/car_physics.h"
#include "car/flip_helper.h"
#include "car/gyrophare.h"
#include "car/ombre.h"
#include "car/siren.h"
#include "car/tool_board.h"
#include "car/tool_speed.h"
#include "car/water_top.h"
#include "content/content.h"
#include "content/test_ground.h"
#include "controls/gyro_manage.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class TripcarLayerTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    Engine::BuildScope scope;
    BuildFlatGround({0, 0, 0}, 200);
    car = Resources::Instantiate("car/Car1", {0, 0.8f, 0});
    car->setName("Player");
    BuildTripcarLayer();
  }
  // A water volume whose surface is `top` over the ground, switched on once
  // the car has settled, with a pause zone over the car when asked.
  WaterTop* Water(float top, bool zone) {
    GameObject* water = GameObject::Create("Water");
    water->SetActive(false);
    water->transform().setPosition({0, top - 5, 0});
    auto* volume = water->AddComponent<BoxCollider>();
    volume->setSize({40, 10, 40});
    volume->setIsTrigger(true);
    if (zone) {
      GameObject* tunnel = GameObject::Create("Tunnel");
      auto* box = tunnel->AddComponent<BoxCollider>();
      box->setSize({10, 10, 10});
      box->setIsTrigger(true);
      tunnel->AddComponent<WaterExcept>();
      tunnel->transform().SetParent(&water->transform(), false);
    }
    return water->AddComponent<WaterTop>();
  }
  GameObject* car = nullptr;
};

TEST_F(TripcarLayerTest, TheDrivingSceneCarriesTheReadoutsAndTheCarsEffects) {
  RunFrames(2);
  EXPECT_NE(FindObjectOfType<ToolBoard>(), nullptr);
  EXPECT_NE(FindObjectOfType<ToolSpeed>(), nullptr);
  ASSERT_TRUE(Config::guiskin);
  for (const char* style : {"GameLabelSpeed", "GameLabelDist", "MissionsBT"})
    EXPECT_NE(Config::guiskin->FindStyle(style), nullptr) << style;
  auto* ombre = car->GetComponent<Ombre>();
  ASSERT_NE(ombre, nullptr);
  EXPECT_TRUE(ombre->ombrePlane && ombre->waterSlipL && ombre->waterSlipR && ombre->audioWater);
  // The shadow sees the ground the car stands on.
  EXPECT_LT(ombre->distance, 2);
  EXPECT_NE(car->GetComponent<FlipHelper>(), nullptr);
  auto* manage = car->GetComponent<GyroManage>();
  ASSERT_NE(manage, nullptr);
  ASSERT_NE(manage->gyro1.get(), nullptr);
  ASSERT_NE(manage->audioSiren.get(), nullptr);
  EXPECT_FALSE(manage->gyro1->isActive);
  EXPECT_EQ(manage->audioSiren->a.size(), 1u);
}

TEST_F(TripcarLayerTest, WheelsInShallowWaterSprayOnBothSidesWithTheirSound) {
  RunFrames(60);
  Config::Step = Config::stepInGame;
  WaterTop* water = Water(0.8f, false);
  Audio::TakeStartedSounds();
  water->gameObject().SetActive(true);
  RunFrames(30);
  auto* ombre = car->GetComponent<Ombre>();
  EXPECT_TRUE(ombre->activeWaterSlipL && ombre->activeWaterSlipR);
  EXPECT_TRUE(ombre->waterSlipL->emitting && ombre->waterSlipR->emitting);
  EXPECT_TRUE(ombre->audioWater->isPlaying());
  const std::vector<std::string> started = Audio::TakeStartedSounds();
  EXPECT_EQ(std::count(started.begin(), started.end(), "Sounds/Water"), 1);
  EXPECT_EQ(Config::failedExplication, "");
  // Lifted out: both sprays stop.
  car->transform().setPosition({60, 0.8f, 0});
  RunFrames(10);
  EXPECT_FALSE(ombre->activeWaterSlipL || ombre->activeWaterSlipR);
  EXPECT_FALSE(ombre->audioWater->isPlaying());
}

TEST_F(TripcarLayerTest, APauseZoneKeepsTheCarDryAndInTheRun) {
  RunFrames(60);
  Config::Step = Config::stepInGame;
  WaterTop* water = Water(3.0f, true);
  water->gameObject().SetActive(true);
  RunFrames(30);
  auto* ombre = car->GetComponent<Ombre>();
  EXPECT_FALSE(ombre->activeWaterSlipL || ombre->activeWaterSlipR);
  EXPECT_EQ(Config::failedExplication, "");
  EXPECT_EQ(Config::Step, Config::stepInGame);
}

}  // namespace
}  // namespace vantrel
