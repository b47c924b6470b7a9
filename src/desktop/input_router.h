// Turns the window's raw input into the engine's input state: pointers and
// touches as fingers (the mouse is finger 0), keys as presses and releases,
// the arrow and W/A/S/D keys and a gamepad as the "Horizontal" and
// "Vertical" axes. It knows nothing of SDL; the window translates its
// events into these calls, and tests drive it directly.
//
// Everything reaches the game as changes, the way scripts inject it: an
// axis is set when its value changes, a key is pressed once and released
// once. A finger changes phase at most once per frame (a press and release
// inside one frame becomes a press in this frame and a release in the
// next), because the engine keeps one phase per finger and frame.
//
// Threading: main thread only.
#pragma once

#include <deque>
#include <map>
#include <set>

#include "platform/core/input.h"
#include "platform/math/math.h"

namespace vantrel {

class InputRouter {
 public:
  // Positions in pixels with the origin at the bottom left of the window.
  void PointerDown(int finger, Vector2 position);
  void PointerMove(int finger, Vector2 position);  // ignored while the finger is up
  void PointerUp(int finger, Vector2 position, bool canceled = false);

  void Key(KeyCode key, bool down);
  // Releases every held key and finger (the window lost focus).
  void ReleaseAll();

  // A gamepad's left stick (x right, y down, -1..1) and triggers (0..1).
  void Gamepad(float stickX, float stickY, float leftTrigger, float rightTrigger);

  // Applies what happened since the last call to `input`; call once per
  // frame, before the engine runs it.
  void Flush(InputState& input);

  // What drove last: a finger or mouse press, or a driving key (arrows,
  // W/A/S/D) or the gamepad's stick or triggers. Pointer at first.
  enum class Driver { Pointer, KeysOrPad };
  Driver lastDriver() const { return lastDriver_; }

  // The axis values the keyboard and gamepad ask for now.
  float horizontal() const;
  float vertical() const;

 private:
  struct Event {
    TouchPhase phase;
    Vector2 position;
  };
  std::map<int, std::deque<Event>> pending_;
  std::set<int> down_;  // fingers down as the router has queued them
  std::set<KeyCode> held_;
  std::deque<std::pair<KeyCode, bool>> keyEvents_;
  float padX_ = 0, padY_ = 0, padLeft_ = 0, padRight_ = 0;
  float sentHorizontal_ = 0, sentVertical_ = 0;
  Driver lastDriver_ = Driver::Pointer;
};

}  // namespace vantrel
