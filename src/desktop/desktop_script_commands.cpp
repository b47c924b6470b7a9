// Script commands that only the window can carry out. A script run with a
// window (`vantrel --script FILE` without --headless) takes every command of
// the headless harness, whose frames now show in the window, plus:
//
//   screenshot FILE          save the window's last frame as a PNG; runs no frame
//   mouse click PATH         move the mouse to the centre of a widget (as `click`
//                            names it) and press and release the left button
//                            through the window's own event queue; runs the
//                            frames until both reached the game (two)
//   mouse down|up X Y        press or release the left button at pixel (X, Y),
//                            origin bottom left, through the event queue; one frame
//   keyboard KEY down|up     press or release a key (Up, Down, Left, Right, W, A,
//                            S, D, L, Escape, Space, Return) through the event
//                            queue; runs one frame
//
// They exercise the path a player's input takes (SDL events, the input
// router, the engine's input state), which the headless commands skip.
#include <SDL.h>

#include <cmath>
#include <map>
#include <sstream>

#include "app/script_runner.h"
#include "app/script_ui.h"
#include "desktop/desktop_front_end.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace vantrel {

namespace {
using Words = std::vector<ScriptWord>;

DesktopFrontEnd* gFrontEnd = nullptr;

// Pushes a left-button event at a pixel (origin bottom left) as the window
// system would deliver it, in window points from the top left.
void PushMouse(Uint32 type, Vector2 pixel) {
  const float scale = gFrontEnd->pixelScale();
  const int x = static_cast<int>(std::lround(pixel.x / scale));
  const int y = static_cast<int>(std::lround((gFrontEnd->height() - pixel.y) / scale));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(gFrontEnd->window());
  motion.motion.x = x;
  motion.motion.y = y;
  SDL_PushEvent(&motion);
  if (type == SDL_MOUSEMOTION) return;
  SDL_Event button{};
  button.type = type;
  button.button.windowID = motion.motion.windowID;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  button.button.clicks = 1;
  button.button.x = x;
  button.button.y = y;
  SDL_PushEvent(&button);
}

// Delivers the queued events through the router and runs one frame.
void DeliverAndRun(ScriptRunner& r) {
  gFrontEnd->PumpEvents(true);
  gFrontEnd->FlushInput(r.session().engine());
  r.Frames(1);
}

std::string CmdScreenshot(ScriptRunner& r, const std::string&, const Words& w) {
  if (w.size() != 2) return "usage: screenshot FILE";
  std::string error;
  if (!gFrontEnd->SaveScreenshot(w[1].text, error)) return "screenshot: " + error;
  r.PrintJson(
      {{"screenshot", w[1].text}, {"width", gFrontEnd->width()}, {"height", gFrontEnd->height()}});
  return {};
}

std::string CmdMouse(ScriptRunner& r, const std::string&, const Words& w) {
  if (w.size() == 3 && w[1].text == "click") {
    std::string error;
    GameObject* widget = FindWidget(w[2].text, error);
    if (!widget) return error;
    auto* rect = widget->GetComponent<RectTransform>();
    if (!rect || !widget->activeInHierarchy()) return "widget is not shown: " + w[2].text;
    const Vector2 centre = rect->ScreenCenter();
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    DeliverAndRun(r);
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    DeliverAndRun(r);
    return {};
  }
  if (w.size() == 4 && (w[1].text == "down" || w[1].text == "up")) {
    char* end = nullptr;
    const float x = std::strtof(w[2].text.c_str(), &end);
    if (!end || *end) return "usage: mouse down|up X Y";
    const float y = std::strtof(w[3].text.c_str(), &end);
    if (!end || *end || !std::isfinite(x) || !std::isfinite(y)) return "usage: mouse down|up X Y";
    PushMouse(w[1].text == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, Vector2(x, y));
    DeliverAndRun(r);
    return {};
  }
  return "usage: mouse click PATH or mouse down|up X Y";
}

std::string CmdKeyboard(ScriptRunner& r, const std::string&, const Words& w) {
  static const std::map<std::string, SDL_Scancode> kKeys = {
      {"Up", SDL_SCANCODE_UP},         {"Down", SDL_SCANCODE_DOWN},
      {"Left", SDL_SCANCODE_LEFT},     {"Right", SDL_SCANCODE_RIGHT},
      {"W", SDL_SCANCODE_W},           {"A", SDL_SCANCODE_A},
      {"S", SDL_SCANCODE_S},           {"D", SDL_SCANCODE_D},
      {"Escape", SDL_SCANCODE_ESCAPE}, {"Space", SDL_SCANCODE_SPACE},
      {"Return", SDL_SCANCODE_RETURN}, {"L", SDL_SCANCODE_L}};
  if (w.size() != 3 || (w[2].text != "down" && w[2].text != "up") || !kKeys.count(w[1].text))
    return "usage: keyboard Up|Down|Left|Right|W|A|S|D|L|Escape|Space|Return down|up";
  SDL_Event e{};
  e.type = w[2].text == "down" ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(gFrontEnd->window());
  e.key.state = w[2].text == "down" ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = kKeys.at(w[1].text);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
  DeliverAndRun(r);
  return {};
}
}  // namespace

void RegisterDesktopScriptCommands(DesktopFrontEnd& frontEnd) {
  gFrontEnd = &frontEnd;
  ScriptRunner::RegisterCommand("screenshot", CmdScreenshot);
  ScriptRunner::RegisterCommand("mouse", CmdMouse);
  ScriptRunner::RegisterCommand("keyboard", CmdKeyboard);
}

}  // namespace vantrel
