/*
 * Creates the lost and pause dialogs of a driving scene and connects them to the screens around
 * them. BuildPauseLayer registers the script operations, makes both objects and leaves two
 * callbacks behind: one lets the lost dialog place its controls on the front end's lost panel, the
 * other passes the overlay's pause changes to the pause dialog. The callbacks hold a Ref and test
 * it at each call, so they do nothing once their dialog is gone.
 */
#include "content/pause_layer.h"

#include <cstdlib>
#include <string>

#include "controls/manage_gui.h"
#include "frontend/base_panel.h"
#include "frontend/lost_panel.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "hud/lost_gui.h"
#include "hud/pause_gui.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"

namespace vantrel {

namespace {
using Args = OperationRegistry::Args;

// Accepts a number only if it fills the whole text and lies in 0 to 1: "0.5" passes, while "",
// "0.5x" and "1.5" fail. The range test is written as a negated "inside" so that "nan", which
// strtof parses, is refused too. On failure value keeps what it had.
bool ParseUnit(const std::string& text, float& value) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(v >= 0.f && v <= 1.f)) return false;
  value = v;
  return true;
}

void RegisterOperations() {
  // BuildPauseLayer comes through here for each scene it builds, while the operations need binding
  // once per run.
  static bool registered = false;
  if (registered) return;
  registered = true;
  using P = PauseGui;
  OperationRegistry::Bind<P>("PauseGui", "askForPause", [](P& p, const Args& a) -> std::string {
    if (!a.empty()) return "usage: PauseGui.askForPause (no arguments)";
    p.askForPause();
    return {};
  });
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_ControlButton", &P::onClick_ControlButton);
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_ControlWheel", &P::onClick_ControlWheel);
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_ControlGyro", &P::onClick_ControlGyro);
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_Resume", &P::onClick_Resume);
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_RetryingMission",
                                   &P::onClick_RetryingMission);
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_Retry", &P::onClick_Retry);
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_Garage", &P::onClick_Garage);
  OperationRegistry::BindNoArgs<P>("PauseGui", "onClick_Home", &P::onClick_Home);
  OperationRegistry::Bind<P>("PauseGui", "onClick_Quality", [](P& p, const Args& a) -> std::string {
    float v = 0;
    if (a.size() != 1 || !ParseUnit(a[0], v))
      return "usage: PauseGui.onClick_Quality VALUE (a number from 0 to 1)";
    p.onClick_Quality(v);
    return {};
  });
  OperationRegistry::Bind<P>("PauseGui", "onClickOptionLefthand",
                             [](P& p, const Args& a) -> std::string {
                               if (a.size() != 1 || (a[0] != "0" && a[0] != "1"))
                                 return "usage: PauseGui.onClickOptionLefthand 0|1";
                               p.onClickOptionLefthand(a[0] == "1");
                               return {};
                             });
  OperationRegistry::BindNoArgs<LostGui>("LostGui", "ShowLostDialog", &LostGui::ShowLostDialog);
  OperationRegistry::BindNoArgs<LostGui>("LostGui", "onClick_Home", &LostGui::onClick_Home);
  OperationRegistry::BindNoArgs<LostGui>("LostGui", "OnClickRetryMission",
                                         &LostGui::OnClickRetryMission);
}

// Puts the lost dialog's retry button and reason label on the front end's
// lost panel, once per panel: the panel outlives scene loads, and the
// dialog of each driving scene finds them there again.
void AttachLostDialog(LostGui& dialog) {
  auto* panel = UIManager::instance().GetPanel<LostPanel>();
  if (!panel) return;
  RectTransform* formRect = panel->formTransForm.get();
  if (!formRect) return;
  Transform* form = &formRect->transform();
  // The object names are what marks the panel as already fitted. Renaming "retryBtn" or
  // "lostReason" in only one of its places would add another copy with each scene.
  Transform* retry = form->Find("retryBtn");
  if (!retry) {
    // Over the panel's icon: the panel's restart and home keep their row.
    GameObject* go = ui::MakeImage(form, "retryBtn", {0, 70}, {340, 76}, ui::kGreen, "panel");
    go->AddComponent<Button>();
    Text* caption = ui::MakeLabel(&go->transform(), "Text", "", {0, 0}, {340, 76}, 30);
    caption->gameObject().GetComponent<RectTransform>()->Stretch();
    retry = &go->transform();
  }
  if (!form->Find("lostReason")) {
    // Where the panel shows its own reason, which it hides once the dialog
    // has taken the reason out of the global state.
    ui::MakeLabel(form, "lostReason", "", {0, -30}, {700, 90}, 28);
  }
  auto* button = retry->gameObject().GetComponent<Button>();
  // The button survives from scene to scene, so the listener of the previous dialog must go first.
  // Otherwise the third scene's press would run three listeners and play the click three times.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([target = Ref<LostGui>(&dialog)] {
    BasePanel::ClickSound();
    if (LostGui* gui = target.get()) gui->OnClickRetryMission();
  });
  // Repeated for every dialog, even when nothing was created above, since a new dialog starts
  // without links to the panel's labels.
  if (Transform* label = retry->Find("Text"))
    dialog.myRetry = label->gameObject().GetComponent<Text>();
  if (Transform* reason = form->Find("lostReason"))
    dialog.textFailedExplication = reason->gameObject().GetComponent<Text>();
}
}  // namespace

void BuildPauseLayer(ManageGUI* overlay) {
  RegisterOperations();
  auto* lost = GameObject::Create(LostGui::kObjectName)->AddComponent<LostGui>();
  // Deferred to a callback so that the panel is looked up when the dialog asks for it, not while
  // the scene is being built.
  lost->attachToPanel = [target = Ref<LostGui>(lost)] {
    if (LostGui* dialog = target.get()) AttachLostDialog(*dialog);
  };
  auto* pause = GameObject::Create(PauseGui::kObjectName)->AddComponent<PauseGui>();
  // Without an overlay the pause dialog still exists, but nothing set here tells it about pause
  // changes.
  if (!overlay) return;
  pause->myGui = overlay;
  overlay->openPause = [dialog = Ref<PauseGui>(pause)](bool paused) {
    if (PauseGui* gui = dialog.get()) gui->PauseChanged(paused);
  };
}

}  // namespace vantrel
