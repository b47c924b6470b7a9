/*
 * Shows a lost mission and leads out of it by restart, by home, or on its own once the game's step
 * moves on. The functions in result_panels carry out the actions, and the panel lends them its
 * leaving flag by reference, so one accepted action blocks both buttons. Showing records the
 * current step, which Update compares with the live one.
 */
#include "frontend/lost_panel.h"

#include "frontend/ad_show.h"
#include "frontend/bk_music.h"
#include "frontend/brawn_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "state/brawn_manager.h"
#include "state/config.h"

namespace vantrel {

namespace result_panels {

bool SpendStamina() {
  BrawnManager& store = BrawnManager::instance();
  if (store.Brawns() <= 0) {
    UIManager::instance().ShowPanel<BrawnPanel>();
    return false;
  }
  store.SetBrawns(store.Brawns() - 1);
  return true;
}

bool MovedOn(int shownStep) {
  const int step = Config::Step;
  // Only a change counts: a panel shown while the step was already one of these two stays up.
  return step != shownStep &&
         (step == Config::stepInGameButNotReady || step == Config::stepLoadingMission);
}

void Restart(bool& leaving) {
  if (leaving) return;
  Time::setTimeScale(1);
  if (!SpendStamina()) return;
  leaving = true;
  SceneManager::LoadScene("LoadScene");
  AdShow::AdInGame();
}

void GoHome(bool& leaving) {
  if (leaving) return;
  leaving = true;
  Time::setTimeScale(1);
  SceneManager::LoadScene("LoadHomeScene");
  AdShow::AdHome();
}

void WireClickAfter(const Ref<Button>& button, std::function<void()> action) {
  BasePanel::WireButton(
      button,
      [action = std::move(action)] {
        action();
        BasePanel::ClickSound();
      },
      false);
}

}  // namespace result_panels

void LostPanel::Init() {
  result_panels::WireClickAfter(restartBtn, [this] { Restart(); });
  result_panels::WireClickAfter(homeBtn, [this] { GoHome(); });
}

void LostPanel::ShowPanel() {
  PanelFadeIn();
  ShowReason();
  // Shown again before a hide, the panel repeats only the fade and the reason; the flags and the
  // recorded step stand until HidePanel clears announced_.
  if (announced_) return;
  announced_ = true;
  leaving_ = false;
  shownStep_ = Config::Step;
  BKMusic::PlaySound("Sounds/Lost");
  AdShow::AdLost();
  AdShow::ReqOperate(4);
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  announced_ = false;
  Config::failedExplication.clear();
  AdShow::AdInGame();
}

void LostPanel::Update() {
  // The reason may be given just after the panel came up.
  ShowReason();
  // hiding() keeps this from asking for the hide again while one is already running.
  if (announced_ && !leaving_ && !hiding() && result_panels::MovedOn(shownStep_))
    UIManager::instance().HidePanel<LostPanel>();
}

void LostPanel::ShowReason() {
  Text* label = textFailedExplication.get();
  if (!label) return;
  // Update comes through here continually, so the label is written only when the reason differs.
  if (label->text != Config::failedExplication) label->text = Config::failedExplication;
  label->gameObject().SetActive(!Config::failedExplication.empty());
}

void LostPanel::Restart() { result_panels::Restart(leaving_); }

void LostPanel::GoHome() { result_panels::GoHome(leaving_); }

}  // namespace vantrel
