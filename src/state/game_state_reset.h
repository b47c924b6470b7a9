// Puts every process-wide game state back to its start: Config, the coin
// store's caches, the log, audio, the built-in preference store and the
// clock. A new session or a test starts from here.
#pragma once

namespace vantrel {

void ResetGameState();

}  // namespace vantrel
