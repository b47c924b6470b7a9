/*
 * Pays random prizes from a claim button, at once or after a watched video. Showing a panel clears
 * the claimed flag; both ways of claiming end in PayOnce, which sets the flag, then draws the
 * prize, pays it and writes its text.
 */
#include "frontend/fd_panels.h"

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/random.h"
#include "state/brawn_manager.h"
#include "state/language_manager.h"

namespace vantrel {

FDPrize DrawFDPrize() {
  FDPrize prize;
  prize.coins = Random::Range(0, 2) == 0;
  // The upper bound is exclusive: Range(0, 2) gives 0 or 1, and Range(1, 4) gives 1 to 3.
  prize.amount = prize.coins ? Random::Range(100, 301) : Random::Range(1, 4);
  return prize;
}

void PayFDPrize(const FDPrize& prize) {
  BrawnManager& store = BrawnManager::instance();
  if (prize.coins) {
    store.AddCoins(prize.amount);
  } else {
    store.AddBrawns(prize.amount);
  }
  MainPanel::RefreshLabels();
}

std::string FDPrizeText(const FDPrize& prize) {
  const std::string amount = "+" + std::to_string(prize.amount) + " ";
  return prize.coins ? amount + LanguageManager::Pick("金币", "coins")
                     : amount + LanguageManager::Pick("体力", "stamina");
}

void FDPanelBase::Init() {
  WireButton(claimBtn, [this] { Claim(); });
  // The close button reaches the panel by its own type name, so one wiring
  // serves both panels.
  WireButton(closeBtn, [name = std::string(typeName())] { UIManager::instance().HidePanel(name); });
}

void FDPanelBase::ShowPanel() {
  PanelFadeIn();
  // Every showing offers one prize.
  claimed_ = false;
  if (Text* t = prizeText.get()) t->text.clear();
  if (Button* b = claimBtn.get()) b->interactable = true;
  AdShow::AdOther();
}

void FDPanelBase::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void FDPanelBase::PayOnce() {
  if (claimed_) return;
  // Set before paying, so a repeated call finds the prize taken.
  claimed_ = true;
  const FDPrize prize = DrawFDPrize();
  PayFDPrize(prize);
  if (Text* t = prizeText.get()) t->text = FDPrizeText(prize);
  if (Button* b = claimBtn.get()) b->interactable = false;
}

void FDYPanel::Claim() {
  if (claimed_ || waiting_) return;
  waiting_ = true;
  AdShow::ShowVideo(
      "Lucky bag rain",
      [this](bool watched) {
        // Cleared on either answer: a failed video leaves claimed_ unset, so the player can try
        // again, while a second tap during the wait is turned away by the check above.
        waiting_ = false;
        if (watched) {
          PayOnce();
        } else {
          AdShow::AdAlert("领取奖励失败!", "Failed to get the reward!");
        }
      },
      this);
}

}  // namespace vantrel
