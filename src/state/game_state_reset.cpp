#include "state/game_state_reset.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/render.h"
#include "state/brawn_manager.h"
#include "state/config.h"

namespace vantrel {

void ResetGameState() {
  Config::Reset();
  BrawnManager::ResetInstance();
  Audio::Reset();
  Debug::Clear();
  PlayerPrefs::Use(nullptr);
  PlayerPrefs::ResetInMemory();
  Clock::Use(nullptr);
  RenderSettings::Reset();
}

}  // namespace vantrel
