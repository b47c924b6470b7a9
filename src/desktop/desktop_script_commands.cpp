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
//   mouse move X Y           move the mouse to pixel (X, Y) (a drag while the
//                            button is down); one frame
//   finger down|move|up ID X Y
//                            a touch screen's finger ID (any number; the game
//                            numbers fingers 1, 2, ... as they go down) pressed,
//                            moved or lifted at pixel (X, Y), origin bottom left,
//                            as SDL's finger events; one frame
//   keyboard KEY down|up     press or release a key (Up, Down, Left, Right, W, A,
//                            S, D, L, Escape, Space, Return) through the event
//                            queue; runs one frame
//
// They exercise the path a player's input takes (SDL events, the input
// router, the engine's input state), which the headless commands skip.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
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

// Pushes a finger event of the one touch screen scripts have; SDL gives
// finger places as 0..1 of the window, y from the top.
void PushFinger(Uint32 type, SDL_FingerID finger, Vector2 pixel) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = pixel.x / static_cast<float>(gFrontEnd->width());
  e.tfinger.y = 1 - pixel.y / static_cast<float>(gFrontEnd->height());
  e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
  e.tfinger.windowID = SDL_GetWindowID(gFrontEnd->window());
  SDL_PushEvent(&e);
}

bool ParsePixel(const ScriptWord& xWord, const ScriptWord& yWord, Vector2& pixel) {
  char* end = nullptr;
  const float x = std::strtof(xWord.text.c_str(), &end);
  if (!end || *end || xWord.text.empty()) return false;
  const float y = std::strtof(yWord.text.c_str(), &end);
  if (!end || *end || yWord.text.empty() || !std::isfinite(x) || !std::isfinite(y)) return false;
  pixel = Vector2(x, y);
  return true;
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
  static const std::map<std::string, Uint32> kActions = {
      {"down", SDL_MOUSEBUTTONDOWN}, {"up", SDL_MOUSEBUTTONUP}, {"move", SDL_MOUSEMOTION}};
  Vector2 pixel;
  if (w.size() == 4 && kActions.count(w[1].text) && ParsePixel(w[2], w[3], pixel)) {
    PushMouse(kActions.at(w[1].text), pixel);
    DeliverAndRun(r);
    return {};
  }
  return "usage: mouse click PATH or mouse down|up|move X Y";
}

std::string CmdFinger(ScriptRunner& r, const std::string&, const Words& w) {
  static const std::map<std::string, Uint32> kActions = {
      {"down", SDL_FINGERDOWN}, {"move", SDL_FINGERMOTION}, {"up", SDL_FINGERUP}};
  static const char* kUsage = "usage: finger down|move|up ID X Y";
  if (w.size() != 5 || !kActions.count(w[1].text)) return kUsage;
  char* end = nullptr;
  const long long id = std::strtoll(w[2].text.c_str(), &end, 10);
  Vector2 pixel;
  if (w[2].text.empty() || !end || *end || !ParsePixel(w[3], w[4], pixel)) return kUsage;
  PushFinger(kActions.at(w[1].text), static_cast<SDL_FingerID>(id), pixel);
  DeliverAndRun(r);
  return {};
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
  ScriptRunner::RegisterCommand("finger", CmdFinger);
}

}  // namespace vantrel
