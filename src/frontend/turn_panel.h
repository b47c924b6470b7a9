// The lucky wheel: eight segments of 45 degrees, seven of which hold a
// prize of coins or stamina. A spin costs coins, or a video buys a series of
// five spins.
#pragma once

#include <functional>

#include "frontend/base_panel.h"
#include "platform/ui/tween.h"

namespace vantrel {

class Routine;

class TurnPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "TurnPanel";
  const char* typeName() const override { return kTypeName; }

  static constexpr int kSegments = 8;
  static constexpr float kSegmentAngle = 45.0f;
  static constexpr float kSpinSeconds = 4.0f;
  static constexpr int kVideoSpins = 5;

  Ref<Image> turnTable;
  Ref<Button> adDrawBtn;
  Ref<Button> coinDrawBtn;
  Ref<Button> closeBtn;
  int price = 500;
  Ref<Text> drawPrice;
  Tween sequence;        // the running spin
  int dwId = 0;          // the segment drawn, 1..7
  bool Drawflag = true;  // the last prize has been collected

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // One spin for `price` coins, or the coin offer when they are short.
  void PlayTurn();
  // Five spins for a video.
  void AdPlayTurn();
  // One spin: draws the segment and turns the wheel to rest on it.
  void PlayDraw();
  // The prize on show has been collected: the home labels follow and the
  // next spin of a series may start.
  void PrizeCollected();

  // A spin or the video series (its video included) is running; the draw
  // buttons and the close control do nothing meanwhile.
  bool Busy() const;
  bool SeriesRunning() const { return seriesRunning_; }

  // The prize of a segment: coins (true) or stamina (false), and how many.
  struct Prize {
    bool coins;
    int count;
  };
  static Prize PrizeOf(int segment);

 private:
  void OnSpinEnd();
  Routine DrawSeries();
  bool seriesRunning_ = false;  // from the video request to the fifth prize
  int spinCount_ = 0;           // numbers the spins, so a late collect is told apart
  bool prizeOut_ = false;       // the last spin's prize is paid and not yet collected
};

}  // namespace vantrel
