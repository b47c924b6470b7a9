// Level selection, unlocking, the loading bars and steps, the game scene's
// component and the promotional reward panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "car/car_physics.h"
#include "content/content.h"
#include "frontend/fd_panels.h"
#include "frontend/fd_scenes.h"
#include "frontend/game_panel.h"
#include "frontend/game_scene.h"
#include "frontend/level_panel.h"
#include "frontend/load_panel.h"
#include "frontend/main_panel.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "frontend/unlock_panel.h"
#include "missions/loading_mission_gui.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/one_mission.h"
#include "state/start_up.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// A panel none of the loading steps knows by name, as a settings or
// message panel of the service layer would be.
class ServiceProbePanel : public BasePanel {
 public:
  // The same name goes to MakePanel, identifies the live panel, and with "UI/" in front is the
  // path its prefab is registered under.
  static constexpr const char* kTypeName = "ServiceProbePanel";
  const char* typeName() const override { return kTypeName; }
};

// Prefab factory: MakePanel supplies the root and the form, and the component must be given the
// form because the base panel animates and insets that transform.
GameObject* MakeServiceProbePanel() {
  ui::PanelParts parts = ui::MakePanel(ServiceProbePanel::kTypeName);
  auto* panel = parts.root->AddComponent<ServiceProbePanel>();
  panel->formTransForm = parts.form->GetComponent<RectTransform>();
  return parts.root;
}

// These tests show panels, press buttons or call their operations, run frames, and then check the
// widgets, BrawnManager, the active scene and the messages recorded by the ad service. Taking that
// record empties it, so tests take it once beforehand to drop earlier traffic. Waiting is counted
// in frames of 1/60 s: a slide-out lasts 0.5 s, or 30 frames, and RunFrames(40) is the usual wait
// for a panel to be gone.
class LoadingPanelsTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    // Another test of the same program may have replaced a scene with a
    // stand-in; the loading steps need the real ones.
    RegisterScenes();
    Resources::RegisterPrefab("UI/ServiceProbePanel", MakeServiceProbePanel);
    // With true a requested video counts as watched; tests of a video closed early switch it to
    // false.
    ads().SetScriptPolicy(true);
  }
  AdService& ads() { return engine.service<AdService>(); }
  // The messages of the ad service since the last call, by name only.
  std::vector<std::string> Messages() {
    // Emptying the record is a side effect that callers use: a bare Messages() call just discards
    // what came before.
    std::vector<std::string> names;
    for (const auto& entry : ads().TakeRecorded()) names.push_back(entry.at(0).get<std::string>());
    return names;
  }
  static bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }
  // A save past its first run with `levels` unlocked.
  void Seed(int levels) {
    // Without the first-run mark the home panel would treat the save as new and write its own
    // starting values over these.
    PlayerPrefs::SetInt("FirstPoliceCarValue_Drevalon", 1);
    PlayerPrefs::SetInt("PoliceCarBrawns", 10);
    BrawnManager::instance().SetLevels(levels);
  }
  LevelPanel* OpenLevels() {
    LevelPanel* panel = UIManager::instance().ShowPanel<LevelPanel>();
    // Init runs on a panel's first frame, so the buttons are read only after one has passed.
    RunFrames(1);
    return panel;
  }
  static int ShownPage(const LevelPanel& panel) {
    // Returns the index of the single active page, -1 when none is active and -2 when several are,
    // so both wrong states fail a comparison with a real page index.
    int shown = -1;
    for (size_t i = 0; i < panel.pages.size(); ++i) {
      if (!panel.pages[i]->activeSelf()) continue;
      if (shown >= 0) return -2;  // more than one
      shown = static_cast<int>(i);
    }
    return shown;
  }
  // Level buttons open (interactable with the lock mark hidden), and the
  // consistency of each button's state with its mark.
  static int OpenCount(const LevelPanel& panel) {
    int open = 0;
    for (const Ref<Button>& b : panel.levelButtons) {
      GameObject* mark = LevelPanel::LockMark(b.get());
      // A missing mark is reported as a failure, yet the loop goes on and still counts the
      // remaining buttons.
      EXPECT_NE(mark, nullptr);
      if (mark) {
        // The two signs must be opposites: a button that can be pressed under a visible lock, or
        // is dead without one, fails here.
        EXPECT_EQ(b->interactable, !mark->activeSelf()) << b->gameObject().name();
      }
      open += b->interactable ? 1 : 0;
    }
    return open;
  }
};

TEST_F(LoadingPanelsTest, AFreshSaveOpensLevelOneAndLocksTheRestWithTheirMarks) {
  // The home screen's first run seeds the save.
  UIManager::instance().ShowPanel<MainPanel>();
  // Init of the home panel writes the one unlocked level, so this frame has to pass before the
  // level panel opens.
  RunFrames(1);
  LevelPanel* panel = OpenLevels();
  ASSERT_EQ(panel->levelButtons.size(), 24u);
  ASSERT_EQ(panel->pages.size(), 3u);
  EXPECT_EQ(OpenCount(*panel), 1);
  EXPECT_TRUE(panel->levelButtons[0]->interactable);
  EXPECT_FALSE(LevelPanel::LockMark(panel->levelButtons[0].get())->activeSelf());
  EXPECT_TRUE(LevelPanel::LockMark(panel->levelButtons[1].get())->activeSelf());
  EXPECT_EQ(panel->pageIndex, 0);
  EXPECT_EQ(ShownPage(*panel), 0);
  // Each page holds eight buttons in level order.
  EXPECT_TRUE(panel->levelButtons[8]->transform().IsChildOf(panel->pages[1]->transform()));
  // Names count from 1 and the vector from 0, so index 23 is level 24.
  EXPECT_EQ(panel->levelButtons[23]->gameObject().name(), "level24");
}

TEST_F(LoadingPanelsTest, TheOpenLevelsFollowTheUnlockedCountUpToTheButtonsThereAre) {
  // The rows cover none open, a count crossing onto the second page (9), exactly all 24, and a
  // stored 31 that must stop at the 24 buttons.
  const struct {
    int levels;
    int open;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {24, 24}, {31, 24}};
  for (const auto& c : cases) {
    Seed(c.levels);
    LevelPanel* panel = OpenLevels();
    EXPECT_EQ(OpenCount(*panel), c.open) << c.levels;
    UIManager::instance().HidePanel<LevelPanel>();
    // The old panel has to be gone before the next round; showing it again during its slide-out
    // would reuse it instead of building one for the new count.
    RunFrames(40);
    ASSERT_EQ(UIManager::instance().LivePanel("LevelPanel"), nullptr);
  }
}

TEST_F(LoadingPanelsTest, PagesWrapAroundBothWaysAndEachTurnAsksTheCommonPlacement) {
  Seed(1);
  LevelPanel* panel = OpenLevels();
  // Drops whatever opening the panel sent, since each turn below must account for exactly one
  // message.
  Messages();
  // Starting on page 0, a step back wraps to 2 and two more return to 0; then forward through 1
  // and 2, wrapping to 0.
  const struct {
    bool next;
    int page;
  } steps[] = {{false, 2}, {false, 1}, {false, 0}, {true, 1}, {true, 2}, {true, 0}};
  for (const auto& s : steps) {
    if (s.next) {
      panel->PageNext();
    } else {
      panel->PagePrev();
    }
    EXPECT_EQ(panel->pageIndex, s.page);
    EXPECT_EQ(ShownPage(*panel), s.page);
    auto recorded = ads().TakeRecorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].at(0), "ADShowNative");
    EXPECT_EQ(recorded[0].at(1), "101");
  }
  // The arrows of the resource reach the same operations.
  Button* prev = ui::FindDescendant(panel->gameObject(), "prevBtn")->GetComponent<Button>();
  // The table ended on page 0, so one press of the real arrow must wrap to page 2.
  prev->onClick.Invoke();
  EXPECT_EQ(panel->pageIndex, 2);
}

TEST_F(LoadingPanelsTest, AWatchedVideoUnlocksOneMoreLevelAndRefreshesTheLivePanel) {
  Seed(1);
  LevelPanel* levels = OpenLevels();
  // Pressing the button of the resource, rather than calling the operation, also checks that it is
  // wired to open the unlock panel.
  ui::FindDescendant(levels->gameObject(), "unlockBtn")->GetComponent<Button>()->onClick.Invoke();
  UnlockPanel* unlock = UIManager::instance().GetPanel<UnlockPanel>();
  ASSERT_NE(unlock, nullptr);
  RunFrames(1);
  Messages();
  // Two presses before the answer still ask for one video.
  unlock->unLockBtn->onClick.Invoke();
  unlock->unLockBtn->onClick.Invoke();
  const auto asked = Messages();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "ADShowVideo"), 1);
  // The video's answer arrives in a later frame, not inside the click, which leaves room for the
  // second press above.
  RunFrames(2);
  EXPECT_EQ(BrawnManager::instance().Levels(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("PoliceCarLevels"), 2);
  // The level panel was never reopened, so level 2 can only show as open if the unlock refreshed
  // the live buttons.
  EXPECT_EQ(OpenCount(*levels), 2);
  ASSERT_FALSE(ads().alerts().empty());
  EXPECT_EQ(ads().alerts().back(), "Congratulations on successfully unlocking the next level!");
  RunFrames(40);
  EXPECT_EQ(UIManager::instance().LivePanel("UnlockPanel"), nullptr);
  EXPECT_NE(UIManager::instance().LivePanel("LevelPanel"), nullptr);
}

TEST_F(LoadingPanelsTest, AVideoClosedEarlyUnlocksNothingAndSaysSo) {
  Seed(3);
  ads().SetScriptPolicy(false);
  UnlockPanel* unlock = UIManager::instance().ShowPanel<UnlockPanel>();
  RunFrames(1);
  unlock->UnLockLevel();
  RunFrames(2);
  EXPECT_EQ(BrawnManager::instance().Levels(), 3);
  ASSERT_FALSE(ads().alerts().empty());
  EXPECT_EQ(ads().alerts().back(), "Unlock level failed!");
  EXPECT_NE(UIManager::instance().LivePanel("UnlockPanel"), nullptr);
  // The panel can be tried again after a refusal.
  ads().SetScriptPolicy(true);
  unlock->UnLockLevel();
  // The refused attempt must have released its pending request, otherwise this second call would
  // be ignored and the count would stay at 3.
  RunFrames(2);
  EXPECT_EQ(BrawnManager::instance().Levels(), 4);
}

TEST_F(LoadingPanelsTest, WithEveryLevelOpenUnlockingAsksNoVideoAndReportsNothing) {
  // 24 is the last level there is and 30 a stored count beyond it; both must be left as they are.
  for (int levels : {24, 30}) {
    Seed(levels);
    UnlockPanel* unlock = UIManager::instance().ShowPanel<UnlockPanel>();
    RunFrames(1);
    Messages();
    // Alerts pile up across rounds, so the check compares sizes instead of expecting an empty
    // list.
    const size_t alerts = ads().alerts().size();
    unlock->UnLockLevel();
    RunFrames(3);
    EXPECT_FALSE(Has(Messages(), "ADShowVideo")) << levels;
    EXPECT_EQ(ads().alerts().size(), alerts) << levels;
    EXPECT_EQ(BrawnManager::instance().Levels(), levels);
  }
}

TEST_F(LoadingPanelsTest, TenStepsOfOneTenthFillTheBarExactly) {
  float value = 0;
  for (int step = 1; step <= 10; ++step) {
    // Adding 0.1f repeatedly rounds at each step and need not land on 1, yet the ninth result must
    // be below 1 and the tenth exactly equal to it.
    value = NextLoadingValue(value, 0.1f);
    if (step < 10) {
      EXPECT_LT(value, 1.0f) << step;
    }
  }
  EXPECT_EQ(value, 1.0f);
  // 0.95 plus 0.1 would be 1.05, past the end of the bar.
  EXPECT_EQ(NextLoadingValue(0.95f, 0.1f), 1.0f) << "clamped";
  EXPECT_GT(NextLoadingValue(0, 0), 0.0f) << "a bar that cannot grow would never end";
}

TEST_F(LoadingPanelsTest, TheLoadingBarRunsOnRealTimeWhileTheGameIsPaused) {
  Time::setTimeScale(0);
  UIManager::instance().ShowPanel<LoadPanel>();
  LoadPanel* bar = UIManager::instance().GetPanel<LoadPanel>();
  int ran = 0;
  std::vector<float> seen;
  bar->GoMain([&] { ++ran; });
  EXPECT_TRUE(Has(Messages(), "ADShowNative"));
  int frames = 0;
  // The limit of 120 frames, twice the expected run, turns a stuck bar into a failed check instead
  // of an endless loop.
  while (ran == 0 && frames < 120) {
    RunFrames(1);
    ++frames;
    // Records a value only when it changes, so seen ends up with the distinct positions: 0, 0.1
    // and so on up to 1, eleven in all.
    if (seen.empty() || seen.back() != bar->slider->value()) seen.push_back(bar->slider->value());
  }
  EXPECT_EQ(ran, 1);
  // Ten steps of 0.1 s (six frames each), the last one exactly full.
  EXPECT_GE(frames, 58);
  EXPECT_LE(frames, 64);
  EXPECT_EQ(bar->slider->value(), 1.0f);
  EXPECT_EQ(seen.size(), 11u) << "0, then ten steps";
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the bar itself does not touch the time scale";
  auto recorded = ads().TakeRecorded();
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back().at(1), "144") << "the loading-end placement";
  RunFrames(40);
  EXPECT_EQ(UIManager::instance().LivePanel("LoadPanel"), nullptr);
  // Checked again once the bar has gone: sliding out must not run the callback a second time.
  EXPECT_EQ(ran, 1);
}

// One loading scene, the scene it must lead to, and whether it writes the chosen level to the log
// on the way.
struct StepCase {
  const char* scene;
  const char* target;
  bool logsLevel;
};

TEST_F(LoadingPanelsTest, ALoadingStepRestoresTimeClearsEveryPanelAndLoadsItsTarget) {
  const StepCase cases[] = {{"LoadScene", "GameScene", true},
                            {"LoadGarageScene", "GarageScene", false},
                            {"LoadHomeScene", "MainMenu", false}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each round starts from the main menu so that MainPanel is among the panels the step has to
    // clear.
    EXPECT_TRUE(engine.LoadSceneNow("MainMenu"));
    RunFrames(2);
    UIManager& ui = UIManager::instance();
    ui.ShowPanel<ServiceProbePanel>();
    ui.ShowPanel<LevelPanel>();
    RunFrames(1);
    // The chosen level reappears in the log line looked for below, with 7 as its number.
    BrawnManager::instance().tempLevelId = 7;
    // Left paused on purpose by the test: the loading step has to set the scale back to 1 itself.
    Time::setTimeScale(0);
    Debug::TakeCaptured();

    EXPECT_TRUE(engine.LoadSceneNow(c.scene));
    RunFrames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    LoadPanel* bar = dynamic_cast<LoadPanel*>(ui.LivePanel("LoadPanel"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject().activeInHierarchy());
    // With the frame above this makes 36: beyond the 30 of a slide-out but short of the 60 the bar
    // needs, so the loading scene must still be active.
    RunFrames(35);  // past the 0.5 s slide-out
    for (const char* gone : {"MainPanel", "ServiceProbePanel", "LevelPanel"})
      EXPECT_EQ(ui.LivePanel(gone), nullptr) << gone;
    // Comparing pointers shows that the clearing spared the bar itself, not that a new one
    // replaced it.
    EXPECT_EQ(ui.LivePanel("LoadPanel"), bar);
    EXPECT_EQ(SceneManager::activeSceneName(), c.scene);

    int frames = 0;
    // About 24 frames of the bar remain at this point, so 60 is a generous limit.
    while (SceneManager::activeSceneName() == c.scene && frames < 60) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_EQ(SceneManager::activeSceneName(), c.target);
    const auto log = Debug::TakeCaptured();
    EXPECT_EQ(Has(log, "关卡7"), c.logsLevel);
    RunFrames(40);
    EXPECT_EQ(ui.LivePanel("LoadPanel"), nullptr) << "the bar slides away in the new scene";
  }
}

TEST_F(LoadingPanelsTest, TheLevelPanelPopsInWhileTheGameIsPaused) {
  Seed(1);
  // Paused before the panel opens, so the pop-in can only finish if it runs on real time.
  Time::setTimeScale(0);
  LevelPanel* panel = OpenLevels();
  RunFrames(30);
  const Transform& form = panel->formTransForm->transform();
  EXPECT_NEAR(form.localScale().x, 1.0f, 1e-4);
  EXPECT_NEAR(panel->panelCanvasGroup->alpha, 1.0f, 1e-4);
  EXPECT_NEAR(panel->canvasGroup->alpha, 1.0f, 1e-4);
  UIManager::instance().HidePanel<LevelPanel>();
  RunFrames(31);
  EXPECT_EQ(UIManager::instance().LivePanel("LevelPanel"), nullptr);
}

TEST_F(LoadingPanelsTest, ALevelButtonRecordsTheChoiceWithTheClick) {
  Seed(5);
  BrawnManager::instance().SetBrawns(0);  // no stamina: the choice only
  LevelPanel* panel = OpenLevels();
  // Discards sounds started while opening, leaving the click's own as the only one expected.
  Audio::TakeStartedSounds();
  panel->levelButtons[4]->onClick.Invoke();
  EXPECT_EQ(BrawnManager::instance().tempLevelId, 5);
  EXPECT_EQ(Audio::TakeStartedSounds(), std::vector<std::string>{"Sounds/Button"});
  // The script operation takes open levels only, as a press would.
  EXPECT_EQ(OperationRegistry::Call("LevelPanel.GetClickLevelID", {"3"}), "");
  EXPECT_EQ(BrawnManager::instance().tempLevelId, 3);
  // With five levels open, 6 is locked, 0 and 25 lie outside the buttons, and the rest are not
  // whole numbers. "3x" would slip past a parser that stops at the first non-digit. The last valid
  // choice, 3, must survive them all.
  for (const char* bad : {"6", "0", "25", "x", "3x"})
    EXPECT_NE(OperationRegistry::Call("LevelPanel.GetClickLevelID", {bad}), "") << bad;
  EXPECT_EQ(BrawnManager::instance().tempLevelId, 3);
}

TEST_F(LoadingPanelsTest, ATapOnAnOpenLevelPlaysItForOneStaminaPoint) {
  // Before, the tap only recorded the level: the panel stayed and nothing
  // started.
  Seed(5);
  BrawnManager& store = BrawnManager::instance();
  store.tempLevelId = 0;  // driving free, as after leaving a mission
  EXPECT_TRUE(engine.LoadSceneNow("GameScene"));
  RunFrames(5);
  // GameScene is already active here, so the wait below means something only if the step it looks
  // for has not been reached yet.
  ASSERT_NE(Config::Step, Config::stepLoadingMission);
  // Two points, so that a double tap charged twice would leave 0 instead of 1.
  store.SetBrawns(2);
  LevelPanel* panel = OpenLevels();
  panel->levelButtons[3]->onClick.Invoke();
  panel->levelButtons[3]->onClick.Invoke();  // a double tap plays once
  EXPECT_EQ(store.Brawns(), 1);
  EXPECT_EQ(store.tempLevelId, 4);
  // Both conditions are needed: the scene name alone is true from the start. The limit is 240
  // frames, or four seconds, for the loading scene and its bar.
  for (int i = 0; i < 240 && !(SceneManager::activeSceneName() == "GameScene" &&
                               Config::Step == Config::stepLoadingMission);
       ++i)
    RunFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "GameScene");
  EXPECT_EQ(Config::Step, Config::stepLoadingMission);
  ASSERT_NE(Config::currentMISSION, nullptr);
  EXPECT_EQ(Config::currentMISSION->Id, 4);
  // The argument includes inactive objects, so a screen that exists but is hidden is found and
  // then fails at shown().
  LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->shown());
  RunFrames(40);
  EXPECT_EQ(UIManager::instance().LivePanel("LevelPanel"), nullptr);
  EXPECT_EQ(store.Brawns(), 1);

  // With no stamina left the stamina panel opens over the level panel.
  store.SetBrawns(0);
  panel = OpenLevels();
  panel->levelButtons[1]->onClick.Invoke();
  RunFrames(2);
  EXPECT_EQ(store.Brawns(), 0);
  EXPECT_NE(UIManager::instance().LivePanel("BrawnPanel"), nullptr);
  EXPECT_NE(UIManager::instance().LivePanel("LevelPanel"), nullptr);
  EXPECT_EQ(Config::currentMISSION->Id, 4) << "nothing else started";
}

TEST_F(LoadingPanelsTest, TheGameSceneShowsItsPanelAtCreationAndAsksTheOperationAfterASecond) {
  EXPECT_TRUE(engine.LoadSceneNow("GameScene"));
  // No frame has run since the load, so the panel must have been shown during the building of the
  // scene itself.
  auto* panel = dynamic_cast<GamePanel*>(UIManager::instance().LivePanel("GamePanel"));
  ASSERT_NE(panel, nullptr) << "shown while the scene is built";
  auto* scene = FindObjectOfType<GameScene>();
  ASSERT_NE(scene, nullptr);
  // The scene's component is created before the start-up.
  std::vector<std::string> order;
  engine.ForEachLiveComponent([&](Component& c) {
    if (dynamic_cast<GameScene*>(&c)) order.push_back("GameScene");
    if (dynamic_cast<StartUp*>(&c)) order.push_back("StartUp");
  });
  // Comparing the whole list checks the order and also that there is exactly one of each.
  EXPECT_EQ(order, (std::vector<std::string>{"GameScene", "StartUp"}));
  Messages();
  // 55 frames are about 0.92 s, just before the request is due; the ten that follow bring it to
  // about 1.08 s, just after.
  RunFrames(55);
  auto early = ads().TakeRecorded();
  for (const auto& e : early) EXPECT_NE(e.at(0), "onReqOperate");
  RunFrames(10);
  bool asked = false;
  // The operation number identifies the scene: 3 here, while the garage scene sends 2.
  for (const auto& e : ads().TakeRecorded())
    if (e.at(0) == "onReqOperate") asked = e.at(1) == 3;
  EXPECT_TRUE(asked);
  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(scene->myAircraft.get(), player->GetComponent<CarPhysics>());

  panel->missionBtn->onClick.Invoke();
  EXPECT_NE(UIManager::instance().LivePanel("LevelPanel"), nullptr);
}

TEST_F(LoadingPanelsTest, ThePrizeDrawStaysInItsRangesAndGivesBothKinds) {
  // A fixed seed makes the 400 draws repeatable, so the counts at the end can't vary from run to
  // run.
  Random::InitState(7);
  int coinDraws = 0;
  int staminaDraws = 0;
  for (int i = 0; i < 400; ++i) {
    const FDPrize prize = DrawFDPrize();
    if (prize.coins) {
      // The coins flag decides how amount is read: 100 to 300 coins, or 1 to 3 points of stamina.
      ++coinDraws;
      EXPECT_GE(prize.amount, 100);
      EXPECT_LE(prize.amount, 300);
    } else {
      ++staminaDraws;
      EXPECT_GE(prize.amount, 1);
      EXPECT_LE(prize.amount, 3);
    }
  }
  // More than 100 of each in 400 draws shows that both kinds come up regularly, without demanding
  // an even split.
  EXPECT_GT(coinDraws, 100);
  EXPECT_GT(staminaDraws, 100);
}

TEST_F(LoadingPanelsTest, TheLuckyBagPaysOncePerShowingAndRefreshesTheHomeLabels) {
  Seed(1);
  UIManager::instance().ShowPanel<MainPanel>();
  // The component is attached by hand instead of loading its scene; within the next two frames it
  // must show the panel.
  auto* scene = GameObject::Create("FDScene")->AddComponent<FDScene>();
  (void)scene;
  RunFrames(2);
  auto* panel = dynamic_cast<FDPanel*>(UIManager::instance().LivePanel("FDPanel"));
  ASSERT_NE(panel, nullptr);
  auto* home = UIManager::instance().GetPanel<MainPanel>();
  BrawnManager& store = BrawnManager::instance();
  const int coins = store.Coins();
  const int stamina = store.Brawns();
  panel->claimBtn->onClick.Invoke();
  panel->claimBtn->onClick.Invoke();
  // The kind of prize is not known beforehand, so both differences are added up. The two ranges
  // don't overlap, so the sum still tells which kind was paid.
  const int gained = (store.Coins() - coins) + (store.Brawns() - stamina);
  EXPECT_TRUE((gained >= 100 && gained <= 300) || (gained >= 1 && gained <= 3)) << gained;
  EXPECT_TRUE(store.Coins() == coins || store.Brawns() == stamina) << "one kind of prize";
  // The home panel stays open throughout, so its labels must have been redrawn by the claim.
  EXPECT_EQ(home->coins->text, std::to_string(store.Coins()));
  EXPECT_EQ(home->brawns->text, std::to_string(store.Brawns()) + "/10");
  EXPECT_FALSE(panel->prizeText->text.empty());
  // A new showing offers a new prize.
  UIManager::instance().ShowPanel<FDPanel>();
  const int before = store.Coins() + store.Brawns();
  // The same live panel had already paid; showing it again must have made it claimable, or the
  // total would not move.
  panel->Claim();
  EXPECT_GT(store.Coins() + store.Brawns(), before);
}

TEST_F(LoadingPanelsTest, TheLuckyBagRainPaysOnlyForAWatchedVideo) {
  Seed(1);
  GameObject::Create("FDYScene")->AddComponent<FDYScene>();
  RunFrames(2);
  auto* panel = dynamic_cast<FDYPanel*>(UIManager::instance().LivePanel("FDYPanel"));
  ASSERT_NE(panel, nullptr);
  BrawnManager& store = BrawnManager::instance();
  // A prize of either kind raises this sum, so the test need not know which one is drawn.
  const int total = store.Coins() + store.Brawns();
  // Must be set before the click, because the answer to the video depends on it.
  ads().SetScriptPolicy(false);
  Messages();
  panel->claimBtn->onClick.Invoke();
  const auto recorded = ads().TakeRecorded();
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded[0].at(0), "ADShowVideo");
  EXPECT_EQ(recorded[0].at(1), "Lucky bag rain");
  RunFrames(2);
  EXPECT_EQ(store.Coins() + store.Brawns(), total);
  // A refused video leaves the prize unclaimed, which is what lets the second Claim below succeed.
  EXPECT_FALSE(panel->claimed());
  ads().SetScriptPolicy(true);
  panel->Claim();
  RunFrames(2);
  EXPECT_GT(store.Coins() + store.Brawns(), total);
  EXPECT_TRUE(panel->claimed());
}

}  // namespace
}  // namespace vantrel
