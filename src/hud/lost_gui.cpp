#include "hud/lost_gui.h"

#include "hud/pause_gui.h"
#include "missions/manage_dialog.h"
#include "missions/manage_mission.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "state/config.h"
#include "state/language_manager.h"

namespace vantrel {

namespace {
constexpr float kShowDelaySeconds = 1;
}

void LostGui::Update() {
  // The mission manager ends the game in the lost step; the dialog follows
  // it, whoever called the loss.
  const int step = Config::Step;
  if (step == lastStep_) return;
  const bool lost = step == Config::stepFinFailed;
  const bool wasLost = lastStep_ == Config::stepFinFailed;
  lastStep_ = step;
  if (lost) {
    showLost(true);
  } else if (wasLost) {
    CancelInvoke(kShowLater);
  }
}

void LostGui::OnDestroy() {
  // The lost screen outlives this scene; the front end's own driving scene
  // shows it without the older layer's retry.
  ShowOwnWidgets(false);
}

void LostGui::ShowOwnWidgets(bool shown) {
  if (Text* retry = myRetry.get()) {
    Transform* button = retry->transform().parent();
    (button ? &button->gameObject() : &retry->gameObject())->SetActive(shown);
  }
  if (GameObject* abort = myBTAbortMission.get()) abort->SetActive(shown);
  if (Text* reason = textFailedExplication.get()) reason->gameObject().SetActive(shown);
}

void LostGui::showLost(bool yes) {
  if (yes) {
    Invoke(
        kShowLater, [this] { ShowLostDialog(); }, kShowDelaySeconds);
    return;
  }
  CancelInvoke(kShowLater);
  if (ManageDialog* dialogs = ManageDialog::Find()) dialogs->showLost(false);
  dontShowInt = false;
}

void LostGui::ShowLostDialog() {
  if (ManageDialog* dialogs = ManageDialog::Find()) dialogs->showLost(true);
  if (attachToPanel) attachToPanel();
  ShowOwnWidgets(true);
  const bool mission = Config::MissionStep != Config::mstepNone;
  if (GameObject* abort = myBTAbortMission.get()) abort->SetActive(mission);
  if (Text* retry = myRetry.get())
    retry->text = mission ? LanguageManager::Pick("重新开始任务", "RETRY MISSION")
                          : LanguageManager::Pick("复原", "RESPAWN");
  if (Text* reason = textFailedExplication.get()) {
    // A reason left from an earlier loss is not this loss's.
    reason->text = Config::failedExplication;
    reason->gameObject().SetActive(!reason->text.empty());
  }
  Config::failedExplication.clear();
}

void LostGui::onClick_Home() {
  Time::setTimeScale(1);
  SceneManager::LoadScene(PauseGui::HomeScene());
}

void LostGui::OnClickRetryMission() {
  Debug::Log("ShowADOnPlay");
  dontShowInt = true;
  if (ManageMission* missions = Config::myMissionManager.get()) missions->onClickLostEndRetry();
}

}  // namespace vantrel
