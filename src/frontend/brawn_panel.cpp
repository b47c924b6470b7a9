#include "frontend/brawn_panel.h"

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/ui_manager.h"
#include "state/brawn_manager.h"

namespace vantrel {

void BrawnPanel::Init() {
  WireButton(noBtn, [] { UIManager::instance().HidePanel<BrawnPanel>(); });
  WireButton(freeBtn, [this] { GetBrawn(); });
}

void BrawnPanel::ShowPanel() {
  PanelFadeIn();
  AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void BrawnPanel::GetBrawn() {
  // One video pays once: a second tap while it plays, or while the panel
  // slides out after paying, asks for nothing.
  if (waiting_ || hiding()) return;
  waiting_ = true;
  AdShow::ShowVideo(
      "Brawns",
      [this](bool watched) {
        waiting_ = false;
        if (!watched) {
          AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
          return;
        }
        BrawnManager::instance().AddBrawns(kReward);
        MainPanel::RefreshLabels();
        UIManager::instance().HidePanel<BrawnPanel>();
        AdShow::AdAlert("恭喜成功领取10体力!", "Congratulations on successfully get 10 brawns!");
      },
      this);
}

}  // namespace vantrel
