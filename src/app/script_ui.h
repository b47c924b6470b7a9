// The harness's commands and paths for the UI toolkits and the ad service:
// click, down, up, gui, ads; panel., widget., ads.
#pragma once

#include <string>

namespace vantrel {

class GameObject;

void RegisterUiScriptCommands();

// A widget by its path ROOT/NAME/NAME...: ROOT a live panel's type or an
// object's name, each further NAME the first descendant of that name. Null,
// with `error` set, when any part is missing.
GameObject* FindWidget(const std::string& path, std::string& error);

}  // namespace vantrel
