// The win and lost panels: level unlocks, the stamina gate of next and
// restart, buttons that act once, the level after a win, the jingles, ad
// placements and the reason of a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/panels_missions.h"
#include "frontend/brawn_panel.h"
#include "frontend/lost_panel.h"
#include "frontend/ui_manager.h"
#include "frontend/win_panel.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/ad_service.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/init_missions.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// A scene of nothing but the mission dialogs, so that no car resets the
// game's step under the panels.
constexpr const char* kBlank = "ResultPanelsBlank";

// Shows the result panels over an empty scene, with the game step, level, stamina and open levels
// set by hand. The panels read these shared values, and the tests then check the stored state, the
// scene being loaded and the recorded sounds and ad messages.
class WinLostPanelTest : public EngineFixture {
 protected:
  // Content and scenes are registered before the blank scene is loaded, and the missions are set
  // up before the first of them is taken as the current one.
  void SetUp() override {
    RegisterContent();
    RegisterScenes();
    RegisterMissionScreens();
    SceneRegistry::Register(kBlank, [] {});
    ads().SetScriptPolicy(true);
    InitMissions::setAllMissions();
    EXPECT_TRUE(engine.LoadSceneNow(kBlank));
    {
      // The scope is open only while the dialogs are being built and closes with these braces,
      // before any frame runs.
      Engine::BuildScope scope;
      BuildGuiManager();
    }
    // AllMissions is a pointer, usable here because setAllMissions has run above.
    Config::currentMISSION = (*Config::AllMissions)[0];
    Config::winNbStar = 1;
  }
  AdService& ads() { return engine.service<AdService>(); }
  static BrawnManager& store() { return BrawnManager::instance(); }
  static UIManager& panels() { return UIManager::instance(); }

  WinPanel* ShowWin() {
    // The step is set before the panel is shown, because a result panel closes itself once the
    // game moves on to a step of play.
    Config::Step = Config::stepWinMission;
    WinPanel* panel = panels().ShowPanel<WinPanel>();
    RunFrames(1);
    return panel;
  }
  LostPanel* ShowLost() {
    Config::Step = Config::stepFinFailed;
    LostPanel* panel = panels().ShowPanel<LostPanel>();
    RunFrames(1);
    return panel;
  }
  // The scene a button's load leads to, after the frame that carries it out.
  std::string SceneAfterFrame() {
    // A button only requests a load; the scene changes during the next frame.
    RunFrames(1);
    return engine.activeSceneName();
  }
  static bool Live(const char* panel) { return panels().LivePanel(panel) != nullptr; }
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
};

// Winning moves the highest open level up by one at most. Level 3 of 3 gives 4 and replaying level
// 2 leaves 3, while level 5 with 3 open gives 4, not 6.
TEST_F(WinLostPanelTest, WinningTheHighestOpenLevelOpensTheNext) {
  struct Case {
    int level, open, after;
  };
  for (const Case& c : {Case{3, 3, 4}, Case{2, 3, 3}, Case{5, 3, 4}}) {
    store().SetLevels(c.open);
    store().tempLevelId = c.level;
    ShowWin();
    EXPECT_EQ(store().Levels(), c.after) << "level " << c.level << " of " << c.open;
    panels().HidePanel<WinPanel>();
    RunFrames(40);
  }
}

TEST_F(WinLostPanelTest, WithoutStaminaARunOpensTheStaminaOfferAndSpendsNothing) {
  struct Case {
    // The name also picks the panel: a name beginning with "win" shows the win panel, any other
    // the lost one.
    const char* name;
    std::function<void()> press;
  };
  // Each press looks its panel up when it is called, since the panels are shown anew for every
  // case.
  const Case cases[] = {
      {"win next", [] { panels().GetPanel<WinPanel>()->nextBtn->onClick.Invoke(); }},
      {"win restart", [] { panels().GetPanel<WinPanel>()->restartBtn->onClick.Invoke(); }},
      {"lost restart", [] { panels().GetPanel<LostPanel>()->restartBtn->onClick.Invoke(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended in the loading scene, so each one returns to the blank scene and
    // lets old panels slide out.
    EXPECT_TRUE(engine.LoadSceneNow(kBlank));
    panels().HideAllPanels();
    RunFrames(40);
    {
      Engine::BuildScope scope;
      // Built again for the scene just loaded, as SetUp does after its own load.
      BuildGuiManager();
    }
    store().SetBrawns(0);
    store().tempLevelId = 1;
    if (std::string(c.name).rfind("win", 0) == 0)
      ShowWin();
    else
      ShowLost();
    c.press();
    // At zero stamina the press must not request a load, so the scene is still the blank one after
    // a frame.
    EXPECT_EQ(SceneAfterFrame(), kBlank);
    EXPECT_TRUE(Live(BrawnPanel::kTypeName));
    EXPECT_EQ(store().Brawns(), 0);

    // After a refill the same button spends one point, once, however often
    // it is tapped.
    store().SetBrawns(10);
    panels().HidePanel<BrawnPanel>();
    // Two presses before any frame runs: only the first may spend, so 10 becomes 9 and not 8.
    c.press();
    c.press();
    EXPECT_EQ(store().Brawns(), 9);
    EXPECT_EQ(SceneAfterFrame(), "LoadScene");
  }
}

TEST_F(WinLostPanelTest, NextPlaysTheFollowingLevelAndWrapsOnlyAfterTheLast) {
  struct Case {
    int level, open, next;
  };
  // The next level follows the one just played, not the highest open: 10 with 12 open leads to 11.
  // After 24 it wraps to 1, even though 25 is stored as open.
  for (const Case& c : {Case{4, 5, 5}, Case{10, 12, 11}, Case{23, 24, 24}, Case{24, 25, 1}}) {
    EXPECT_TRUE(engine.LoadSceneNow(kBlank));
    panels().HideAllPanels();
    RunFrames(40);
    store().SetBrawns(5);
    store().SetLevels(c.open);
    store().tempLevelId = c.level;
    WinPanel* panel = ShowWin();
    panel->Next();
    // Read without running a frame, so Next must choose the level at once.
    EXPECT_EQ(store().tempLevelId, c.next) << "after level " << c.level;
  }
}

TEST_F(WinLostPanelTest, HomeLeavesOnceAndPutsTimeBackToNormal) {
  for (bool won : {true, false}) {
    EXPECT_TRUE(engine.LoadSceneNow(kBlank));
    panels().HideAllPanels();
    RunFrames(40);
    store().SetBrawns(3);
    if (won) {
      ShowWin()->homeBtn->onClick.Invoke();
    } else {
      ShowLost()->homeBtn->onClick.Invoke();
    }
    // Zero serves as a marker: leaving sets the time scale back to normal, so a second GoHome that
    // acted would overwrite it.
    Time::setTimeScale(0);
    if (won) {
      panels().GetPanel<WinPanel>()->GoHome();
    } else {
      panels().GetPanel<LostPanel>()->GoHome();
    }
    EXPECT_EQ(Time::timeScale(), 0.0f) << "a second home does nothing";
    EXPECT_EQ(SceneAfterFrame(), "LoadHomeScene");
    EXPECT_EQ(store().Brawns(), 3) << "home costs no stamina";
  }
}

TEST_F(WinLostPanelTest, EachPanelAnnouncesItsResultOncePerShowing) {
  // Sounds and messages left over from the setup are dropped, so the counts below belong to the
  // showings alone.
  Audio::TakeStartedSounds();
  ads().TakeRecorded();
  ShowWin();
  panels().ShowPanel<WinPanel>();  // shown again during the same win
  RunFrames(1);
  std::vector<std::string> sounds = Audio::TakeStartedSounds();
  EXPECT_EQ(Count(sounds, "Sounds/Win"), 1);
  int winAds = 0;
  // Matches on placement, length and the final flag, so a message that hides the same placement is
  // not counted as an ad shown.
  for (const auto& m : ads().TakeRecorded())
    if (m.at(0) == "ADShowNative" && m.at(1) == "103" && m.size() == 3 && m.at(2) == true) ++winAds;
  EXPECT_EQ(winAds, 1);
  panels().HidePanel<WinPanel>();
  RunFrames(40);

  // The reason is set before the panel is shown, which copies it to its label with the colour tags
  // kept.
  Config::failedExplication = "Not enought Drift Points : <color=orange>120</color>";
  LostPanel* lost = ShowLost();
  panels().ShowPanel<LostPanel>();
  RunFrames(1);
  sounds = Audio::TakeStartedSounds();
  EXPECT_EQ(Count(sounds, "Sounds/Lost"), 1);
  int lostAds = 0, operations = 0;
  // Both kinds are counted in one pass because taking the messages empties the log.
  for (const auto& m : ads().TakeRecorded()) {
    if (m.at(0) == "ADShowNative" && m.at(1) == "104") ++lostAds;
    if (m.at(0) == "onReqOperate" && m.at(1) == 4) ++operations;
  }
  EXPECT_EQ(lostAds, 1);
  EXPECT_EQ(operations, 1);
  EXPECT_EQ(lost->textFailedExplication->text, Config::failedExplication);
  EXPECT_TRUE(lost->textFailedExplication->gameObject().activeSelf());

  // The reason goes with the panel: the next loss without one shows none.
  panels().HidePanel<LostPanel>();
  // The reason is cleared as part of hiding, so the frames must run before it is read.
  RunFrames(40);
  EXPECT_EQ(Config::failedExplication, "");
  lost = ShowLost();
  EXPECT_FALSE(lost->textFailedExplication->gameObject().activeSelf());
}

TEST_F(WinLostPanelTest, AResultScreenClosesWhenTheGameGoesOnWithoutIt) {
  struct Case {
    bool won;
    int nextStep;
    bool closes;
  };
  // Steps of a new run close the panel left behind, whereas a pause keeps it up.
  for (const Case& c :
       {Case{true, Config::stepInGameButNotReady, true},
        Case{false, Config::stepLoadingMission, true}, Case{false, Config::stepPause, false}}) {
    if (c.won)
      ShowWin();
    else
      ShowLost();
    Config::Step = c.nextStep;
    RunFrames(40);
    EXPECT_EQ(Live(c.won ? WinPanel::kTypeName : LostPanel::kTypeName), !c.closes)
        << "step " << c.nextStep;
    // Clears the panel that the pause case leaves open, so that no case starts with one from the
    // case before.
    panels().HideAllPanels();
    RunFrames(40);
  }
}

}  // namespace
}  // namespace vantrel
