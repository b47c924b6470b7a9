// The home panel: first run, labels, play, and the stamina refill clock.
#include "frontend/main_panel.h"

#include <gtest/gtest.h>

#include <limits>

#include "content/content.h"
#include "frontend/ui_manager.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"

namespace vantrel {
namespace {

// The fixed present of these tests: stamps are computed backwards from it, and a restarted refill
// clock must carry exactly this time.
const DateTime kNoon = DateTime::FromParts(2026, 5, 4, 12, 0, 0);

// Owns its engine and installs a manual clock, so the time the refill reads is set by the test.
// The usual order is Seed, then Open, then checks on the labels and BrawnManager, because the
// panel works out the refill from the stored stamp when it opens.
class MainPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContent();
    Clock::Use(&clock);
    engine.service<AdService>().SetScriptPolicy(true);
  }
  // The clock in use is a pointer to a member of this fixture, so it has to be taken out before
  // the fixture is destroyed.
  void TearDown() override { Clock::Use(nullptr); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
  }
  MainPanel* Open() {
    MainPanel* panel = UIManager::instance().ShowPanel<MainPanel>();
    Frames(1);
    return panel;
  }
  // A save that has been through its first run, `minutesAgo` since the stamp.
  void Seed(int stamina, double minutesAgo, const std::string& stamp = "") {
    PlayerPrefs::SetInt("FirstPoliceCarValue_Drevalon", 1);
    PlayerPrefs::SetInt("PoliceCarBrawns", stamina);
    PlayerPrefs::SetString("PoliceCarBrawnsTime",
                           stamp.empty() ? kNoon.AddSeconds(-minutesAgo * 60).ToString() : stamp);
    PlayerPrefs::Save();
  }
  // Declared before the engine, so it is destroyed after it and outlives anything the engine still
  // does while shutting down.
  ManualClock clock{kNoon};
  Engine engine;
};

TEST_F(MainPanelTest, AFreshInstallShowsFullStaminaNoClockNoCoinsAndCarOne) {
  MainPanel* panel = Open();
  EXPECT_EQ(panel->brawns->text, "10/10");
  EXPECT_FALSE(panel->brawnsTime->gameObject().activeSelf());
  EXPECT_EQ(panel->coins->text, "0");
  EXPECT_EQ(PlayerPrefs::GetInt("PoliceCarID_DrevalonCar1"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("CurrentPoliceCarNum_Drevalon"), "Car1");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentPoliceCarID_Drevalon"), 1);
  EXPECT_EQ(BrawnManager::instance().Levels(), 1);
  EXPECT_EQ(BrawnManager::instance().GetBrawnsTime(), "2026-05-04T12:00:00");
  // The first run must save what it wrote, not just leave it set in memory.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

// The expected value is the stamina plus one for each full five minutes, stopped at 10: 5 points
// after 5.5 minutes give 6, and 9 after 11 minutes give 10 although two periods passed. The clock
// shows only below 10.
struct RefillCase {
  int stamina;
  double minutesAgo;
  int expected;
  bool clockShown;
};

class RefillTest : public MainPanelTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, TopsUpByWholePeriodsToTheCeiling) {
  const RefillCase& c = GetParam();
  Seed(c.stamina, c.minutesAgo);
  MainPanel* panel = Open();
  EXPECT_EQ(BrawnManager::instance().Brawns(), c.expected);
  EXPECT_EQ(panel->brawns->text, std::to_string(c.expected) + "/10");
  EXPECT_EQ(panel->brawnsTime->gameObject().activeSelf(), c.clockShown);
  // 300 seconds is one period, so the four-minute row is left out. Rows already at or above the
  // ceiling gain nothing, yet their stamp must restart too.
  if (c.minutesAgo * 60 > 300) {
    EXPECT_EQ(BrawnManager::instance().GetBrawnsTime(), "2026-05-04T12:00:00")
        << "the stamp restarts";
  }
}

// In the last row the room up to the ceiling is 10 minus the smallest int32, or 2147483658, which
// is more than an int32 can hold; the two periods must still add exactly 2.
INSTANTIATE_TEST_SUITE_P(
    Stamina, RefillTest,
    ::testing::Values(RefillCase{8, 11, 10, false},  // two periods
                      RefillCase{9, 11, 10, false},  // what fits of two periods
                      RefillCase{0, 60, 10, false},  // twelve periods, ten fit
                      RefillCase{3, 4, 3, true},     // less than a period
                      RefillCase{5, 5.5, 6, true}, RefillCase{10, 30, 10, false},
                      RefillCase{15, 30, 15, false},  // above the ceiling stays
                      // A corrupt store far below zero still refills (the room
                      // once overflowed).
                      RefillCase{std::numeric_limits<int32_t>::min(), 11,
                                 std::numeric_limits<int32_t>::min() + 2, true}));

TEST_F(MainPanelTest, TheClockCountsUpInMinutesAndSeconds) {
  // 4 minutes and 7 seconds, or 247 s; the label shows the seconds without a leading zero.
  Seed(4, 4 + 7.0 / 60);
  MainPanel* panel = Open();
  EXPECT_EQ(panel->brawnsTime->text, "4:7");
  // 247 s plus 60 make 307, just past one period, so a single point is added.
  clock.Advance(60);
  Frames(1);
  EXPECT_EQ(BrawnManager::instance().Brawns(), 5) << "the refill at 5:07";
  Frames(1);
  // The seven seconds beyond the period are not carried over.
  EXPECT_EQ(panel->brawnsTime->text, "0:0") << "the clock restarted from the refill";
}

TEST_F(MainPanelTest, AnUnreadableOrFutureStampRestartsTheClockWithoutARefill) {
  // The first stamp is not in the form the store writes, and the second lies after the fixed noon
  // and so gives a negative elapsed time.
  for (const std::string& stamp :
       {std::string("23/12/2026 10:00:00"), std::string("2027-01-01T00:00:00")}) {
    // The manager is dropped before seeding, so that a new instance meets the new stamp.
    BrawnManager::ResetInstance();
    Seed(5, 0, stamp);
    Open();
    EXPECT_EQ(BrawnManager::instance().Brawns(), 5) << stamp;
    EXPECT_EQ(BrawnManager::instance().GetBrawnsTime(), "2026-05-04T12:00:00") << stamp;
    UIManager::instance().HidePanel<MainPanel>();
    Frames(40);
  }
}

TEST_F(MainPanelTest, PlaySpendsOneStaminaAndAtZeroLoadsNothing) {
  Seed(1, 0);
  MainPanel* panel = Open();
  panel->playBtn->onClick.Invoke();
  EXPECT_EQ(BrawnManager::instance().Brawns(), 0);
  // Registered after the click but before the next frame, when the requested load happens. The
  // empty scene loads nothing further, so its name stays active for the check.
  SceneRegistry::Register("LoadScene", [] {});
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "LoadScene");

  EXPECT_TRUE(engine.LoadSceneNow("MainMenu"));
  Frames(2);
  // Fetched afresh, since the panel from before belonged to the earlier showing.
  MainPanel* home = UIManager::instance().GetPanel<MainPanel>();
  home->playBtn->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(BrawnManager::instance().Brawns(), 0);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
  EXPECT_NE(UIManager::instance().LivePanel("BrawnPanel"), nullptr);
}

}  // namespace
}  // namespace vantrel
