#include "content/pause_layer.h"

#include <cstdlib>
#include <string>

#include "controls/manage_gui.h"
#include "hud/pause_gui.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"

namespace vantrel {

namespace {
using Args = OperationRegistry::Args;

bool ParseUnit(const std::string& text, float& value) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(v >= 0.f && v <= 1.f)) return false;
  value = v;
  return true;
}

void RegisterOperations() {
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
}
}  // namespace

void BuildPauseLayer(ManageGUI* overlay) {
  RegisterOperations();
  auto* pause = GameObject::Create(PauseGui::kObjectName)->AddComponent<PauseGui>();
  if (!overlay) return;
  pause->myGui = overlay;
  overlay->openPause = [dialog = Ref<PauseGui>(pause)](bool paused) {
    if (PauseGui* gui = dialog.get()) gui->PauseChanged(paused);
  };
}

}  // namespace vantrel
