// The results dialog of a won mission: the reward into the one coin
// balance at the moment of the win, best stars, achievements, the mission
// list's unlock, its texts and its animation.
#include "missions/win_gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/content.h"
#include "content/panels_missions.h"
#include "frontend/ui_manager.h"
#include "frontend/win_panel.h"
#include "missions/manage_dialog.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/init_missions.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class WinGuiTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    RegisterMissionScreens();
    engine.service<AdService>().SetScriptPolicy(true);
    InitMissions::setAllMissions();
    {
      Engine::BuildScope scope;
      BuildGuiManager();
    }
    dialog = FindObjectOfType<WinGui>(true);
    ASSERT_NE(dialog, nullptr);
  }
  void Seconds(float s) { RunFrames(static_cast<int>(s * 60) + 1); }

  // The end of a won run of catalogue mission `id`, as the track's
  // controller leaves it, and the manager's showing of the win panel.
  void Win(int id, int stars, float score = 0, float percent = 0) {
    Config::currentMISSION = (*Config::AllMissions)[id - 1];
    Config::winNbStar = stars;
    Config::currentScore = score;
    Config::currentScore2 = percent;
    Config::Step = Config::stepWinMission;
    UIManager::instance().ShowPanel<WinPanel>();
  }
  void CloseWin() {
    UIManager::instance().HidePanel<WinPanel>();
    RunFrames(40);  // the slide-out and the removal
  }
  static BrawnManager& store() { return BrawnManager::instance(); }
  static int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  WinGui* dialog = nullptr;
};

TEST_F(WinGuiTest, RewardsFollowTheStarsAndRoundHalvesToEven) {
  struct Case {
    int coin;
    float star2, star3;
    int stars;
    int reward;
  };
  const Case cases[] = {
      {500, 10, 20, 1, 500}, {500, 10, 20, 2, 550},
      {500, 10, 20, 3, 600}, {500, 10, 20, 0, 500},  // a win below one star still pays the base
      {25, 10, 20, 2, 28},                           // 27.5 goes up to the even 28
      {15, 10, 30, 2, 16},                           // 16.5 goes down to the even 16
  };
  for (const Case& c : cases) {
    OneMission m;
    m.coin = c.coin;
    m.star2 = c.star2;
    m.star3 = c.star3;
    EXPECT_EQ(WinGui::Reward(m, c.stars), c.reward) << c.coin << " coins, " << c.stars << " stars";
  }
}

TEST_F(WinGuiTest, TheWinPaysIntoTheOneBalanceAtOnceAndSavesIt) {
  // Free-ride drifts paid into the store; the global copy is stale.
  store().SetCoins(1000);
  Config::COINS = 0;
  Win(1, 2, 1799, 19.9f);
  // No frame has run: the reward is already paid and on disk.
  EXPECT_EQ(store().Coins(), 1550);
  EXPECT_EQ(Config::COINS, 1550);
  EXPECT_EQ(Pref(PrefKeys::kCoins), 1550);
  EXPECT_EQ(Pref(PrefKeys::kPoliceCarCoins), 1550);
  EXPECT_EQ(Pref(PrefKeys::MissionStars(1)), 2);
  EXPECT_EQ(Pref(PrefKeys::kUnlockLevel), 2);
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());

  // Leaving the panel on the next frame changes nothing of it.
  RunFrames(1);
  CloseWin();
  Seconds(4);
  EXPECT_EQ(store().Coins(), 1550);
  EXPECT_FALSE(dialog->showing());
  EXPECT_FALSE(dialog->gameObject().activeSelf());
}

TEST_F(WinGuiTest, OneWinPaysOnceAndPlaysOneJingleHoweverOftenItIsShown) {
  store().SetCoins(100);
  Audio::TakeStartedSounds();
  Win(1, 3);
  UIManager::instance().ShowPanel<WinPanel>();  // the manager again
  ManageDialog::Find()->showWin(true);          // and a dialog asking for it
  dialog->showWin(true);                        // and the dialog itself
  Seconds(3);
  EXPECT_EQ(store().Coins(), 700);
  EXPECT_EQ(Count(Audio::TakeStartedSounds(), "Sounds/Win"), 1);

  // The next win in the same scene, after the first was closed, pays again.
  CloseWin();
  Win(1, 1);
  EXPECT_EQ(store().Coins(), 1200);
}

TEST_F(WinGuiTest, BestStarsRiseAndNeverFall) {
  struct Case {
    int before, won, after;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 2}, Case{2, 3, 3}, Case{3, 3, 3}}) {
    PlayerPrefs::SetInt(PrefKeys::MissionStars(1), c.before);
    Win(1, c.won);
    EXPECT_EQ(Pref(PrefKeys::MissionStars(1)), c.after) << c.before << " then " << c.won;
    CloseWin();
  }
}

TEST_F(WinGuiTest, OneAchievementPerWinInOrder) {
  // 1000 + 3100 crosses both 1500 and 4000: only the first is granted.
  store().SetCoins(1000);
  OneMission rich = *(*Config::AllMissions)[0];
  rich.coin = 3100;
  rich.star2 = 0;
  Config::currentMISSION = std::make_shared<OneMission>(rich);
  Config::winNbStar = 1;
  Config::Step = Config::stepWinMission;
  UIManager::instance().ShowPanel<WinPanel>();
  EXPECT_EQ(Pref("achiev1"), 1);
  EXPECT_EQ(Pref("achiev2"), 0);
  EXPECT_TRUE(dialog->HaveToShowAchievement);
  CloseWin();

  // The next win that ends at 4000 or more grants the second.
  Win(1, 1);
  EXPECT_GE(store().Coins(), 4000);
  EXPECT_EQ(Pref("achiev2"), 1);
  EXPECT_EQ(Pref("achiev3"), 0);
}

TEST_F(WinGuiTest, WinningUnlocksTheMissionAfterItOnlyOnce) {
  PlayerPrefs::SetInt(PrefKeys::kUnlockLevel, 3);
  Win(5, 1);
  EXPECT_EQ(Pref(PrefKeys::kUnlockLevel), 6);
  CloseWin();
  Win(2, 3);
  EXPECT_EQ(Pref(PrefKeys::kUnlockLevel), 6);
}

TEST_F(WinGuiTest, TheDialogReadsTheResultAndPaintsTheRowWon) {
  for (int language : {LanguageManager::English, LanguageManager::Chinese}) {
    LanguageManager::mLanguage = language;
    const std::string prefix =
        language == LanguageManager::Chinese ? ": 漂移点数 > " : ": DriftPoints > ";
    Win(1, 2, 1799.6f, 19.97f);
    EXPECT_EQ(dialog->myScore->text, "1799 (<color=#00ff00ff>+19%</color>)");
    EXPECT_EQ(dialog->goalScore1->text, prefix + "1500");
    EXPECT_EQ(dialog->goalScore2->text, prefix + "1650");
    EXPECT_EQ(dialog->goalScore3->text, prefix + "1800");
    EXPECT_EQ(dialog->coinScore1->text, "+500");
    EXPECT_EQ(dialog->coinScore2->text, "+550");
    EXPECT_EQ(dialog->coinScore3->text, "+600");
    EXPECT_EQ(dialog->goalScore2->color, Color::white());
    EXPECT_EQ(dialog->coinScore2->color, Color::white());
    EXPECT_EQ(dialog->goalScore1->color, dialog->colorGray);
    EXPECT_EQ(dialog->coinScore3->color, dialog->colorGray);
    EXPECT_EQ(dialog->Star1->sprite, dialog->StarOn);
    EXPECT_EQ(dialog->Star2->sprite, dialog->StarOn);
    EXPECT_EQ(dialog->Star3->sprite, dialog->StarOff);
    CloseWin();
  }
}

TEST_F(WinGuiTest, TheCountRunsUpFromTheOneBalanceAndTheStarsPopIn) {
  store().SetCoins(9500);
  Config::COINS = 0;
  Win(1, 3);
  // Shown at once with the balance before the reward, the stars not yet.
  EXPECT_EQ(dialog->totalCoins->text, "9 500");
  EXPECT_EQ(dialog->Star1->transform().localScale(), Vector3::zero());

  Seconds(WinGui::kShowStarsDelay + 0.5f);
  EXPECT_EQ(dialog->StepDraw, 1);
  const float half = dialog->Star2->transform().localScale().x;
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.9f);
  EXPECT_EQ(dialog->totalCoins->text, "9 500") << "the coins wait for their turn";

  Seconds(1.0f);  // past the coins' start, stars done
  EXPECT_EQ(dialog->StepDraw, 0);
  EXPECT_EQ(dialog->Star2->transform().localScale(), Vector3::one());
  EXPECT_EQ(dialog->StepDrawCoins, 1);
  const std::string counting = dialog->totalCoins->text;
  EXPECT_NE(counting, "9 500");
  EXPECT_NE(counting, "10 100");

  Seconds(2.0f);
  EXPECT_EQ(dialog->StepDrawCoins, 0);
  EXPECT_EQ(dialog->totalCoins->text, "10 100");
  EXPECT_EQ(store().Coins(), 10100);
}

TEST_F(WinGuiTest, TheDialogMakesWayForAPanelOpenedOverTheWinPanel) {
  Win(1, 1);
  RunFrames(1);
  auto* group = dialog->GetComponent<CanvasGroup>();
  EXPECT_EQ(group->alpha, 1.0f);
  // The stamina offer of "next" comes over the win panel.
  UIManager::instance().ShowPanel("BrawnPanel");
  RunFrames(1);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
  UIManager::instance().HidePanel("BrawnPanel");
  RunFrames(40);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->blocksRaycasts);
}

}  // namespace
}  // namespace vantrel
