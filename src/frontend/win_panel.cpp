/*
 * Runs the win screen from its first showing to the choice of what comes next. ShowPanel does the
 * once-per-win work behind celebrated_, and HidePanel clears that flag for the next win. The
 * buttons share leaving_, which also stops Update from closing the panel while a scene change is
 * under way.
 */
#include "frontend/win_panel.h"

#include "frontend/ad_show.h"
#include "frontend/bk_music.h"
#include "frontend/lost_panel.h"
#include "frontend/ui_manager.h"
#include "missions/win_gui.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "state/brawn_manager.h"
#include "state/config.h"

namespace vantrel {

// Level 23 gives 24; 24 and anything above give 1.
int WinPanel::LevelAfter(int level) { return level >= kLastLevel ? 1 : level + 1; }

void WinPanel::Init() {
  result_panels::WireClickAfter(nextBtn, [this] { Next(); });
  result_panels::WireClickAfter(restartBtn, [this] { Restart(); });
  result_panels::WireClickAfter(homeBtn, [this] { GoHome(); });
}

void WinPanel::ShowPanel() {
  PanelFadeIn();
  if (celebrated_) return;
  celebrated_ = true;
  leaving_ = false;
  shownStep_ = Config::Step;
  BKMusic::PlaySound("Sounds/Win");
  BrawnManager& store = BrawnManager::instance();
  // With 5 levels open, winning level 5 opens another, while replaying level 3 opens none.
  if (store.tempLevelId >= store.Levels()) store.NextLevel();
  AdShow::AdWin();
  if (WinGui* results = FindObjectOfType<WinGui>(true)) results->showWin(true);
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  // A later win in this scene is a new one, with its own jingle and reward.
  celebrated_ = false;
  if (WinGui* results = FindObjectOfType<WinGui>(true)) results->showWin(false);
  AdShow::AdInGame();
}

void WinPanel::Update() {
  if (celebrated_ && !leaving_ && !hiding() && result_panels::MovedOn(shownStep_))
    UIManager::instance().HidePanel<WinPanel>();
}

void WinPanel::Next() {
  if (leaving_) return;
  Time::setTimeScale(1);
  // A refusal returns before leaving_ is set, so the buttons still work afterwards.
  if (!result_panels::SpendStamina()) return;
  leaving_ = true;
  BrawnManager& store = BrawnManager::instance();
  // The new level is stored before the load begins, so the next scene finds it in the store.
  store.tempLevelId = LevelAfter(store.tempLevelId);
  SceneManager::LoadScene("LoadScene");
  AdShow::AdInGame();
}

void WinPanel::Restart() { result_panels::Restart(leaving_); }

void WinPanel::GoHome() { result_panels::GoHome(leaving_); }

}  // namespace vantrel
