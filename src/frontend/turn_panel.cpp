#include "frontend/turn_panel.h"

#include <string>

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/tips_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/schedule.h"
#include "state/brawn_manager.h"

namespace vantrel {

TurnPanel::Prize TurnPanel::PrizeOf(int segment) {
  switch (segment) {
    case 1:
      return {true, 100};
    case 2:
      return {false, 1};
    case 3:
      return {true, 200};
    case 4:
      return {false, 2};
    case 5:
      return {true, 300};
    case 6:
      return {false, 3};
    case 7:
      return {true, 400};
    default:
      return {true, 0};  // the eighth segment is never drawn
  }
}

void TurnPanel::Init() {
  WireButton(coinDrawBtn, [this] { PlayTurn(); });
  WireButton(adDrawBtn, [this] { AdPlayTurn(); });
  WireButton(closeBtn, [this] {
    // Closing now would lose the prize of the spin under way.
    if (Busy()) return;
    UIManager::instance().HidePanel<TurnPanel>();
  });
  if (Text* t = drawPrice.get()) t->text = std::to_string(price);
}

void TurnPanel::ShowPanel() {
  PanelFadeIn();
  AdShow::AdOther();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

bool TurnPanel::Busy() const { return seriesRunning_ || sequence.IsActive(); }

void TurnPanel::PlayTurn() {
  // A new spin would void the running one.
  if (Busy()) return;
  BrawnManager& store = BrawnManager::instance();
  if (store.Coins() < price) {
    UIManager::instance().ShowPanel("GetCoinsPanel");
    return;
  }
  store.DelCoins(price);
  MainPanel::RefreshLabels();
  PlayDraw();
}

void TurnPanel::AdPlayTurn() {
  if (Busy()) return;
  // The series holds the wheel from the request on, so that no paid spin
  // starts under the video and a second press asks for no second video.
  seriesRunning_ = true;
  AdShow::ShowVideo(
      "Draws",
      [this](bool watched) {
        if (!watched) {
          seriesRunning_ = false;
          AdShow::AdAlert("抽奖失败!", "Lottery failed!");
          return;
        }
        StartCoroutine(DrawSeries());
      },
      this);
}

Routine TurnPanel::DrawSeries() {
  for (int i = 0; i < kVideoSpins; ++i) {
    PlayDraw();
    co_await WaitUntil{[this] { return Drawflag; }};
  }
  seriesRunning_ = false;
  Debug::Log("结束抽奖");
}

void TurnPanel::PlayDraw() {
  sequence.Kill();
  Image* wheel = turnTable.get();
  if (!wheel) return;
  Drawflag = false;
  prizeOut_ = false;
  ++spinCount_;
  dwId = Random::Range(1, kSegments);  // 1..7: the eighth segment never wins
  const int k = Random::Range(4, 6);   // 4 or 5 full turns, and one more
  Transform& t = wheel->transform();
  const float c = t.localEulerAngles().z;
  // Turning by minus the current angle first brings the wheel to 0 from
  // wherever it stands, so it always comes to rest on the drawn segment.
  const float turn = -(c + (k + 1) * 360.0f - (dwId - 1) * kSegmentAngle);
  sequence = Tweens::LocalRotateBy(t, {0, 0, turn}, kSpinSeconds)
                 .SetEase(Ease::InOutCubic)
                 .SetUpdate(true)
                 .OnComplete([this] { OnSpinEnd(); });
}

void TurnPanel::OnSpinEnd() {
  const Prize prize = PrizeOf(dwId);
  BrawnManager& store = BrawnManager::instance();
  if (prize.coins) {
    store.AddCoins(prize.count);
  } else {
    store.AddBrawns(prize.count);
  }
  MainPanel::RefreshLabels();
  prizeOut_ = true;
  TipsPanel* tips = UIManager::instance().ShowPanel<TipsPanel>();
  if (!tips) {
    // Nothing to show the prize in: it counts as collected at once, so a
    // series does not wait for ever.
    PrizeCollected();
    return;
  }
  Ref<TurnPanel> self(this);
  const int spin = spinCount_;
  tips->UpdateContext(prize.coins ? TipsPanel::kCoins : TipsPanel::kStamina, prize.count,
                      [self, spin] {
                        MainPanel::RefreshLabels();
                        // A prize of an earlier spin collected late does not
                        // release the spin under way.
                        if (TurnPanel* panel = self.get())
                          if (panel->spinCount_ == spin) panel->PrizeCollected();
                      });
}

void TurnPanel::PrizeCollected() {
  MainPanel::RefreshLabels();
  // Only a prize that has been paid can be collected; a call in the middle
  // of a spin must not release the next one.
  if (!prizeOut_) return;
  prizeOut_ = false;
  Drawflag = true;
}

}  // namespace vantrel
