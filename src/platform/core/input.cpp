/*
 * Keeps the touches, axis values and key bits of the current frame for game code to poll. Feeders
 * write them through InjectTouch, SetAxis and the key calls, and the static Input getters read the
 * current engine's copy through State(). EndFrame has to run after a frame's reads, or ended
 * touches and one-frame key bits would show again in the next frame.
 */
#include "platform/core/input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace vantrel {

bool InputState::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end()) {
    if (phase != TouchPhase::Began) return false;
    touches_.push_back(Touch{fingerId, position, Vector2::zero(), phase});
    return true;
  }
  // An ended touch stays listed until EndFrame so that this frame can still read it.
  const bool over = it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled;
  if (over || phase == TouchPhase::Began) return false;
  // A move within the frame of the beginning keeps the Began phase, so
  // that a finger that went down and moved in one frame still begins.
  const bool keepsBegan = it->phase == TouchPhase::Began &&
                          (phase == TouchPhase::Moved || phase == TouchPhase::Stationary);
  // Moves within one frame add up: x going 10, 13, 18 gives 3 + 5 = 8. This must come before the
  // old position is overwritten.
  it->deltaPosition = it->deltaPosition + (position - it->position);
  it->position = position;
  if (!keepsBegan) it->phase = phase;
  return true;
}

void InputState::SetAxis(const std::string& axis, float value) {
  axes_[axis] = std::clamp(value, -1.0f, 1.0f);
}

void InputState::PressKey(KeyCode key) { keys_[key] |= 0b011; }

void InputState::ReleaseKey(KeyCode key) {
  int& k = keys_[key];
  // Bit 1 is kept, so a press and release in one frame goes from 0b011 to 0b110 and both keyDown
  // and keyUp report it.
  k = (k & ~0b001) | 0b100;
}

void InputState::TapKey(KeyCode key) { keys_[key] |= 0b110; }

float InputState::axis(const std::string& axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.0f : it->second;
}

bool InputState::keyDown(KeyCode key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && (it->second & 0b010);
}
bool InputState::key(KeyCode key) const {
  auto it = keys_.find(key);
  // Bit 1 counts as well, so a key tapped within the frame still reads as pressed.
  return it != keys_.end() && (it->second & 0b011);
}
bool InputState::keyUp(KeyCode key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && (it->second & 0b100);
}

void InputState::EndFrame() {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  for (auto& [key, bits] : keys_) bits &= 0b001;
}

namespace {
// Without an engine, reads get an idle state with no touches or keys and axes at 0.
const InputState& State() {
  static const InputState idle;
  Engine* e = Engine::current();
  return e ? e->input() : idle;
}
}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& all = State().touches();
  if (index < 0 || index >= static_cast<int>(all.size())) return Touch{};
  return all[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return State().touches(); }
float Input::GetAxis(const std::string& axis) { return State().axis(axis); }
bool Input::GetKeyDown(KeyCode key) { return State().keyDown(key); }
bool Input::GetKey(KeyCode key) { return State().key(key); }
bool Input::GetKeyUp(KeyCode key) { return State().keyUp(key); }
Vector3 Input::acceleration() { return State().acceleration(); }

}  // namespace vantrel
