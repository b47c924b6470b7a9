// The game's content: scenes, prefabs and sounds, registered by name.
#pragma once

namespace vantrel {

// The scene the game opens with; its loading bar leads to "MainMenu".
inline constexpr const char* kStartSceneName = "Start";

// Registers every scene, prefab and asset of the game. Idempotent.
void RegisterContent();

// The parts, for content files to call from RegisterContent.
void RegisterScenes();
void RegisterPrefabs();
void RegisterSounds();

}  // namespace vantrel
