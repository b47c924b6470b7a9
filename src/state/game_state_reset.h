// Puts every process-wide value back to its start: the device (screen, data
// folder, language tag, quality), the random generator's seed, Config, the
// coin store's caches, the log, audio, the built-in preference store, the
// clock, the render settings and level-of-detail bias, the game's language,
// and the engine settings the game chooses (data search, vehicle rules). A
// new session starts from here, and so does every test.
#pragma once

namespace vantrel {

void ResetGameState();

}  // namespace vantrel
