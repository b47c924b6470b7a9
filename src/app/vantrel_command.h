// The `vantrel` command: the game in a window, or headless for scripts,
// tests and the autopilot demo. The window itself is the desktop front end,
// a layer above this one, so the program's entry (desktop/main.cpp) hands
// it in as a WindowLauncher.
#pragma once

#include "app/game_options.h"

namespace vantrel {

class WindowLauncher {
 public:
  virtual ~WindowLauncher() = default;
  // True when a window can be opened (a display is reachable).
  virtual bool DisplayAvailable() = 0;
  // Opens the window and plays; returns the exit status.
  virtual int Play(const GameOptions& options) = 0;
};

// Parses the command line and runs the game; returns the exit status.
int RunVantrelCommand(int argc, char** argv, WindowLauncher& window);

}  // namespace vantrel
