#include "frontend/unlock_panel.h"

#include "frontend/ad_show.h"
#include "frontend/level_panel.h"
#include "frontend/ui_manager.h"
#include "state/brawn_manager.h"

namespace vantrel {

void UnlockPanel::Init() {
  WireButton(closeBtn, [] { UIManager::instance().HidePanel<UnlockPanel>(); });
  WireButton(unLockBtn, [this] { UnLockLevel(); });
}

void UnlockPanel::ShowPanel() {
  PanelFadeIn();
  AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void UnlockPanel::UnLockLevel() {
  // With every level open there is nothing to unlock: a video would cost
  // the player time and raise the count past the last level.
  if (BrawnManager::instance().Levels() >= LevelPanel::kLevelCount) return;
  // One video unlocks one level: a second press while it plays asks nothing.
  if (waiting_) return;
  waiting_ = true;
  AdShow::ShowVideo(
      "unLock",
      [this](bool watched) {
        waiting_ = false;
        if (!watched) {
          AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
          return;
        }
        BrawnManager::instance().NextLevel();
        if (auto* levels =
                dynamic_cast<LevelPanel*>(UIManager::instance().LivePanel(LevelPanel::kTypeName)))
          levels->SetUnLockingStatus();
        UIManager::instance().HidePanel<UnlockPanel>();
        AdShow::AdAlert("恭喜成功解锁下一关卡!",
                        "Congratulations on successfully unlocking the next level!");
      },
      this);
}

}  // namespace vantrel
