/*
 * Queues pointer and key events as they arrive, keeps the latest gamepad values, and passes
 * everything on in Flush. Each finger has its own queue, drained only up to a phase change, while
 * key events all go out in arrival order. The axes are computed from the held keys and pad values
 * at that moment. The sets of held keys and fingers describe the state as queued, not as
 * delivered, and filter out duplicates and stray events.
 */
#include "desktop/input_router.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDeadZone = 0.05f;

// With a zone of 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5. Output
// grows from 0 at the zone's edge instead of jumping.
float DeadZone(float v, float zone) {
  if (std::fabs(v) < zone) return 0;
  // Rescale so the value still reaches 1 at full deflection.
  return std::copysign((std::fabs(v) - zone) / (1 - zone), v);
}
bool DrivingKey(KeyCode key) {
  switch (key) {
    case KeyCode::UpArrow:
    case KeyCode::DownArrow:
    case KeyCode::LeftArrow:
    case KeyCode::RightArrow:
    case KeyCode::W:
    case KeyCode::A:
    case KeyCode::S:
    case KeyCode::D:
      return true;
    default:
      return false;
  }
}
}  // namespace

void InputRouter::PointerDown(int finger, Vector2 position) {
  if (down_.count(finger)) return;
  down_.insert(finger);
  lastDriver_ = Driver::Pointer;
  pending_[finger].push_back({TouchPhase::Began, position});
}

void InputRouter::PointerMove(int finger, Vector2 position) {
  if (!down_.count(finger)) return;
  pending_[finger].push_back({TouchPhase::Moved, position});
}

void InputRouter::PointerUp(int finger, Vector2 position, bool canceled) {
  // A release without a press is dropped, such as the real one that arrives after ReleaseAll has
  // already cancelled the finger.
  if (!down_.erase(finger)) return;
  pending_[finger].push_back({canceled ? TouchPhase::Canceled : TouchPhase::Ended, position});
}

void InputRouter::Key(KeyCode key, bool down) {
  // Key repeat and duplicate events change nothing.
  if (down == (held_.count(key) > 0)) return;
  if (down) {
    held_.insert(key);
    if (DrivingKey(key)) lastDriver_ = Driver::KeysOrPad;
  } else {
    held_.erase(key);
  }
  keyEvents_.emplace_back(key, down);
}

void InputRouter::ReleaseAll() {
  // Loops over copies, because Key and PointerUp erase from the sets being walked.
  for (KeyCode key : std::set<KeyCode>(held_)) Key(key, false);
  for (int finger : std::set<int>(down_)) {
    Vector2 at;
    auto it = pending_.find(finger);
    if (it != pending_.end() && !it->second.empty()) at = it->second.back().position;
    PointerUp(finger, at, true);
  }
  padX_ = padY_ = padLeft_ = padRight_ = 0;
}

void InputRouter::Gamepad(float stickX, float stickY, float leftTrigger, float rightTrigger) {
  padX_ = DeadZone(std::clamp(stickX, -1.0f, 1.0f), kStickDeadZone);
  padY_ = DeadZone(std::clamp(stickY, -1.0f, 1.0f), kStickDeadZone);
  padLeft_ = DeadZone(std::clamp(leftTrigger, 0.0f, 1.0f), kTriggerDeadZone);
  padRight_ = DeadZone(std::clamp(rightTrigger, 0.0f, 1.0f), kTriggerDeadZone);
  // A pad at rest inside its dead zones changes nothing here, so regular calls do not take over
  // from the pointer.
  if (padX_ != 0 || padY_ != 0 || padLeft_ != 0 || padRight_ != 0) lastDriver_ = Driver::KeysOrPad;
}

float InputRouter::horizontal() const {
  const bool right = held_.count(KeyCode::RightArrow) || held_.count(KeyCode::D);
  const bool left = held_.count(KeyCode::LeftArrow) || held_.count(KeyCode::A);
  // Opposite keys cancel to 0, and the stick then decides. Two keys for the same direction count
  // once.
  const float keys = static_cast<float>(right) - static_cast<float>(left);
  return keys != 0 ? keys : padX_;
}

float InputRouter::vertical() const {
  const bool up = held_.count(KeyCode::UpArrow) || held_.count(KeyCode::W);
  const bool down = held_.count(KeyCode::DownArrow) || held_.count(KeyCode::S);
  const float keys = static_cast<float>(up) - static_cast<float>(down);
  if (keys != 0) return keys;
  // Triggers drive (right) and brake (left); without them the stick does.
  const float triggers = padRight_ - padLeft_;
  // The stick's y points down, so it is negated to make up positive. Equal triggers cancel and
  // leave the stick in charge.
  return triggers != 0 ? triggers : -padY_;
}

void InputRouter::Flush(InputState& input) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    std::deque<Event>& events = it->second;
    bool first = true;
    // Moves are delivered together, but any other phase ends the finger's turn. A queue of Began,
    // Moved, Ended gives Began in this call, then Moved and Ended in the next.
    while (!events.empty()) {
      const Event e = events.front();
      // A phase change other than the first of this frame waits a frame.
      if (e.phase == TouchPhase::Began && !first) break;
      events.pop_front();
      input.InjectTouch(it->first, e.phase, e.position);
      first = false;
      if (e.phase != TouchPhase::Moved) break;
    }
    // A queue with events left stays in the map for the next call.
    it = events.empty() ? pending_.erase(it) : std::next(it);
  }

  for (auto [key, down] : keyEvents_) {
    if (down) {
      input.PressKey(key);
    } else {
      input.ReleaseKey(key);
    }
  }
  keyEvents_.clear();

  const float h = horizontal(), v = vertical();
  // The sent values start at 0, so an idle router does not call SetAxis at all.
  if (h != sentHorizontal_) {
    input.SetAxis("Horizontal", h);
    sentHorizontal_ = h;
  }
  if (v != sentVertical_) {
    input.SetAxis("Vertical", v);
    sentVertical_ = v;
  }
}

}  // namespace vantrel
