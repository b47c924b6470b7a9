#include "frontend/sign_panel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/ui_manager.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/pref_keys.h"

namespace vantrel {

namespace {

// Coins paid by days 0 to 5; day 6 gives car 4 instead.
constexpr std::array<int, 6> kDayCoins{200, 400, 600, 700, 900, 1000};
constexpr const char* kRewardCar = "Car4";

void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

int SignPanel::DayCoins(int day) {
  return day >= 0 && day < static_cast<int>(kDayCoins.size()) ? kDayCoins[day] : 0;
}

int SignPanel::CycleLength() const { return std::clamp(rewardDay, 0, kDays); }

void SignPanel::Init() {
  WireButton(closeBtn, [] { UIManager::instance().HidePanel<SignPanel>(); });
  for (size_t i = 0; i < checkInButtons.size(); ++i) {
    const int day = static_cast<int>(i);
    // Only today's button signs; a press on another day's button is a
    // press on a picture (it still clicks).
    WireButton(checkInButtons[i].button, [this, day] {
      if (day == diffDay) Sign(day + 1);
    });
    WireButton(checkInButtons[i].buSignBtn, [this, day] { BuSign(day + 1); });
  }
  initialised_ = true;
  SetUp();
}

void SignPanel::ShowPanel() {
  PanelFadeIn();
  // Shown again while live (a slide-out that was interrupted): the day may
  // have changed meanwhile.
  if (initialised_) SetUp();
  AdShow::AdOther();
}

void SignPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

int SignPanel::DaysIntoCycle(const DateTime& today) const {
  if (PlayerPrefs::GetInt(PrefKeys::kCheckDayCount, 0) < 1) return 0;
  // The start is kept as a locale-independent short date; a text that does
  // not read as one is no start at all, and a start after today (the clock
  // went back) must not give a negative day.
  const std::optional<DateTime> start =
      DateTime::ParseDate(PlayerPrefs::GetString(PrefKeys::kCheckDay));
  if (!start) return 0;
  const int64_t ms = today.date().milliseconds() - start->date().milliseconds();
  if (ms <= 0) return 0;
  const int64_t days = ms / (int64_t{24} * 3600 * 1000);
  return static_cast<int>(std::min<int64_t>(days, CycleLength()));
}

void SignPanel::SetUp() {
  // A cycle whose start does not read as a date (an older or locale-formatted
  // save, or a value of another type) is no cycle: it starts afresh, or the
  // sign-in would stay locked for good with nothing ever paid.
  if (PlayerPrefs::GetInt(PrefKeys::kCheckDayCount, 0) >= 1 &&
      !DateTime::ParseDate(PlayerPrefs::GetString(PrefKeys::kCheckDay))) {
    PlayerPrefs::SetInt(PrefKeys::kCheckDayCount, 0);
    for (int day = 0; day < kDays; ++day) PlayerPrefs::SetInt(PrefKeys::CheckInRecord(day), kOpen);
  }
  diffDay = DaysIntoCycle(Clock::Now());
  for (int day = 0; day < kDays; ++day) {
    int state = PlayerPrefs::GetInt(PrefKeys::CheckInRecord(day), kOpen);
    // Days open as they come: every unsigned day up to today is open (a
    // day that was locked when the panel was last set up opens now), the
    // later ones are locked.
    if (state != kSigned) state = day <= diffDay ? kOpen : kNotReached;
    checkInRecords[day] = state;
    PlayerPrefs::SetInt(PrefKeys::CheckInRecord(day), state);
  }
  PlayerPrefs::Save();
  ShowDays();
}

bool SignPanel::IsMissed(int day) const {
  return day >= 0 && day < kDays && diffDay < CycleLength() && day < diffDay &&
         checkInRecords[day] != kSigned;
}

bool SignPanel::VideoPending(int day) const {
  return day >= 0 && day < kDays && videoPending_[day];
}

void SignPanel::ShowDays() {
  const bool cycleOpen = diffDay < CycleLength();
  for (size_t i = 0; i < checkInButtons.size() && i < static_cast<size_t>(kDays); ++i) {
    const int day = static_cast<int>(i);
    const CheckInButton& b = checkInButtons[i];
    const bool done = checkInRecords[day] == kSigned;
    SetActive(b.signedMark, done);
    SetActive(b.signMark, !done && cycleOpen && day == diffDay);
    SetActive(b.lockedMark, !done && (!cycleOpen || day > diffDay));
    if (Button* bu = b.buSignBtn.get()) bu->gameObject().SetActive(IsMissed(day));
  }
}

void SignPanel::SaveRecord(int day) {
  PlayerPrefs::SetInt(PrefKeys::CheckInRecord(day), checkInRecords[day]);
}

void SignPanel::Sign(int id) {
  signId = id - 1;
  // From day 7 of the cycle on there is no day left to sign.
  if (diffDay >= CycleLength()) return;
  const int count = PlayerPrefs::GetInt(PrefKeys::kCheckDayCount, 0);
  if (count >= 1 && diffDay == 0) {
    AdShow::AdAlert("今日已签到!", "Signed in!");
    return;
  }
  if (checkInRecords[diffDay] == kSigned) return;
  checkInRecords[diffDay] = kSigned;
  SaveRecord(diffDay);
  PlayerPrefs::SetInt(PrefKeys::kCheckDayCount, count + 1);
  if (diffDay == 0) PlayerPrefs::SetString(PrefKeys::kCheckDay, Clock::Now().ToDateString());
  PlayerPrefs::Save();
  Reward(diffDay);
  ShowDays();
}

void SignPanel::BuSign(int id) {
  const int day = id - 1;
  // Only a missed day that is still unsigned is made up, and one video at a
  // time per day: a second press while its video plays asks for nothing.
  if (!IsMissed(day) || videoPending_[day]) return;
  videoPending_[day] = true;
  AdShow::ShowVideo(
      "sign",
      [this, day](bool watched) {
        videoPending_[day] = false;
        if (!watched) {
          AdShow::AdAlert("观看完整视频才能补签成功!",
                          "Only by watching the complete video can the endorsement be successful!");
          return;
        }
        // Read the day again: it pays once, whatever happened meanwhile.
        if (PlayerPrefs::GetInt(PrefKeys::CheckInRecord(day), kOpen) == kSigned) {
          checkInRecords[day] = kSigned;
          ShowDays();
          return;
        }
        checkInRecords[day] = kSigned;
        SaveRecord(day);
        PlayerPrefs::Save();
        Reward(day);
        ShowDays();
      },
      this);
}

void SignPanel::Reward(int day) {
  BrawnManager& store = BrawnManager::instance();
  if (day >= 0 && day < static_cast<int>(kDayCoins.size())) {
    store.AddCoins(kDayCoins[day]);
  } else if (day == kDays - 1) {
    // Car 4 becomes owned; a car 4 already owned or in use keeps its state.
    const std::string key = PrefKeys::CarState(kRewardCar);
    if (PlayerPrefs::GetInt(key, 0) < 1) {
      PlayerPrefs::SetInt(key, 1);
      PlayerPrefs::Save();
    }
  }
  MainPanel::RefreshLabels();
  AdShow::AdAlert("恭喜签到获得奖励!", "Congratulations on signing get coin rewards!");
}

}  // namespace vantrel
