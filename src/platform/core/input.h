// Input state: touches (pixels, origin bottom left), the keyboard axes
// "Horizontal" and "Vertical", keys such as the back key, and the
// accelerometer. A back end (the desktop window) or a script feeds it;
// game code reads it through the Input facade.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace vantrel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  Escape,
  Space,
  Return,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  W,
  A,
  S,
  D,
  F11,
  LeftShift,
  L
};

class InputState {
 public:
  // A touch event for this frame. A finger that is not ended stays down
  // (stationary) in later frames until an Ended or Canceled event. A
  // finger's id is its own from Began to its end, and free again the frame
  // after. Events that do not fit that life are refused (false) and change
  // nothing: a move or end of a finger that is not down, a second end, a
  // Began of a finger already down or ended in this frame. So every touch
  // ends (or is cancelled) exactly once.
  bool InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
  void SetAxis(const std::string& axis, float value);
  void PressKey(KeyCode key);    // down this frame, held until released
  void ReleaseKey(KeyCode key);  // up this frame
  void TapKey(KeyCode key);      // down and up within this frame
  void SetAcceleration(Vector3 a) { acceleration_ = a; }

  const std::vector<Touch>& touches() const { return touches_; }
  float axis(const std::string& axis) const;
  bool keyDown(KeyCode key) const;
  bool key(KeyCode key) const;
  bool keyUp(KeyCode key) const;
  Vector3 acceleration() const { return acceleration_; }

  // Ends the frame: ended touches go away, the others become stationary,
  // one-frame key states clear.
  void EndFrame();

 private:
  std::vector<Touch> touches_;
  std::map<std::string, float> axes_;
  std::map<KeyCode, int> keys_;  // bit 0 held, bit 1 down this frame, bit 2 up this frame
  Vector3 acceleration_{0, 0, -1};
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static float GetAxis(const std::string& axis);
  static float GetAxisRaw(const std::string& axis) { return GetAxis(axis); }
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static Vector3 acceleration();
};

}  // namespace vantrel
