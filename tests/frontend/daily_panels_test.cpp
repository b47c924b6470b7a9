// The daily sign-in, the lucky wheel and the nine-box draw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "frontend/gird_panel.h"
#include "frontend/sign_panel.h"
#include "frontend/turn_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/game_state_reset.h"
#include "state/pref_keys.h"

namespace vantrel {
namespace {

// Half past nine leaves room on both sides of the date: ten hours more is 19:30 on the same day,
// and six hours after that is 01:30 on the next.
const DateTime kMorning = DateTime::FromParts(2026, 5, 4, 9, 30, 0);

// Runs the panels inside a real Engine, but with the date, the random seed and the outcome of
// rewarded videos set by the test, so that a test can pick its day and repeat its draws.
class DailyPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContent();
    Clock::Use(&clock);
    ads().SetScriptPolicy(true);
    Random::InitState(7);
  }
  // A fresh save on the test's clock (tables run several saves in a row).
  void Reset() {
    // The test's clock is installed again after the reset, so the next save starts on it whatever
    // the reset leaves behind.
    ResetGameState();
    Clock::Use(&clock);
  }
  void TearDown() override {
    // The clock is a member of this fixture and dies with it, so its address must not stay
    // installed. The time scale is process-wide too: a test that stops time and then leaves early
    // through an ASSERT would hand a frozen game to the next one.
    Clock::Use(nullptr);
    Time::setTimeScale(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
  }
  AdService& ads() { return engine.service<AdService>(); }
  static BrawnManager& store() { return BrawnManager::instance(); }
  // A missing key reads as -99, which no test expects as a stored value, so "never written" cannot
  // pass for 0.
  static int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, -99); }

  template <class T>
  T* Open() {
    T* panel = UIManager::instance().ShowPanel<T>();
    // The panel gets one frame to set itself up. The messages recorded until then are dropped, so
    // a later Videos call counts only what the test itself caused.
    Frames(1);
    ads().TakeRecorded();
    return panel;
  }
  template <class T>
  void Close() {
    UIManager::instance().HidePanel<T>();
    // 40 frames are two thirds of a second, within which the hide has to finish. The ASSERT leaves
    // only this helper: the calling test runs on after a failure.
    Frames(40);
    ASSERT_EQ(UIManager::instance().LivePanel(T::kTypeName), nullptr);
  }
  // The rewarded videos asked for since the last call, by reason.
  int Videos(const std::string& reason) {
    // Taking the record empties it whatever the reason asked for, so messages with other reasons
    // are lost as well. Some tests call this only to clear the record before a count.
    int n = 0;
    for (const auto& message : ads().TakeRecorded())
      if (message.at(0) == "ADShowVideo" && message.at(1) == reason) ++n;
    return n;
  }
  // Alerts are read without being removed, so an old alert still answers here. To show that
  // nothing new was said, compare AlertCount before and after.
  std::string LastAlert() { return ads().alerts().empty() ? "" : ads().alerts().back(); }
  size_t AlertCount() { return ads().alerts().size(); }
  // Whether a panel of that name was asked to show since the last call:
  // it is live, or its resource was looked for in vain.
  bool ShowRequested(const std::string& panel) {
    // Only the log half is limited to lines since the last take; a panel still live from earlier
    // counts as asked for. Reading the log also empties it for whoever looks next.
    bool asked = UIManager::instance().LivePanel(panel) != nullptr;
    for (const std::string& line : Debug::TakeCaptured())
      if (line.find("UI/" + panel) != std::string::npos) asked = true;
    return asked;
  }
  // A null reference counts as inactive, so an expectation of false also holds for a widget that
  // is not there.
  static bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  static bool Active(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }

  // Members are destroyed in reverse order, so the engine declared below goes first and the clock
  // outlives it.
  ManualClock clock{kMorning};
  Engine engine;
};

// ---------------------------------------------------------------- sign-in

class SignPanelTest : public DailyPanelsTest {
 protected:
  // A cycle that started `daysAgo` days ago, `count` sign-ins so far, with
  // the given days signed.
  static void SeedCycle(int daysAgo, int count, const std::vector<int>& signedDays) {
    // The start is stored as a bare date: daysAgo 3 gives "2026-05-01". Days that are not listed
    // get no record here; opening the panel fills them in.
    PlayerPrefs::SetInt(PrefKeys::kCheckDayCount, count);
    PlayerPrefs::SetString(PrefKeys::kCheckDay, kMorning.AddDays(-daysAgo).ToDateString());
    for (int day : signedDays)
      PlayerPrefs::SetInt(PrefKeys::CheckInRecord(day), SignPanel::kSigned);
    PlayerPrefs::Save();
  }
  // One record for each day, first day at index 0. In the expected lists 0 is open, 1 is still
  // locked and 2 is signed; -99 would mean that the panel wrote nothing.
  static std::vector<int> Records() {
    std::vector<int> r;
    for (int day = 0; day < SignPanel::kDays; ++day)
      r.push_back(Pref(PrefKeys::CheckInRecord(day)));
    return r;
  }
};

// Buttons and records count days from 0, while Sign and BuSign take ids from 1, so Sign(1) and
// checkInButtons[0] mean the same day.
TEST_F(SignPanelTest, TheFirstSignInPaysTwoHundredStartsTheCycleAndOnlyOncePerDay) {
  SignPanel* panel = Open<SignPanel>();
  ASSERT_EQ(panel->checkInButtons.size(), 7u);
  EXPECT_EQ(panel->diffDay, 0);
  // Opening the panel is enough to write all seven records, before any press: the first day open,
  // the other six locked.
  EXPECT_EQ(Records(), (std::vector<int>{0, 1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(Active(panel->checkInButtons[0].signMark));
  EXPECT_TRUE(Active(panel->checkInButtons[1].lockedMark));

  panel->checkInButtons[0].button->onClick.Invoke();
  EXPECT_EQ(store().Coins(), 200);
  EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 1);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kCheckDay), "2026-05-04");
  EXPECT_EQ(Records()[0], SignPanel::kSigned);
  EXPECT_EQ(LastAlert(), "Congratulations on signing get coin rewards!");
  EXPECT_TRUE(Active(panel->checkInButtons[0].signedMark));
  EXPECT_FALSE(Active(panel->checkInButtons[0].signMark));
  // Nothing between the press and this check saves, so the sign-in must have written its coins,
  // count and records out by itself.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());

  // Again the same day, also after reopening the panel.
  panel->checkInButtons[0].button->onClick.Invoke();
  EXPECT_EQ(LastAlert(), "Signed in!");
  Close<SignPanel>();
  clock.Advance(10 * 3600);  // late the same evening
  panel = Open<SignPanel>();
  panel->Sign(1);
  EXPECT_EQ(LastAlert(), "Signed in!");
  EXPECT_EQ(store().Coins(), 200);
  EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 1);

  // The next day opens as it comes.
  Close<SignPanel>();
  // It is now 01:30 on 5 May, only sixteen hours after the first sign-in. That is a new day all
  // the same, because the date decides and not a span of 24 hours.
  clock.Advance(6 * 3600);
  panel = Open<SignPanel>();
  EXPECT_EQ(panel->diffDay, 1);
  EXPECT_EQ(Records(), (std::vector<int>{2, 0, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(Active(panel->checkInButtons[1].signMark));
  // A press on a day that is not today's signs nothing.
  panel->checkInButtons[3].button->onClick.Invoke();
  EXPECT_EQ(store().Coins(), 200);
  panel->checkInButtons[1].button->onClick.Invoke();
  // The second day pays 400 on top of the first day's 200.
  EXPECT_EQ(store().Coins(), 600);
  EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 2);
  // diffDay is counted from this date. If each sign-in moved it to today, the next day would
  // always come out as day 1 and the cycle would never reach its end.
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kCheckDay), "2026-05-04") << "the cycle start stays";
}

// The cycle began on 1 May, so 4 May is day 3, and days 1 and 2 were missed. Missed days and today
// share the record value 0; only their place before diffDay makes them a matter for BuSign instead
// of Sign.
TEST_F(SignPanelTest, MissedDaysStayOpenForAMakeUpVideoThatPaysOnce) {
  SeedCycle(3, 1, {0});
  SignPanel* panel = Open<SignPanel>();
  EXPECT_EQ(panel->diffDay, 3);
  EXPECT_EQ(Records(), (std::vector<int>{2, 0, 0, 0, 1, 1, 1}));
  panel->Sign(4);
  // All 700 coins come from day 3, signed just now. Day 0 was seeded as signed and pays nothing
  // when the panel loads it.
  EXPECT_EQ(store().Coins(), 700);
  EXPECT_EQ(Records(), (std::vector<int>{2, 0, 0, 2, 1, 1, 1}));
  for (int day = 0; day < 7; ++day)
    EXPECT_EQ(Active(panel->checkInButtons[day].buSignBtn), day == 1 || day == 2) << day;

  // Only missed, unsigned days ask for a video: not signed day 0, not
  // today's day 3, not day 4 to come, nor an id out of range.
  for (int id : {1, 4, 5, 0, 8, -3}) panel->BuSign(id);
  EXPECT_EQ(Videos("sign"), 0);

  // A video cut short pays nothing.
  ads().SetScriptPolicy(false);
  panel->checkInButtons[1].buSignBtn->onClick.Invoke();
  // The video's result arrives in a later frame, not inside the press, so frames have to run
  // before the outcome can be checked.
  Frames(2);
  EXPECT_EQ(LastAlert(), "Only by watching the complete video can the endorsement be successful!");
  EXPECT_EQ(store().Coins(), 700);
  EXPECT_EQ(Records()[1], SignPanel::kOpen);

  // While its video plays, a second press asks for nothing.
  ads().SetScriptPolicy(true);
  // Called for its side effect: it throws away the request of the video cut short above, so the
  // count below covers just the two presses that follow.
  Videos("sign");
  panel->checkInButtons[1].buSignBtn->onClick.Invoke();
  EXPECT_TRUE(panel->VideoPending(1));
  panel->checkInButtons[1].buSignBtn->onClick.Invoke();
  EXPECT_EQ(Videos("sign"), 1);
  Frames(2);
  // 700 and 400: a made-up day pays what it would have paid on time, as the first test shows for
  // the same day.
  EXPECT_EQ(store().Coins(), 1100);
  EXPECT_EQ(Records()[1], SignPanel::kSigned);
  EXPECT_FALSE(Active(panel->checkInButtons[1].buSignBtn));
  EXPECT_TRUE(Active(panel->checkInButtons[1].signedMark));
  // The count is the seeded 1 plus today's sign-in.
  EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 2) << "a make-up does not count as today's sign-in";

  // Signed now: pressing again pays nothing.
  panel->BuSign(2);
  Frames(2);
  EXPECT_EQ(Videos("sign"), 0);
  EXPECT_EQ(store().Coins(), 1100);

  // The other missed day pays its own reward.
  panel->BuSign(3);
  Frames(2);
  // Day 2 adds 600 to the 1100.
  EXPECT_EQ(store().Coins(), 1700);
  EXPECT_EQ(Records(), (std::vector<int>{2, 2, 2, 2, 1, 1, 1}));
}

// With the start in the future the day difference would be negative. It is held at 0, and day 0 is
// already signed, so there is nothing to sign today and nothing missed to make up.
TEST_F(SignPanelTest, ABackwardClockMakesNoProgress) {
  struct Case {
    std::string start;
    const char* why;
  };
  const Case cases[] = {
      {"2026-05-10", "a start after today"},
      {"2026-05-05", "tomorrow"},
  };
  for (const Case& c : cases) {
    Reset();
    PlayerPrefs::SetInt(PrefKeys::kCheckDayCount, 3);
    PlayerPrefs::SetString(PrefKeys::kCheckDay, c.start);
    for (int day : {0, 1, 2}) PlayerPrefs::SetInt(PrefKeys::CheckInRecord(day), SignPanel::kSigned);
    PlayerPrefs::Save();
    SignPanel* panel = Open<SignPanel>();
    EXPECT_EQ(panel->diffDay, 0) << c.why;
    // The three signed days survive and no later day unlocks, so turning the clock back neither
    // wipes a cycle nor restarts it for a second round of rewards.
    EXPECT_EQ(Records(), (std::vector<int>{2, 2, 2, 1, 1, 1, 1})) << c.why;
    for (int id = 1; id <= 7; ++id) {
      // Each id is tried both as a sign-in and as a make-up, so no day can be reached by the other
      // route.
      panel->Sign(id);
      panel->BuSign(id);
    }
    Frames(2);
    EXPECT_EQ(LastAlert(), "Signed in!") << c.why;
    EXPECT_EQ(Videos("sign"), 0) << c.why;
    EXPECT_EQ(store().Coins(), 0) << c.why;
    EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 3) << c.why;
    for (const auto& b : panel->checkInButtons) EXPECT_FALSE(Active(b.buSignBtn)) << c.why;
    Close<SignPanel>();
  }
}

TEST_F(SignPanelTest, AnUnreadableStartIsNoCycleSoTodaysPressSignsTheFirstDay) {
  // Before, such a start locked the sign-in for good: every press said
  // "Signed in!" and nothing was ever paid.
  struct Case {
    // A function instead of a text, because one of the cases stores an integer under the key that
    // normally holds a string.
    std::function<void()> storeStart;
    const char* why;
  };
  const Case cases[] = {
      {[] { PlayerPrefs::SetString(PrefKeys::kCheckDay, "04/05/2026"); }, "a locale's date"},
      {[] { PlayerPrefs::SetString(PrefKeys::kCheckDay, "2026-13-01"); }, "no such month"},
      {[] { PlayerPrefs::SetString(PrefKeys::kCheckDay, ""); }, "an empty text"},
      {[] { PlayerPrefs::SetInt(PrefKeys::kCheckDay, 20260501); }, "a number"},
  };
  for (const Case& c : cases) {
    Reset();
    PlayerPrefs::SetInt(PrefKeys::kCheckDayCount, 3);
    c.storeStart();
    for (int day : {0, 1, 2}) PlayerPrefs::SetInt(PrefKeys::CheckInRecord(day), SignPanel::kSigned);
    PlayerPrefs::Save();
    SignPanel* panel = Open<SignPanel>();
    EXPECT_EQ(panel->diffDay, 0) << c.why;
    // The seeded count of 3 and the three signed days mean nothing without a start to count from.
    // Opening the panel therefore clears both, and saves the cleared state at once.
    EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 0) << c.why;
    EXPECT_EQ(Records(), (std::vector<int>{0, 1, 1, 1, 1, 1, 1})) << c.why;
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges()) << c.why;
    panel->Sign(1);
    Frames(2);
    EXPECT_EQ(store().Coins(), 200) << c.why;
    EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 1) << c.why;
    // The sign-in replaces the unreadable text with today's date, so from here on the days can be
    // counted again.
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kCheckDay), kMorning.ToDateString()) << c.why;
    EXPECT_EQ(Records()[0], SignPanel::kSigned) << c.why;
    Close<SignPanel>();
  }
}

// DaysIntoCycle takes the moment as an argument and reads the start from the preferences at each
// call, so one open panel serves all the cases. A start on 3 May gives 1 at one second past
// midnight on 4 May as well as at one second before the next midnight.
TEST_F(SignPanelTest, TheDayCountsCalendarDaysAndStopsAtSeven) {
  struct Case {
    int daysAgo;
    DateTime now;
    int expected;
  };
  const Case cases[] = {
      {0, DateTime::FromParts(2026, 5, 4, 23, 59, 59), 0},
      {1, DateTime::FromParts(2026, 5, 4, 0, 0, 1), 1},  // just after midnight
      {1, DateTime::FromParts(2026, 5, 4, 23, 59, 59), 1},
      {6, kMorning, 6},
      {7, kMorning, 7},
      {40, kMorning, 7},
  };
  SignPanel* panel = Open<SignPanel>();
  for (const Case& c : cases) {
    SeedCycle(c.daysAgo, 1, {});
    EXPECT_EQ(panel->DaysIntoCycle(c.now), c.expected) << c.daysAgo;
  }
  // The start from the last case, 40 days back, is still stored. A count of 0 outweighs it, so the
  // answer is 0 and not 7.
  PlayerPrefs::SetInt(PrefKeys::kCheckDayCount, 0);
  EXPECT_EQ(panel->DaysIntoCycle(kMorning), 0) << "no sign-in yet: day 0";
}

// The day indexes end at 6, so a diffDay of 7 matches no button: no day is today's, and the
// make-up offers have lapsed with the cycle.
TEST_F(SignPanelTest, FromDaySevenOnNothingIsSignedOrPaid) {
  for (int daysAgo : {7, 8, 30}) {
    Reset();
    SeedCycle(daysAgo, 3, {0, 1, 2});
    SignPanel* panel = Open<SignPanel>();
    EXPECT_EQ(panel->diffDay, 7) << daysAgo;
    // Alerts of earlier rounds may still be listed, so silence is shown by an unchanged number and
    // not by an empty list.
    const size_t alerts = AlertCount();
    for (int id = 1; id <= 7; ++id) {
      panel->Sign(id);
      panel->BuSign(id);
    }
    for (auto& b : panel->checkInButtons) b.button->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(AlertCount(), alerts) << daysAgo;
    EXPECT_EQ(Videos("sign"), 0) << daysAgo;
    EXPECT_EQ(store().Coins(), 0) << daysAgo;
    EXPECT_EQ(Pref(PrefKeys::kCheckDayCount), 3) << daysAgo;
    // Days 3 to 6 now carry the record value for open, yet the checks below want them shown as
    // locked and without a make-up button. The record alone does not make a day pressable; diffDay
    // has a say too.
    EXPECT_EQ(Records(), (std::vector<int>{2, 2, 2, 0, 0, 0, 0})) << daysAgo;
    for (int day = 3; day < 7; ++day) {
      EXPECT_FALSE(Active(panel->checkInButtons[day].buSignBtn)) << daysAgo << " " << day;
      EXPECT_FALSE(Active(panel->checkInButtons[day].signMark)) << daysAgo << " " << day;
      EXPECT_TRUE(Active(panel->checkInButtons[day].lockedMark)) << daysAgo << " " << day;
    }
    Close<SignPanel>();
  }
}

// The last day gives a car in place of coins. The gift may raise the stored value from absent to
// owned but must not lower it: writing 1 over a 2 would take the car the player is using out of
// use.
TEST_F(SignPanelTest, TheSeventhDayGivesCarFourWithoutTakingItOutOfUse) {
  struct Case {
    int before;  // absent (0), owned (1) or in use (2)
    int after;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}}) {
    Reset();
    SeedCycle(6, 6, {0, 1, 2, 3, 4, 5});
    // For the absent case the key is left out altogether, so the panel has to cope with a missing
    // entry and not with a stored 0.
    if (c.before != 0) PlayerPrefs::SetInt("PoliceCarID_DrevalonCar4", c.before);
    SignPanel* panel = Open<SignPanel>();
    panel->checkInButtons[6].button->onClick.Invoke();
    EXPECT_EQ(Pref("PoliceCarID_DrevalonCar4"), c.after) << c.before;
    EXPECT_EQ(store().Coins(), 0) << c.before;
    EXPECT_EQ(Records()[6], SignPanel::kSigned) << c.before;
    EXPECT_EQ(LastAlert(), "Congratulations on signing get coin rewards!");
    Close<SignPanel>();
  }
}

// ------------------------------------------------------------------ wheel

// What each segment pays: coins, stamina.
struct WheelPrize {
  int coins;
  int stamina;
};
// Indexed by dwId, which is 0 until a first draw, so row 0 pays nothing. dwId 1 pays 100 coins and
// rests at 0 degrees; dwId 7 pays 400 and rests at 270.
const WheelPrize kWheel[8] = {{0, 0}, {100, 0}, {0, 1}, {200, 0},
                              {0, 2}, {300, 0}, {0, 3}, {400, 0}};

class TurnPanelTest : public DailyPanelsTest {
 protected:
  static float Angle(const TurnPanel& panel) {
    return panel.turnTable->transform().localEulerAngles().z;
  }
  // The distance between two angles on the circle, in degrees.
  static float Apart(float a, float b) {
    // 359 and 1 differ by 358 as numbers but by 2 on the circle, so the shorter way round is
    // returned.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
  }
  // Runs frames until the running spin has ended, and returns the angle
  // turned meanwhile (negative: clockwise) and the frames it took.
  float FinishSpin(TurnPanel& panel, int* frames = nullptr) {
    float turned = 0, last = Angle(panel);
    int n = 0;
    // 600 frames are ten seconds, well over the length of a spin. A spin that never ends fails the
    // check below instead of hanging the test.
    for (; n < 600 && panel.sequence.IsActive(); ++n) {
      Frames(1);
      float step = Angle(panel) - last;
      // Angles wrap at 360, so the raw difference can be a whole turn off: from 10 to 350 it reads
      // 340, and taking off one turn gives the true -20. This holds as long as the wheel moves
      // less than half a turn in a frame.
      step -= 360.0f * std::round(step / 360.0f);
      turned += step;
      last = Angle(panel);
    }
    EXPECT_FALSE(panel.sequence.IsActive());
    if (frames) *frames = n;
    return turned;
  }
};

TEST_F(TurnPanelTest, EverySpinRestsOnItsSegmentAndNeverOnTheEighth) {
  TurnPanel* panel = Open<TurnPanel>();
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random::InitState(seed);
    // Each seed also starts the wheel at another angle, for example 18.4 degrees for seed 8, so
    // the resting place must follow from the segment and not from where the wheel stood.
    const float start = std::fmod(seed * 47.3f, 360.0f);
    panel->turnTable->transform().setLocalEulerAngles({0, 0, start});
    panel->PlayDraw();
    ASSERT_GE(panel->dwId, 1) << seed;
    ASSERT_LE(panel->dwId, 7) << seed;
    seen.insert(panel->dwId);
    // Ends the spin at its final angle without playing any frames, which keeps 300 spins cheap.
    panel->sequence.Kill(true);
    EXPECT_LT(Apart(Angle(*panel), (panel->dwId - 1) * 45.0f), 1e-3f)
        << "seed " << seed << " start " << start << " segment " << panel->dwId;
  }
  // The two ASSERTs above keep each dwId between 1 and 7, so seven different values mean that each
  // of them was drawn.
  EXPECT_EQ(seen.size(), 7u) << "every prize segment comes up";
}

TEST_F(TurnPanelTest, ASpinTurnsClockwiseForFourSecondsWhilePausedAndPaysItsSegment) {
  std::set<int> seen;
  // Goes on until each segment has been paid once. The limit on the seeds stops the loop if one
  // never comes up, and the last check then reports it.
  for (uint32_t seed = 1; seen.size() < 7 && seed < 200; ++seed) {
    Reset();
    Random::InitState(seed);
    TurnPanel* panel = Open<TurnPanel>();
    // Exactly the price of one spin. The balance drops to 0 with the press, before the wheel has
    // turned, so what is there at the end is the prize alone.
    store().SetCoins(500);
    store().SetBrawns(3);
    Time::setTimeScale(0);  // the spin plays on unscaled time
    const float start = std::fmod(seed * 131.0f, 360.0f);
    panel->turnTable->transform().setLocalEulerAngles({0, 0, start});
    panel->coinDrawBtn->onClick.Invoke();
    EXPECT_EQ(store().Coins(), 0) << seed;
    const int p = panel->dwId;
    int frames = 0;
    const float turned = FinishSpin(*panel, &frames);
    EXPECT_NEAR(frames, 240, 2) << "four seconds at 60 frames a second";
    // More than five turns clockwise, to rest on segment p.
    EXPECT_LT(turned, -(5 * 360.0f - 270)) << seed;
    // The part turn from the start angle to the segment differs from spin to spin, so the two
    // checks form a window, from 1530 to 2520 degrees clockwise. The exact check is the resting
    // angle below.
    EXPECT_GT(turned, -(6 * 360.0f + 360)) << seed;
    EXPECT_LT(Apart(start + turned, (p - 1) * 45.0f), 1e-2f) << seed;
    EXPECT_EQ(store().Coins(), kWheel[p].coins) << "segment " << p;
    EXPECT_EQ(store().Brawns(), 3 + kWheel[p].stamina) << "segment " << p;
    EXPECT_TRUE(ShowRequested("TipsPanel")) << "the prize is shown";
    seen.insert(p);
    Time::setTimeScale(1);
    Close<TurnPanel>();
  }
  EXPECT_EQ(seen.size(), 7u);
}

TEST_F(TurnPanelTest, TooFewCoinsOfferCoinsInsteadOfASpin) {
  TurnPanel* panel = Open<TurnPanel>();
  // One coin short of the price of 500.
  store().SetCoins(499);
  // Clears the log, so that lines written while the panel opened cannot count as a request for the
  // coins panel.
  Debug::TakeCaptured();
  panel->PlayTurn();
  EXPECT_EQ(store().Coins(), 499);
  EXPECT_FALSE(panel->Busy());
  EXPECT_TRUE(ShowRequested("GetCoinsPanel"));
}

TEST_F(TurnPanelTest, TheButtonsAndTheCloseDoNothingWhileTheWheelTurns) {
  TurnPanel* panel = Open<TurnPanel>();
  // Enough for two spins, so if the second press charges nothing, it is the turning wheel that
  // stops it and not an empty purse.
  store().SetCoins(1000);
  panel->PlayTurn();
  Frames(60);
  ASSERT_TRUE(panel->Busy());
  panel->coinDrawBtn->onClick.Invoke();
  panel->adDrawBtn->onClick.Invoke();
  panel->closeBtn->onClick.Invoke();
  // 100 of the spin's 240 frames have now passed. These 40 would also be enough for a hide to
  // finish, so a panel that is still live shows that the close was ignored.
  Frames(40);
  EXPECT_EQ(store().Coins(), 500) << "no second spin was paid";
  EXPECT_EQ(Videos("Draws"), 0);
  ASSERT_EQ(UIManager::instance().LivePanel("TurnPanel"), panel);
  EXPECT_FALSE(panel->hiding());
  EXPECT_TRUE(panel->sequence.IsActive()) << "the spin goes on";

  FinishSpin(*panel);
  // A Drawflag still false after the spin means that the prize waits to be collected. The test
  // collects it in place of the tips panel; until then the panel stays busy and would not close.
  if (!panel->Drawflag) panel->PrizeCollected();
  panel->closeBtn->onClick.Invoke();
  Frames(40);
  EXPECT_EQ(UIManager::instance().LivePanel("TurnPanel"), nullptr);
}

TEST_F(TurnPanelTest, AVideoBuysFiveSpinsEachAfterThePreviousPrizeIsCollected) {
  TurnPanel* panel = Open<TurnPanel>();
  store().SetCoins(0);
  store().SetBrawns(0);
  Debug::TakeCaptured();
  panel->adDrawBtn->onClick.Invoke();
  panel->adDrawBtn->onClick.Invoke();
  EXPECT_EQ(Videos("Draws"), 1);
  EXPECT_TRUE(panel->Busy());

  int spins = 0, coins = 0, stamina = 0;
  // Each spin has a tween state of its own, so a changed address marks a new spin. The prize is
  // added up as the spin begins, because dwId is already drawn by then.
  const TweenState* current = nullptr;
  // The limit is one minute of frames, against about twenty seconds for five spins of four
  // seconds, so a stuck series ends in a failed check.
  for (int frame = 0; frame < 60 * 60 && panel->SeriesRunning(); ++frame) {
    Frames(1);
    if (panel->sequence.IsActive() && panel->sequence.state().get() != current) {
      current = panel->sequence.state().get();
      ++spins;
      coins += kWheel[panel->dwId].coins;
      stamina += kWheel[panel->dwId].stamina;
    }
    // The test on current keeps this branch out of the frames before the first spin, when nothing
    // turns either but no prize is waiting.
    if (!panel->sequence.IsActive() && !panel->Drawflag && current) {
      // The prize waits in the tips panel: the series waits with it, and
      // the buttons and the close still do nothing.
      Frames(30);
      EXPECT_FALSE(panel->sequence.IsActive()) << "spin " << spins;
      panel->coinDrawBtn->onClick.Invoke();
      panel->closeBtn->onClick.Invoke();
      EXPECT_FALSE(panel->hiding());
      // Collecting the prize is what lets the next spin of the series start.
      panel->PrizeCollected();
    }
  }
  EXPECT_FALSE(panel->SeriesRunning());
  EXPECT_EQ(spins, 5);
  // The balance began at 0 and equals the sum of the prizes, so none of the five spins took the
  // 500 coins.
  EXPECT_EQ(store().Coins(), coins);
  EXPECT_EQ(store().Brawns(), stamina);
  int ends = 0;
  // Adds 1 for each matching line. The series logs its end once, not after each spin.
  for (const std::string& line : Debug::TakeCaptured()) ends += line == "结束抽奖";
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(panel->Busy());
}

TEST_F(TurnPanelTest, AVideoCutShortSpinsNothing) {
  TurnPanel* panel = Open<TurnPanel>();
  ads().SetScriptPolicy(false);
  panel->AdPlayTurn();
  Frames(3);
  EXPECT_EQ(LastAlert(), "Lottery failed!");
  EXPECT_FALSE(panel->Busy());
  // dwId is still 0, so no segment was even drawn.
  EXPECT_EQ(panel->dwId, 0);
}

// --------------------------------------------------------------- nine-box

// What each box pays: coins, stamina.
const WheelPrize kBoxes[9] = {{100, 0}, {0, 1},   {200, 0}, {0, 2},   {300, 0},
                              {0, 3},   {400, 0}, {0, 4},   {2000, 0}};

class GirdPanelTest : public DailyPanelsTest {
 protected:
  // Reads the saved records and not the panel, so it also shows what survives a reopening. Boxes
  // without a record count as closed.
  static std::vector<int> OpenedBoxes() {
    std::vector<int> open;
    for (int b = 0; b < 9; ++b)
      if (Pref(PrefKeys::GirdBox(b)) == 1) open.push_back(b);
    return open;
  }
  void SetUp() override {
    DailyPanelsTest::SetUp();
    // Both balances start at 0, so at any moment they equal the sum of the prizes paid.
    store().SetCoins(0);
    store().SetBrawns(0);
  }
};

// The two free draws belong to the opening of the panel and come back with the next one, while the
// opened boxes are saved and stay open.
TEST_F(GirdPanelTest, EachOpeningGivesTwoFreeBoxes) {
  GirdPanel* panel = Open<GirdPanel>();
  EXPECT_TRUE(Active(panel->freeBtn));
  EXPECT_FALSE(Active(panel->openBtn));
  panel->freeBtn->onClick.Invoke();
  EXPECT_EQ(OpenedBoxes().size(), 1u);
  EXPECT_TRUE(Active(panel->freeBtn));
  panel->freeBtn->onClick.Invoke();
  EXPECT_EQ(OpenedBoxes().size(), 2u);
  EXPECT_FALSE(Active(panel->freeBtn));
  EXPECT_TRUE(Active(panel->openBtn));
  // Called directly, because the free button is hidden by now: the limit has to hold in DrawBox
  // itself and not just in what is shown.
  panel->DrawBox();
  EXPECT_EQ(OpenedBoxes().size(), 2u) << "a third free box";
  for (int b : OpenedBoxes()) {
    EXPECT_FALSE(panel->Items[b]->gameObject().activeSelf()) << "cover " << b;
    EXPECT_TRUE(panel->imgs[b]->gameObject().activeSelf()) << "prize " << b;
  }

  Close<GirdPanel>();
  panel = Open<GirdPanel>();
  // dwIds lists the boxes that are still closed: nine less the two opened.
  EXPECT_EQ(panel->dwIds.size(), 7u);
  for (int b : OpenedBoxes()) {
    EXPECT_EQ(panel->Items[b]->state, 1);
    EXPECT_FALSE(panel->Items[b]->gameObject().activeSelf()) << "cover " << b;
  }
  EXPECT_TRUE(Active(panel->freeBtn));
  panel->DrawBox();
  panel->DrawBox();
  panel->DrawBox();
  // Two from before and two new ones; the third draw was refused.
  EXPECT_EQ(OpenedBoxes().size(), 4u);
}

TEST_F(GirdPanelTest, EveryBoxPaysItsPrizeOnce) {
  PlayerPrefs::SetInt(PrefKeys::GirdBox(8), 1);  // opened before
  GirdPanel* panel = Open<GirdPanel>();
  EXPECT_EQ(panel->dwIds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  int coins = 0, stamina = 0;
  // Which box comes up is random, so the helper compares the saved records before and after a draw
  // to find the one that opened, then adds its prize to the expected totals.
  auto draw = [&](auto&& how) {
    const std::vector<int> before = OpenedBoxes();
    how();
    const std::vector<int> after = OpenedBoxes();
    ASSERT_EQ(after.size(), before.size() + 1);
    for (int b : after)
      if (std::find(before.begin(), before.end(), b) == before.end()) {
        coins += kBoxes[b].coins;
        stamina += kBoxes[b].stamina;
      }
    EXPECT_EQ(store().Coins(), coins);
    EXPECT_EQ(store().Brawns(), stamina);
    EXPECT_TRUE(ShowRequested("TipsPanel"));
  };
  // Two free draws and six videos open the eight boxes left.
  draw([&] { panel->DrawBox(); });
  draw([&] { panel->DrawBox(); });
  for (int i = 0; i < 6; ++i)
    draw([&] {
      panel->openBtn->onClick.Invoke();
      Frames(2);
    });
  EXPECT_EQ(OpenedBoxes().size(), 9u);
  // Boxes 0 to 7 hold 100, 200, 300 and 400 coins and 1, 2, 3 and 4 stamina, so the totals are
  // 1000 and 10 in whatever order the boxes open.
  EXPECT_EQ(coins, 1000) << "box 8 was opened before and paid nothing now";
  EXPECT_EQ(stamina, 10);
  EXPECT_TRUE(panel->dwIds.empty());
  EXPECT_FALSE(Active(panel->openBtn)) << "nothing left to watch a video for";

  // An open box pays nothing again, whoever asks.
  for (int b = 0; b < 9; ++b) panel->OnDraw(b);
  panel->OnDraw(9);
  panel->OnDraw(-1);
  EXPECT_EQ(store().Coins(), 1000);
  EXPECT_EQ(store().Brawns(), 10);
}

TEST_F(GirdPanelTest, WithEveryBoxOpenAFreeDrawAlertsAndNoVideoIsOffered) {
  for (int b = 0; b < 9; ++b) PlayerPrefs::SetInt(PrefKeys::GirdBox(b), 1);
  GirdPanel* panel = Open<GirdPanel>();
  EXPECT_FALSE(Active(panel->openBtn));
  panel->freeBtn->onClick.Invoke();
  EXPECT_EQ(LastAlert(), "Congratulations on receiving all the Nine Palaces rewards!");
  // The button is hidden, but the method must also refuse by itself: a video watched now would
  // have no box to open.
  panel->AdDrawBox();
  Frames(2);
  EXPECT_EQ(Videos("GirdDraw"), 0);
  EXPECT_EQ(store().Coins(), 0);
  EXPECT_EQ(store().Brawns(), 0);
  for (const auto& item : panel->Items) EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(GirdPanelTest, AVideoDrawOpensOneBoxPerVideoAndNoneWhenCutShort) {
  GirdPanel* panel = Open<GirdPanel>();
  // Uses up the free draws first, since the video button takes the place of the free one only
  // after them.
  panel->DrawBox();
  panel->DrawBox();
  Videos("GirdDraw");
  ads().SetScriptPolicy(false);
  panel->AdDrawBox();
  Frames(2);
  EXPECT_EQ(LastAlert(), "Failed to draw lottery!");
  EXPECT_EQ(OpenedBoxes().size(), 2u);

  ads().SetScriptPolicy(true);
  panel->openBtn->onClick.Invoke();
  EXPECT_TRUE(panel->VideoPending());
  // Pressed again while the first video is pending. If this asked for another, the count below
  // would be 3 and a second box could open.
  panel->openBtn->onClick.Invoke();
  Frames(2);
  EXPECT_EQ(Videos("GirdDraw"), 2) << "one cut short, one watched";
  EXPECT_EQ(OpenedBoxes().size(), 3u);
}

}  // namespace
}  // namespace vantrel
