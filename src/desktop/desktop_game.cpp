// The game in a window: the play loop, scripts shown in the window, and
// the --screenshot run.
#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iostream>

#include "app/game_options.h"
#include "app/game_session.h"
#include "app/script_runner.h"
#include "desktop/desktop_front_end.h"
#include "platform/core/application.h"

namespace vantrel {

namespace {
int RunScriptInWindow(GameSession& session, DesktopFrontEnd& frontEnd, const GameOptions& options) {
  const std::string& source = *options.script;
  std::ifstream file;
  std::istream* in = OpenScriptSource(source, file, std::cerr);
  if (!in) return 1;
  RegisterDesktopScriptCommands(frontEnd);
  frontEnd.SetScriptMode(true);
  session.Begin();
  ScriptRunner runner(session, std::cout);
  int status = runner.Run(*in);
  // With --screenshot too, the picture is the window at the script's end.
  if (options.screenshot) {
    std::string error;
    if (!frontEnd.SaveScreenshot(*options.screenshot, error)) {
      std::cerr << "vantrel: cannot save the screenshot: " << error << "\n";
      status = 1;
    }
  }
  session.End();
  frontEnd.SetScriptMode(false);
  return status;
}

int PlayLoop(GameSession& session, DesktopFrontEnd& frontEnd, const GameOptions& options) {
  session.Begin();
  Engine& engine = session.engine();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double played = 0;
  int status = 0;
  while (!GameSession::terminationRequested()) {
    if (!frontEnd.PumpEvents(true)) break;  // the window was closed
    const Uint64 now = SDL_GetPerformanceCounter();
    // Real frame times; a stall (a dragged window) counts as a tenth of a
    // second at most, so the game does not jump.
    float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    last = now;
    dt = std::clamp(dt, 0.0f, 0.1f);
    frontEnd.FlushInput(engine);
    session.Frame(dt);  // draws at the end of the frame
    played += dt;
    if (engine.quitRequested()) break;
    if (options.screenshot && played >= options.screenshotAfter) {
      std::string error;
      if (!frontEnd.SaveScreenshot(*options.screenshot, error)) {
        std::cerr << "vantrel: cannot save the screenshot: " << error << "\n";
        status = 1;
      }
      break;
    }
    // Without vertical sync the game's frame-rate target paces the loop, so
    // a menu does not spin a core at hundreds of frames per second.
    const int target = Application::targetFrameRate();
    if (!options.screenshot && target > 0 && SDL_GL_GetSwapInterval() == 0) {
      const double spent =
          static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
      const double rest = 1.0 / target - spent;
      if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
  }
  session.End();
  return status;
}
}  // namespace

int RunDesktopGame(const GameOptions& options, DesktopFrontEnd& frontEnd) {
  GameSession session(options);
  frontEnd.Attach(session.engine(), options.dpi);
  const int status = options.script ? RunScriptInWindow(session, frontEnd, options)
                                    : PlayLoop(session, frontEnd, options);
  frontEnd.Detach();
  return status;
}

}  // namespace vantrel
