#include "content/content.h"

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
  RegisterScenes();
}

}  // namespace vantrel
