// The harness's commands and paths for the UI toolkits and the ad service:
// click, down, up, gui, ads; panel., widget., ads.
#pragma once

namespace vantrel {

void RegisterUiScriptCommands();

}  // namespace vantrel
