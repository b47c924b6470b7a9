// Tweens: scale, position, rotation and opacity animations with eases,
// sequences, joins and completion callbacks, on scaled or unscaled time.
// The eases come from tweeny.
//
// Rules the game relies on:
// - A tween runs on scaled time unless SetUpdate(true) puts it on unscaled
//   time, which plays while the game is paused (time scale 0).
// - Tweens run whether their target is active or not.
// - A completion callback fires exactly once, and never inside the call
//   that started the tween: even a zero-length tween completes on the next
//   animation step (after Update).
// - A tween whose target has been destroyed stops quietly: no more writes,
//   no completion.
//
// Threading: main thread only. The tweens of an engine advance once per
// frame, after Update.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class CanvasGroup;

enum class Ease {
  Linear,
  OutQuad,
  InQuad,
  InOutQuad,
  InOutCubic,
  OutCubic,
  OutQuint,
  OutBounce,
  OutBack
};

class TweenState;

// A handle to a running tween or sequence. Copies refer to the same tween.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  Tween& SetEase(Ease ease);
  // true: unscaled time (plays while paused); false (default): scaled time.
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetDelay(float seconds);
  Tween& OnComplete(std::function<void()> fn);

  // Stops the tween; with complete = true it first jumps to its end values
  // and fires its completion.
  void Kill(bool complete = false);
  bool IsActive() const;  // started and neither finished nor killed
  float Elapsed() const;  // seconds played so far (without the delay)
  float Duration() const;

  const std::shared_ptr<TweenState>& state() const { return state_; }

 private:
  std::shared_ptr<TweenState> state_;
};

// A sequence plays appended tweens one after another; a joined tween plays
// together with the one appended before it. The sequence's own time and
// update mode drive its members.
class Sequence : public Tween {
 public:
  Sequence();
  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
};

namespace Tweens {
// Each tween reads its start value when it starts playing (after any
// delay), so chained and delayed tweens begin where the previous left off.
Tween Scale(Transform& target, Vector3 to, float duration);
Tween Scale(Transform& target, float to, float duration);
Tween LocalMove(Transform& target, Vector3 to, float duration);
Tween LocalMoveY(Transform& target, float to, float duration);
// Turns by `deltaEuler` degrees added to the current local rotation (more
// than a full turn is allowed: 720 about Z makes two turns).
Tween LocalRotateBy(Transform& target, Vector3 deltaEuler, float duration);
Tween Fade(CanvasGroup& target, float to, float duration);
// A generic float tween writing through `set`; it stops when `owner` dies.
Tween Float(const Object& owner, std::function<float()> get, std::function<void(float)> set,
            float to, float duration);

// Stops every tween whose target is `target` (a Transform, a CanvasGroup or
// the owner of a Float tween); complete = true fires their completions.
int Kill(const Object& target, bool complete = false);
int ActiveCount();
}  // namespace Tweens

// The value of an ease at t in 0..1.
float Evaluate(Ease ease, float t);

}  // namespace vantrel
