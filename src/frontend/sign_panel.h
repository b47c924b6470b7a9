// The seven-day sign-in: one button per day of the cycle, a coin reward for
// the first six days and car 4 on the seventh. Today's day is signed for
// free; a missed day of the cycle can be made up by watching a video.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "frontend/base_panel.h"
#include "platform/core/clock.h"

namespace vantrel {

class SignPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "SignPanel";
  const char* typeName() const override { return kTypeName; }

  // Day record states ("CheckInRecord" + day).
  static constexpr int kOpen = 0;
  static constexpr int kNotReached = 1;
  static constexpr int kSigned = 2;
  static constexpr int kDays = 7;

  // One day's button and the marks drawn on it.
  struct CheckInButton {
    Ref<Button> button;  // signs today's day
    Ref<GameObject> signedMark;
    Ref<GameObject> signMark;    // today's open day
    Ref<GameObject> lockedMark;  // a day not reached yet
    Ref<Button> buSignBtn;       // the make-up control of a missed day
  };

  Ref<Button> closeBtn;
  std::vector<CheckInButton> checkInButtons;
  std::array<int, kDays> checkInRecords{};
  int diffDay = 0;
  int signId = 0;
  int rewardDay = kDays;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Reads the cycle and the day records and shows them.
  void SetUp();
  // Today's button (day id - 1 is remembered): signs today's day.
  void Sign(int id);
  // A missed day's make-up control: signs day id - 1 after a video.
  void BuSign(int id);

  // The number of calendar days from the cycle start to `today`, capped at
  // the cycle length; 0 when no cycle has started, when its start does not
  // parse and when it lies after today (the clock went back).
  int DaysIntoCycle(const DateTime& today) const;
  // Whether day `day` is a missed day that a make-up sign-in may pay.
  bool IsMissed(int day) const;
  // Whether a make-up video for that day is outstanding.
  bool VideoPending(int day) const;

  // The coins that day `day` pays (days 0 to 5); 0 for day 6, which gives
  // car 4 instead.
  static int DayCoins(int day);

  // The cycle length in use: rewardDay, but never more days than there are
  // records.
  int CycleLength() const;

 private:
  void Reward(int day);
  void SaveRecord(int day);
  void ShowDays();
  bool initialised_ = false;
  std::array<bool, kDays> videoPending_{};
};

}  // namespace vantrel
