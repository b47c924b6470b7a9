#include "content/content.h"

#include "car/car_physics.h"
#include "content/drift_layer.h"
#include "content/mission_prefabs.h"
#include "content/missions_scene.h"
#include "content/panels_missions.h"
#include "frontend/game_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/engine.h"

namespace vantrel {

void LinkGameLayers() {
  // The rules below the front end reach its panels, and a car its drift
  // panel, through links that only this layer, which sees both, can set.
  UIManager::InstallAsPanelDirectory();
  CarPhysics::driftPanelFinder = []() -> DriftManager* {
    if (!Engine::current()) return nullptr;
    // A scene with a drift panel of its own (the older driving screen)
    // scores there: the in-game panel, hidden in such a scene, would count
    // and pay where the player sees nothing.
    if (DriftManager* own = SceneDriftPanel()) return own;
    auto* panel = dynamic_cast<GamePanel*>(UIManager::instance().LivePanel(GamePanel::kTypeName));
    return panel ? panel->driftManager.get() : nullptr;
  };
}

void RegisterContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  LinkGameLayers();
  RegisterSounds();
  RegisterDecals();
  RegisterPrefabs();
  RegisterHomePanels();
  RegisterLoadingPanels();
  RegisterInGamePanels();
  RegisterRewardPanels();
  RegisterDailyPanels();
  RegisterGaragePanels();
  RegisterMissionPrefabs();
  RegisterMissionScreens();
  RegisterMissionManager();
  RegisterScenes();
}

}  // namespace vantrel
