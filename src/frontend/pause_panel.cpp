#include "frontend/pause_panel.h"

#include "frontend/ad_show.h"
#include "frontend/brawn_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "state/brawn_manager.h"

namespace vantrel {

void PausePanel::Init() {
  WireButton(restartBtn, [this] { Restart(); });
  WireButton(homeBtn, [this] { GoHome(); });
  WireButton(resumeBtn, [this] { Resume(); });
}

void PausePanel::ShowPanel() {
  leaving_ = false;
  PanelFadeIn();  // on real time, so it plays with the game stopped
  Time::setTimeScale(0);
  AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  Time::setTimeScale(1);
  AdShow::AdInGame();
}

void PausePanel::Restart() {
  if (leaving_) return;
  BrawnManager& store = BrawnManager::instance();
  if (store.Brawns() < 1) {
    // The game stays stopped behind the stamina panel: nothing drives on
    // while the player decides.
    UIManager::instance().ShowPanel<BrawnPanel>();
    return;
  }
  leaving_ = true;
  Time::setTimeScale(1);
  store.SetBrawns(store.Brawns() - 1);
  SceneManager::LoadScene("LoadScene");
  AdShow::AdInGame();
}

void PausePanel::GoHome() {
  if (leaving_) return;
  leaving_ = true;
  Time::setTimeScale(1);
  SceneManager::LoadScene("LoadHomeScene");
  AdShow::AdHome();
}

void PausePanel::Resume() { UIManager::instance().HidePanel<PausePanel>(); }

}  // namespace vantrel
