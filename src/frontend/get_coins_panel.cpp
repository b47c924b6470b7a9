#include "frontend/get_coins_panel.h"

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/skin_shop_panel.h"
#include "frontend/ui_manager.h"
#include "state/brawn_manager.h"

namespace vantrel {

namespace {

// The garage panel is reached by name only: its coin label is the text
// widget named "coins", as every panel names its widgets after its fields.
// Without a live garage there is nothing to refresh.
void RefreshGarageCoins() {
  BasePanel* garage = UIManager::instance().LivePanel("GaragePanel");
  if (!garage) return;
  for (Text* label : garage->gameObject().GetComponentsInChildren<Text>(true))
    if (label->gameObject().name() == "coins") {
      label->text = std::to_string(BrawnManager::instance().Coins());
      return;
    }
}

}  // namespace

void GetCoinsPanel::Init() {
  WireButton(noBtn, [] { UIManager::instance().HidePanel<GetCoinsPanel>(); });
  WireButton(freeBtn, [this] { GetCoins(); });
}

void GetCoinsPanel::ShowPanel() {
  PanelFadeIn();
  AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void GetCoinsPanel::GetCoins() {
  // One video pays once: a second tap while it plays, or while the panel
  // slides out after paying, asks for nothing.
  if (waiting_ || hiding()) return;
  waiting_ = true;
  AdShow::ShowVideo(
      "Coins",
      [this](bool watched) {
        waiting_ = false;
        if (!watched) {
          AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
          return;
        }
        BrawnManager::instance().AddCoins(kReward);
        MainPanel::RefreshLabels();
        RefreshGarageCoins();
        // The skin shop opens this panel when the player is short of coins;
        // its balance must follow too.
        if (auto* shop = dynamic_cast<SkinShopPanel*>(
                UIManager::instance().LivePanel(SkinShopPanel::kTypeName)))
          shop->ChangeCoins();
        UIManager::instance().HidePanel<GetCoinsPanel>();
        AdShow::AdAlert("恭喜成功领取3000金币!", "Congratulations on successfully get 3000 coins!");
      },
      this);
}

}  // namespace vantrel
