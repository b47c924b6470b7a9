// The `vantrel` command: the game in a window, or headless for scripts,
// tests and the autopilot demo.
#include <fstream>
#include <iostream>

#include "app/autopilot_demo.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/script_runner.h"
#include "desktop/desktop_front_end.h"

using namespace vantrel;

namespace {
int RunScript(GameSession& session, const std::string& source) {
  std::ifstream file;
  std::istream* in = OpenScriptSource(source, file, std::cerr);
  if (!in) return 1;
  session.Begin();
  ScriptRunner runner(session, std::cout);
  const int status = runner.Run(*in);
  session.End();
  return status;
}
}  // namespace

int main(int argc, char** argv) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (parsed.exitNow) return *parsed.exitNow;
  GameOptions& options = parsed.options;

  GameSession::InstallSignalHandlers();
  // Check the script before the game opens its store, so a typo in the
  // file name changes nothing on disk.
  if (options.script && *options.script != "-" && !std::ifstream(*options.script)) {
    std::cerr << "vantrel: cannot read script " << *options.script << "\n";
    return 1;
  }

  if (!options.headless) {
    // Without a display a player still gets the game: the headless demo.
    // A screenshot or a script meant for the window cannot do without one.
    if (!DesktopFrontEnd::DisplayAvailable()) {
      if (options.screenshot || options.script) {
        std::cerr << "vantrel: no display for the window (DISPLAY and WAYLAND_DISPLAY are unset "
                     "or unreachable); run with --headless, or under xvfb-run\n";
        return 1;
      }
      std::cerr << "vantrel: no display; playing the headless demo\n";
      options.headless = true;
    } else {
      DesktopFrontEnd frontEnd;
      DesktopSettings settings;
      settings.width = options.screenWidth;
      settings.height = options.screenHeight;
      // Scripts and screenshots run as fast as the machine draws.
      settings.vsync = !options.script && !options.screenshot;
      std::string error;
      if (!frontEnd.Open(settings, error)) {
        std::cerr << "vantrel: " << error << "\n";
        return 1;
      }
      const int status = RunDesktopGame(options, frontEnd);
      if (GameSession::terminationRequested()) return 128 + GameSession::terminationSignal();
      return status;
    }
  }
  GameSession session(options);
  const int status = options.script ? RunScript(session, *options.script)
                                    : RunAutopilotDemo(session, std::cout);
  // Ended by a signal: the game has saved and closed; say how it ended.
  if (GameSession::terminationRequested()) return 128 + GameSession::terminationSignal();
  return status;
}
