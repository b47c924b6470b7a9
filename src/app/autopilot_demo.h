// The headless demo that runs when no script is given: it starts a new game
// as a player would and prints what it reached as one JSON line.
#pragma once

#include <ostream>

#include "app/game_session.h"

namespace vantrel {

// Returns the process exit status.
int RunAutopilotDemo(GameSession& session, std::ostream& out);

}  // namespace vantrel
