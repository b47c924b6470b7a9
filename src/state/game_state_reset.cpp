/*
 * Resets process-wide state in one pass, covering the device, random seed, Config fields, audio,
 * log, preferences, clock, render settings and language. The game's engine settings are applied
 * last, so no reset before them can undo what they set.
 */
#include "state/game_state_reset.h"

#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/engine_settings.h"
#include "state/language_manager.h"

namespace vantrel {

void ResetGameState() {
  Application::ResetDevice();
  Random::InitState(Random::kDefaultSeed);
  Config::Reset();
  BrawnManager::ResetInstance();
  Audio::Reset();
  Debug::Clear();
  PlayerPrefs::Use(nullptr);
  PlayerPrefs::ResetInMemory();
  Clock::Use(nullptr);
  RenderSettings::Reset();
  LODGroup::lodBias = 1;
  LanguageManager::mLanguage = LanguageManager::English;
  ApplyGameEngineSettings();
}

}  // namespace vantrel
