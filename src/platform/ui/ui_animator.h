// UIAnimator: short named animations of one UI element (a pop, a shake, a
// pulse) that content defines as keyframe recipes and game code plays by
// name, the way a scene's animator plays its states.
//
// A state moves the element's scale, turn about Z, offset and opacity
// through a list of keyframes, relative to the pose the element had when it
// was first animated (its rest pose), and may tint its graphic. States play
// on unscaled time, so feedback still animates while the game is paused.
//
// Threading: main thread only.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/ui/tween.h"

namespace vantrel {

// A pose relative to the rest pose: scale multiplies it, angle (degrees
// about Z) and offset (canvas units) add to it, alpha multiplies the
// opacity of the element's group.
struct UIPose {
  float scale = 1.0f;
  float angle = 0.0f;
  Vector2 offset;
  float alpha = 1.0f;
};

// The pose reached `duration` seconds after the previous keyframe, eased
// from it by `ease`.
struct UIKeyframe {
  float duration = 0.0f;
  UIPose pose;
  Ease ease = Ease::OutQuad;
};

struct UIAnimState {
  UIPose start;  // applied at once when the state plays
  std::vector<UIKeyframe> keys;
  std::optional<Color> tint;  // colour given to the element's graphic at the start

  float length() const;
  // The pose `t` seconds into the state (clamped to the state's length).
  UIPose Sample(float t) const;
  bool usesAlpha() const;
};

class UIAnimator : public Component {
 public:
  // Defines (or replaces) a state.
  void AddState(const std::string& name, UIAnimState state);
  bool HasState(const std::string& name) const;

  // Plays a state from its start, even if it is already playing. An unknown
  // state logs a warning the first time it is asked for and changes nothing;
  // so does any state while the element is hidden (not active in the
  // hierarchy), and hiding the element stops the state in progress.
  void Play(const std::string& state);
  // Stops the state in progress and puts the element back in its rest pose
  // and colour.
  void Stop();

  // The last state played (it stays current after it has ended); empty
  // before the first.
  const std::string& currentState() const { return current_; }
  bool isPlaying() const { return tween_.IsActive(); }

  // A hidden element must not come back half-way through a shake: it is put
  // back in its rest pose.
  void OnDisable() override;

 private:
  void CaptureRest();
  void Apply(const UIPose& pose);

  std::map<std::string, UIAnimState> states_;
  std::set<std::string> warned_;
  std::string current_;
  Tween tween_;

  bool hasRest_ = false;
  Vector3 restScale_;
  Vector3 restPosition_;
  Quaternion restRotation_;
  float restAlpha_ = 1.0f;
  std::optional<Color> restColor_;
  bool touchesAlpha_ = false;
  bool tinted_ = false;
};

}  // namespace vantrel
