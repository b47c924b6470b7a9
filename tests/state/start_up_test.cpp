// Start-up: screen classification and layout, the once-per-process
// initialisation, the handling preset, the click sound and the car.
#include "state/start_up.h"

#include <gtest/gtest.h>

#include "content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/vehicle_rules.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// One screen in pixels and dpi, with the Config values expected for it. The two ratios are equal
// in each row, so the layout scales evenly: 1280 x 800 on an 800-wide canvas gives 1.6, and 800 /
// 1.6 gives a height of 500.
struct ScreenCase {
  int width, height;
  float dpi;
  float widthRatio, heightRatio, fictifWidth, fictifHeight;
  bool tablet, miniTablet, mini;
};

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenLayoutTest, ClassifiesAndLaysOut) {
  const ScreenCase& c = GetParam();
  StartUp::ApplyScreenLayout(c.width, c.height, c.dpi);
  EXPECT_FLOAT_EQ(Config::WidthRatio, c.widthRatio);
  EXPECT_FLOAT_EQ(Config::HeightRatio, c.heightRatio);
  EXPECT_FLOAT_EQ(Config::FictifWidth, c.fictifWidth);
  EXPECT_FLOAT_EQ(Config::FictifHeight, c.fictifHeight);
  EXPECT_EQ(Config::Tablette, c.tablet);
  EXPECT_EQ(Config::MiniTablette, c.miniTablet);
  EXPECT_EQ(Config::Mini, c.mini);
}

// The rows sit on both sides of the limits. With the same height and dpi, 699 px wide is Mini and
// 700 px is not. A dpi of 0 must set none of the three flags. In the widest case the height is
// fixed at 480, so the ratio is 1080 / 480 = 2.25 and the width grows to about 1067.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayoutTest,
    ::testing::Values(
        // Wider than 1.82:1 widens the canvas; 2400 x 1080 gives exactly 2.25.
        ScreenCase{2400, 1080, 400, 2.25f, 2.25f, 480.0f * 2400 / 1080, 480, true, false, false},
        // Portrait reports the same layout as landscape.
        ScreenCase{1080, 2400, 400, 2.25f, 2.25f, 480.0f * 2400 / 1080, 480, true, false, false},
        ScreenCase{1280, 800, 160, 1.6f, 1.6f, 800, 500, true, false, false},
        // 1280 px over 300 dpi is 4.27 inches: a small tablet.
        ScreenCase{1280, 720, 300, 1.6f, 1.6f, 800, 450, false, true, false},
        ScreenCase{1920, 1080, 0, 2.4f, 2.4f, 800, 450, false, false, false},
        ScreenCase{699, 400, 160, 699.0f / 800, 699.0f / 800, 800, 800.0f * 400 / 699, false, false,
                   true},
        ScreenCase{700, 400, 160, 0.875f, 0.875f, 800, 800.0f * 400 / 700, false, false, false}));

class StartUpTest : public EngineFixture {
 protected:
  // EngineFixture defines no SetUp of its own, so there is nothing to chain to.
  void SetUp() override { RegisterContent(); }
  StartUp* Create(bool fromInGame, bool initCar, int force = 0) {
    // The scope stays open while the fields are written and closes on return. The tests check the
    // results without running a frame, so the fields have to be set inside it for the start-up to
    // see them.
    Engine::BuildScope scope;
    auto* s = GameObject::Create("StartUp")->AddComponent<StartUp>();
    s->FromInGame = fromInGame;
    s->initCAR = initCar;
    s->forceModeNormalDrift = force;
    return s;
  }
};

TEST_F(StartUpTest, LoadsSettingsOnceAndCreatesTheCarAtTheSpawnPoint) {
  // The preferences must be stored before Create, because the first start-up reads them and later
  // ones do not read them again.
  PlayerPrefs::SetInt("quality", -1);
  PlayerPrefs::SetInt("muteall", 1);
  PlayerPrefs::SetInt("CurrentPoliceCarID_Drevalon", 2);
  PlayerPrefs::SetInt("PoliceCarCoins", 300);
  PlayerPrefs::SetFloat("smokecolor-g", 0.25f);
  Create(true, true);

  EXPECT_TRUE(Config::isInitailzed);
  EXPECT_EQ(Config::Quality, -1);
  EXPECT_TRUE(Config::muteAll);
  EXPECT_EQ(Config::CAR, 2);
  EXPECT_EQ(Config::COINS, 300);
  // Only the green channel was stored; the channels without a stored value come out as 1.
  EXPECT_EQ(Config::COLORSMOKE, Color(1, 0.25f, 1, 1));
  ASSERT_TRUE(Config::AllMissions);
  EXPECT_EQ(Config::AllMissions->size(), 24u);
  EXPECT_EQ(Debug::TakeCaptured().front(), "加载赛车ID:2||2");

  GameObject* player = GameObject::Find("Player");
  // Asserted, so that a missing car ends the test here instead of being dereferenced on the next
  // line.
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->transform().position(), Vector3(-1257, 41, -1095));
  ASSERT_NE(GameObject::Find("ClicButton"), nullptr);

  // A later start-up reloads nothing and rebuilds nothing, but makes no
  // second click sound either.
  PlayerPrefs::SetInt("quality", 1);
  auto* catalogue = Config::AllMissions.get();
  Create(false, false);
  // The store now holds 1, but the value loaded by the first start-up stays in force.
  EXPECT_EQ(Config::Quality, -1);
  EXPECT_EQ(Config::AllMissions.get(), catalogue);
  int clicks = 0;
  // Counts over the live objects, because finding one by name would not reveal a second. Each
  // comparison adds 0 or 1.
  engine.ForEachLiveObject([&](GameObject& go) { clicks += go.name() == "ClicButton"; });
  EXPECT_EQ(clicks, 1);
}

TEST_F(StartUpTest, DriftPresetOnceForcedStaysForLaterScenes) {
  // With force 0 the start-up follows Config::MODE_DRIFT, which is still false, so the custom
  // preset is chosen.
  Create(true, false, 0);
  EXPECT_FALSE(Config::MODE_DRIFT);
  EXPECT_EQ(VehicleBehaviour::globalPreset(), GameVehicle::kCustomPreset);
  Create(true, false, 2);
  EXPECT_TRUE(Config::MODE_DRIFT);
  EXPECT_EQ(VehicleBehaviour::globalPreset(), GameVehicle::kDriftPreset);
  // Force 0 does not switch drift off: the flag set by the previous start-up still selects the
  // drift preset.
  Create(true, false, 0);
  EXPECT_EQ(VehicleBehaviour::globalPreset(), GameVehicle::kDriftPreset);
  // A menu start-up leaves the handling alone.
  Config::MODE_DRIFT = false;
  // The flag is cleared by hand first, so that a menu start-up acting on force 2 would show up as
  // true.
  Create(false, false, 2);
  EXPECT_FALSE(Config::MODE_DRIFT);
}

TEST_F(StartUpTest, LowFrameRateGuardIsDisarmedAfterTwoFirings) {
  // The first entry names std::pair so that the list's type can be deduced. One firing still
  // leaves the guard armed, two is the first count that disarms it, and 5 covers counts beyond
  // that.
  for (auto [fired, armed] : {std::pair{0, true}, {1, true}, {2, false}, {5, false}}) {
    PlayerPrefs::SetInt("checklowfps", fired);
    // Later passes of the loop are repeated start-ups in one process, so the guard is worked out
    // each time and is not part of the settings loaded once.
    Create(false, false);
    EXPECT_EQ(Config::checkLowFps, armed) << fired << " firings";
  }
}

TEST_F(StartUpTest, AStoredCarWithoutAResourceFallsBackToCarOne) {
  // Id 0 has no car resource. The player must still be created, from car 1, and the log must name
  // both resources.
  PlayerPrefs::SetInt("CurrentPoliceCarID_Drevalon", 0);
  Create(true, true);
  ASSERT_NE(GameObject::Find("Player"), nullptr);
  auto log = Debug::TakeCaptured();
  EXPECT_EQ(log.back(), "no car resource \"car/Car0\"; using car/Car1");
}

}  // namespace
}  // namespace vantrel
