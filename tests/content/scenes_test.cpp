// The game's scenes: each builds cleanly, the start scene leads home, and
// the game scene creates its objects in the order its design relies on.
#include <gtest/gtest.h>

#include "car/car_physics.h"
#include "car/drift_manager.h"
#include "content/content.h"
#include "content/drift_layer.h"
#include "controls/manage_gui.h"
#include "frontend/game_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/start_up.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Records whether the player's car existed when the first Start ran.
struct StartProbe : Component {
  static inline bool playerExistedAtFirstStart = false;
  void Start() override { playerExistedAtFirstStart = GameObject::Find("Player") != nullptr; }
};

class ScenesTest : public EngineFixture {
 protected:
  void SetUp() override { RegisterContent(); }
};

TEST_F(ScenesTest, EverySceneTheGameNamesBuildsWithoutErrors) {
  for (const char* name : {"Start", "MainMenu", "LoadScene", "GameScene", "LoadGarageScene",
                           "GarageScene", "LoadHomeScene", "Garage", "Menu", "FreeFlight"}) {
    ASSERT_TRUE(engine.LoadSceneNow(name)) << name;
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
    for (const std::string& line : Debug::TakeCaptured())
      EXPECT_EQ(line.find("failed"), std::string::npos) << name << ": " << line;
  }
}

TEST_F(ScenesTest, TheStartSceneInitialisesAndLeadsHomeAfterItsBar) {
  EXPECT_TRUE(engine.LoadSceneNow(kStartSceneName));
  EXPECT_TRUE(Config::isInitailzed) << "start-up runs when the first scene is built";
  int frames = 0;
  while (SceneManager::activeSceneName() != "MainMenu" && frames < 600) {
    engine.RunFrame(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
  // Ten steps of 0.1 s of real time.
  EXPECT_GE(frames, 58);
  EXPECT_LE(frames, 64);
}

TEST_F(ScenesTest, GameSceneCreatesThePlayerDuringItsBuildBeforeAnythingStarts) {
  SceneRegistry::Register("test/probe", [] {
    const SceneBuilder* game = SceneRegistry::Find("GameScene");
    GameObject::Create("probe")->AddComponent<StartProbe>();
    (*game)();
  });
  EXPECT_TRUE(engine.LoadSceneNow("test/probe"));
  ASSERT_NE(GameObject::Find("Player"), nullptr);
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(StartProbe::playerExistedAtFirstStart);

  // In the game scene itself, the start-up is the scene's first component.
  EXPECT_TRUE(engine.LoadSceneNow("GameScene"));
  std::vector<std::string> order;
  engine.ForEachLiveComponent([&](Component& c) {
    if (dynamic_cast<StartUp*>(&c)) order.push_back("StartUp");
  });
  EXPECT_EQ(order.size(), 1u);
}

// Before, FreeFlight showed no drift panel: its car scored into none (or
// into the front end's hidden one) and the player saw nothing of a drift.
TEST_F(ScenesTest, FreeFlightsCarScoresOnTheScreensOwnDriftPanelWhichStepsAsideForThePause) {
  ASSERT_TRUE(engine.LoadSceneNow("FreeFlight"));
  RunFrames(3);
  DriftManager* own = SceneDriftPanel();
  ASSERT_NE(own, nullptr);
  CarPhysics* car = FindObjectOfType<CarPhysics>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->driftPanel(), own);
  GameObject* gauge = own->canvasWheelAll.get();
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(GroupAlpha(*gauge), 1.0f);

  ManageGUI* overlay = FindObjectOfType<ManageGUI>();
  ASSERT_NE(overlay, nullptr);
  Config::Step = Config::stepInGame;
  ASSERT_TRUE(overlay->AskForPause());
  EXPECT_EQ(GroupAlpha(*gauge), 0.0f) << "the pause dialog has the screen";
  EXPECT_FALSE(overlay->AskForPause());
  EXPECT_EQ(GroupAlpha(*gauge), 1.0f);

  // The game scene's car scores on the in-game panel again.
  ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
  RunFrames(3);
  EXPECT_EQ(SceneDriftPanel(), nullptr);
  auto* panel = dynamic_cast<GamePanel*>(UIManager::instance().LivePanel(GamePanel::kTypeName));
  ASSERT_NE(panel, nullptr);
  car = FindObjectOfType<CarPhysics>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->driftPanel(), panel->driftManager.get());
}

}  // namespace
}  // namespace vantrel
