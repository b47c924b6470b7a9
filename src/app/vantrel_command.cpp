#include "app/vantrel_command.h"

#include <fstream>
#include <iostream>
#include <optional>

#include "app/autopilot_demo.h"
#include "app/command_line.h"
#include "app/game_session.h"
#include "app/scratch_folder.h"
#include "app/script_runner.h"

namespace vantrel {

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

int RunVantrelCommand(int argc, char** argv, WindowLauncher& window) {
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
    if (!window.DisplayAvailable()) {
      if (options.screenshot || options.script) {
        std::cerr << "vantrel: no display for the window (DISPLAY and WAYLAND_DISPLAY are unset "
                     "or unreachable); run with --headless, or under xvfb-run\n";
        return 1;
      }
      std::cerr << "vantrel: no display; playing the headless demo\n";
      options.headless = true;
    } else {
      const int status = window.Play(options);
      if (GameSession::terminationRequested()) return 128 + GameSession::terminationSignal();
      return status;
    }
  }
  // The demo plays a new game, as its line reports: in a profile of its
  // own, so that it neither spends the player's stamina and coins nor fails
  // once a saved profile has no stamina left. --data-dir names one to keep.
  std::optional<ScratchFolder> demoProfile;
  if (!options.script && !options.dataDirGiven) {
    demoProfile.emplace("vantrel-demo");
    if (demoProfile->path().empty()) {
      std::cerr << "vantrel: no temporary folder for the demo's new game: " << demoProfile->error()
                << "\n";
      return 1;
    }
    options.dataDir = demoProfile->path();
  }
  GameSession session(options);
  const int status =
      options.script ? RunScript(session, *options.script) : RunAutopilotDemo(session, std::cout);
  // Ended by a signal: the game has saved and closed; say how it ended.
  if (GameSession::terminationRequested()) return 128 + GameSession::terminationSignal();
  return status;
}

}  // namespace vantrel
