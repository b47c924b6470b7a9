// The in-game panel's fuel and speed, the refill panel and the pause panel.
#include "frontend/game_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "car/car_physics.h"
#include "content/content.h"
#include "frontend/brawn_panel.h"
#include "frontend/game_button.h"
#include "frontend/game_scene.h"
#include "frontend/get_fuel_panel.h"
#include "frontend/pause_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// The game scene's component and a "Player" whose CarPhysics has no body, so
// that a test sets the speed the panel reads.
void BuildProbeScene() {
  GameObject::Create("GameScene")->AddComponent<GameScene>();
  GameObject::Create("Player")->AddComponent<CarPhysics>();
}

class GamePanelTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    // Registered by name, so that Load can bring up this small scene in place of the full game
    // scene.
    SceneRegistry::Register("GamePanelProbe", BuildProbeScene);
    ads().SetScriptPolicy(true);
  }
  // Not part of SetUp, because some tests must first store a fuel level or a stamina value for the
  // panel to find when it loads.
  void Load() {
    EXPECT_TRUE(engine.LoadSceneNow("GamePanelProbe"));
    Frames(1);
    panel = GamePanel::Live();
    ASSERT_NE(panel, nullptr);
    car = GameObject::Find("Player")->GetComponent<CarPhysics>();
  }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  AdService& ads() { return engine.service<AdService>(); }
  // Counts whole lines that match exactly, and empties the log while doing so, so each call covers
  // only what was logged since the one before.
  int LogCount(const std::string& line) {
    const auto log = Debug::TakeCaptured();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }

  GamePanel* panel = nullptr;
  CarPhysics* car = nullptr;
};

struct BurnCase {
  float speed;
  int fps;
  // The share of the tank that is left, where 1 is full.
  float expectedFuel;  // after 10 s
};

class FuelBurnTest : public GamePanelTest, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(FuelBurnTest, FuelBurnsByTheDistanceWhateverTheFrameRate) {
  const BurnCase c = GetParam();
  Load();
  car->Speed = c.speed;
  // Always ten seconds of game time, cut into 300 frames at 30 a second or 1440 at 144. Burning a
  // fixed amount per frame would give a different tank for each rate.
  Frames(10 * c.fps, 1.0f / c.fps);
  EXPECT_NEAR(panel->fuelCL, c.expectedFuel, 2e-4f);
  EXPECT_EQ(panel->heath->text, c.speed == 0 ? "100" : "99");
  // The speed shown is four times the car's and keeps its sign, so -20 reads "-80", while the fuel
  // burns the same in reverse as forwards.
  EXPECT_EQ(panel->speed->text, std::to_string(static_cast<int>(c.speed * 4)));
}

// 20 m/s for 10 s is 200 m: 200 x 3e-5 = 0.006 of the tank, at any rate.
INSTANTIATE_TEST_SUITE_P(Rates, FuelBurnTest,
                         ::testing::Values(BurnCase{20, 30, 0.994f}, BurnCase{20, 60, 0.994f},
                                           BurnCase{20, 144, 0.994f}, BurnCase{-20, 60, 0.994f},
                                           BurnCase{0, 60, 1.0f}));

TEST_F(GamePanelTest, APausedGameBurnsNoFuel) {
  Load();
  car->Speed = 30;
  Time::setTimeScale(0);
  // Two seconds at this speed would burn 30 x 2 x 3e-5 = 0.0018 of the tank if time were running,
  // far more than the comparison below lets pass.
  Frames(120);
  EXPECT_FLOAT_EQ(panel->fuelCL, 1.0f);
  Time::setTimeScale(1);
}

TEST_F(GamePanelTest, AStoredDryTankIsRepairedToFull) {
  // A level below zero can arise in play, since the tank keeps falling when the car drives on
  // after running dry.
  PlayerPrefs::SetFloat("PoliceCarfuel", -0.5f);
  Load();
  EXPECT_FLOAT_EQ(panel->fuelCL, 1.0f);
  // The repair must reach the stored value as well, or the next load would find the dry tank
  // again.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("PoliceCarfuel", 0), 1.0f);
}

TEST_F(GamePanelTest, ADryTankOpensTheRefillOnceAndAVideoFillsIt) {
  Load();
  car->Speed = 30;
  // A single frame at 30 m/s burns 30 / 60 x 3e-5 = 0.000015, more than is left, so the tank runs
  // dry in the first frame.
  panel->fuelCL = 0.00001f;
  Debug::TakeCaptured();
  Frames(2);
  EXPECT_TRUE(panel->noFuel);
  ASSERT_NE(UIManager::instance().LivePanel(GetFuelPanel::kTypeName), nullptr);
  EXPECT_EQ(LogCount("没油了"), 1);
  // Closed and driven on: the tank keeps falling and the panel stays shut.
  UIManager::instance().HidePanel<GetFuelPanel>();
  // noFuel stays set after the panel is closed, and that keeps these 60 dry frames from opening it
  // again.
  Frames(60);
  EXPECT_LT(panel->fuelCL, 0.0f);
  EXPECT_EQ(LogCount("没油了"), 0);

  // A refused video leaves the tank dry and the panel up.
  auto* refill = UIManager::instance().ShowPanel<GetFuelPanel>();
  Frames(30);
  ads().SetScriptPolicy(false);
  refill->GetFuel();
  Frames(240);
  EXPECT_TRUE(panel->noFuel);
  EXPECT_LT(panel->fuelCL, 0.0f);
  EXPECT_NE(UIManager::instance().LivePanel(GetFuelPanel::kTypeName), nullptr);

  ads().SetScriptPolicy(true);
  refill->GetFuel();
  Frames(240);
  EXPECT_FALSE(panel->noFuel);
  // Not quite full, because the car drives on during these four seconds and burns up to 30 x 4 x
  // 3e-5 = 0.0036.
  EXPECT_GT(panel->fuelCL, 0.99f);
  // The stored level is still exactly 1: the refill saves a full tank, and the burning since then
  // has not been written.
  EXPECT_FLOAT_EQ(PlayerPrefs::Store().GetFloat("PoliceCarfuel", 0), 1.0f);

  // The next dry tank opens it again.
  Frames(60);
  // Works only because the refill cleared noFuel; with the flag still set, the tank would run dry
  // unnoticed.
  panel->fuelCL = 0.00001f;
  Frames(2);
  EXPECT_TRUE(panel->noFuel);
  EXPECT_EQ(LogCount("没油了"), 1);
}

TEST_F(GamePanelTest, GivingUpShowsTheLostPanelAndTakesNoStamina) {
  // Set before the scene loads, so that any stamina taken on the way out would show against the 5.
  BrawnManager::instance().SetBrawns(5);
  Load();
  auto* refill = UIManager::instance().ShowPanel<GetFuelPanel>();
  Frames(30);
  refill->noBtn->onClick.Invoke();
  Frames(60);
  EXPECT_EQ(BrawnManager::instance().Brawns(), 5);
  EXPECT_EQ(UIManager::instance().LivePanel(GetFuelPanel::kTypeName), nullptr);
}

TEST_F(GamePanelTest, PauseStopsTimeAndResumeRestoresIt) {
  Load();
  auto* pause = UIManager::instance().ShowPanel<PausePanel>();
  // Read before any frame runs, so showing the panel must itself stop the time.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Frames(30);  // the pop-in runs on real time
  pause->resumeBtn->onClick.Invoke();
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GamePanelTest, RestartWithoutStaminaKeepsTheGamePausedBehindTheStaminaPanel) {
  BrawnManager::instance().SetBrawns(0);
  Load();
  auto* pause = UIManager::instance().ShowPanel<PausePanel>();
  Frames(30);
  pause->restartBtn->onClick.Invoke();
  Frames(1);
  // Time stays stopped because the refused restart leaves the player in the same drive, with the
  // pause still in force.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_NE(UIManager::instance().LivePanel(BrawnPanel::kTypeName), nullptr);
  EXPECT_EQ(SceneManager::activeSceneName(), "GamePanelProbe");
  EXPECT_EQ(BrawnManager::instance().Brawns(), 0);
}

TEST_F(GamePanelTest, RestartSpendsOneStaminaOnce) {
  BrawnManager::instance().SetBrawns(3);
  Load();
  auto* pause = UIManager::instance().ShowPanel<PausePanel>();
  Frames(30);
  pause->restartBtn->onClick.Invoke();
  // No frame has run since the first tap, so the scene is still the old one and the pause panel
  // itself must ignore the second. Otherwise the stamina would be 1 and not 2.
  pause->restartBtn->onClick.Invoke();  // a double tap
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(BrawnManager::instance().Brawns(), 2);
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "LoadScene");
}

TEST_F(GamePanelTest, HomeRestoresTimeBeforeItsLoadingStep) {
  BrawnManager::instance().SetBrawns(2);
  Load();
  auto* pause = UIManager::instance().ShowPanel<PausePanel>();
  Frames(30);
  pause->homeBtn->onClick.Invoke();
  // Checked before the next frame changes the scene. The time scale is global, so a 0 left behind
  // would stop the loading scene too.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "LoadHomeScene");
  // Going home is free, unlike a restart, which takes one stamina.
  EXPECT_EQ(BrawnManager::instance().Brawns(), 2);
}

}  // namespace
// The touch buttons hide for keys and pads but stay pressable, so that the
// touch that shows them again also drives.
TEST_F(GamePanelTest, HiddenHoldButtonsAreSeeThroughAndStillPressable) {
  Load();
  EXPECT_TRUE(panel->holdButtonsShown()) << "shown until a front end says otherwise";
  // The four buttons for steering and driving, gathered so that each check covers them all.
  const std::vector<GameButton*> buttons = {panel->leftBtn.get(), panel->rightBtn.get(),
                                            panel->frontBtn.get(), panel->backBtn.get()};
  for (GameButton* b : buttons) {
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(GroupAlpha(b->gameObject()), 1.0f);
  }
  panel->SetHoldButtonsShown(false);
  EXPECT_FALSE(panel->holdButtonsShown());
  for (GameButton* b : buttons) {
    EXPECT_FLOAT_EQ(GroupAlpha(b->gameObject()), 0.0f) << b->gameObject().name();
    EXPECT_TRUE(b->gameObject().activeInHierarchy()) << "a hidden button still takes a press";
    EXPECT_TRUE(GroupBlocksRaycasts(b->gameObject()));
  }
  // Showing them again must undo the hiding fully, back to an alpha of 1.
  panel->SetHoldButtonsShown(true);
  for (GameButton* b : buttons) EXPECT_FLOAT_EQ(GroupAlpha(b->gameObject()), 1.0f);
}

}  // namespace vantrel
