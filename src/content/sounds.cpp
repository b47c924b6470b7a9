// Every sound the game names. The desktop back end synthesises each one
// from its name; headless runs record which ones started.
#include <memory>

#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"

namespace vantrel {

void RegisterSounds() {
  struct Sound {
    const char* name;
    float seconds;
  };
  static const Sound kSounds[] = {
      {"Sounds/Button", 0.15f},      {"Sounds/Win", 2.0f},        {"Sounds/Lost", 2.0f},
      {"Sounds/Coin", 0.3f},         {"Sounds/Multiplier", 0.4f}, {"Sounds/Engine", 1.0f},
      {"Sounds/Skid", 1.0f},         {"Sounds/Siren", 2.0f},      {"Sounds/Water", 1.5f},
      {"Sounds/Music", 30.0f},       {"Sounds/DriftEnd", 0.6f},   {"Sounds/Crash", 0.8f},
      {"Sounds/MissionStart", 0.8f}, {"Sounds/Finish", 1.5f},     {"Sounds/Rotor", 1.0f},
  };
  for (const Sound& s : kSounds)
    Resources::RegisterAsset(s.name, std::make_shared<AudioClip>(AudioClip{s.name, s.seconds}));
}

}  // namespace vantrel
