#include "content/content.h"

#include "content/mission_prefabs.h"
#include "content/missions_scene.h"
#include "content/panels_missions.h"

namespace vantrel {

void RegisterContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterSounds();
  RegisterPrefabs();
  RegisterHomePanels();
  RegisterLoadingPanels();
  RegisterInGamePanels();
  RegisterRewardPanels();
  RegisterDailyPanels();
  RegisterMissionPrefabs();
  RegisterMissionScreens();
  RegisterMissionManager();
  RegisterScenes();
}

}  // namespace vantrel
