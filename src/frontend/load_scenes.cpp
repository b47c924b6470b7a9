#include "frontend/load_scenes.h"

#include <string>

#include "frontend/load_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "state/brawn_manager.h"

namespace vantrel {

void LoadingStep::Start() {
  Time::setTimeScale(1);
  UIManager& ui = UIManager::instance();
  // Every live panel goes, not only the game's screens: a settings, fuel,
  // stamina or message panel left open would otherwise follow the player
  // into the next scene, since the canvas outlives the scenes.
  ui.HideAllPanels(LoadPanel::kTypeName);
  ui.ShowPanel<LoadPanel>();
  if (LoadPanel* bar = ui.GetPanel<LoadPanel>()) {
    bar->GoMain(Action());
  } else {
    // Without its bar the step still has to lead on.
    Action()();
  }
}

std::function<void()> LoadingStep::Action() const {
  return [scene = std::string(target())] { SceneManager::LoadScene(scene); };
}

std::function<void()> LoadScene::Action() const {
  return [load = LoadingStep::Action()] {
    Debug::Log("关卡" + std::to_string(BrawnManager::instance().tempLevelId));
    load();
  };
}

}  // namespace vantrel
