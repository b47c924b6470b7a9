#include "platform/ui/ui_animator.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace vantrel {

namespace {
UIPose Mix(const UIPose& a, const UIPose& b, float p) {
  UIPose out;
  out.scale = Mathf::LerpUnclamped(a.scale, b.scale, p);
  out.angle = Mathf::LerpUnclamped(a.angle, b.angle, p);
  out.offset = {Mathf::LerpUnclamped(a.offset.x, b.offset.x, p),
                Mathf::LerpUnclamped(a.offset.y, b.offset.y, p)};
  out.alpha = Mathf::LerpUnclamped(a.alpha, b.alpha, p);
  return out;
}
}  // namespace

float UIAnimState::length() const {
  float total = 0;
  for (const UIKeyframe& key : keys) total += std::max(key.duration, 0.0f);
  return total;
}

UIPose UIAnimState::Sample(float t) const {
  UIPose from = start;
  float at = 0;
  for (const UIKeyframe& key : keys) {
    const float duration = std::max(key.duration, 0.0f);
    if (t < at + duration) return Mix(from, key.pose, Evaluate(key.ease, (t - at) / duration));
    at += duration;
    from = key.pose;
  }
  return from;
}

bool UIAnimState::usesAlpha() const {
  if (start.alpha != 1.0f) return true;
  return std::any_of(keys.begin(), keys.end(),
                     [](const UIKeyframe& key) { return key.pose.alpha != 1.0f; });
}

void UIAnimator::AddState(const std::string& name, UIAnimState state) {
  states_[name] = std::move(state);
}

bool UIAnimator::HasState(const std::string& name) const { return states_.count(name) != 0; }

void UIAnimator::CaptureRest() {
  if (hasRest_) return;
  hasRest_ = true;
  Transform& t = transform();
  restScale_ = t.localScale();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  if (auto* group = GetComponent<CanvasGroup>()) restAlpha_ = group->alpha;
  if (auto* graphic = GetComponent<Graphic>()) restColor_ = graphic->color;
}

void UIAnimator::Apply(const UIPose& pose) {
  Transform& t = transform();
  t.setLocalScale(restScale_ * pose.scale);
  t.setLocalPosition(restPosition_ + Vector3(pose.offset.x, pose.offset.y, 0));
  t.setLocalRotation(restRotation_ * Quaternion::Euler(0, 0, pose.angle));
  if (touchesAlpha_)
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = restAlpha_ * pose.alpha;
}

void UIAnimator::Play(const std::string& name) {
  auto it = states_.find(name);
  if (it == states_.end()) {
    if (warned_.insert(name).second)
      Debug::LogWarning("UIAnimator on " + gameObject().name() + ": no state \"" + name + "\"");
    return;
  }
  // A hidden element does not animate; hiding stops a state (OnDisable).
  if (!gameObject().activeInHierarchy()) return;
  CaptureRest();
  tween_.Kill();
  current_ = name;
  const UIAnimState& state = it->second;
  if (state.usesAlpha()) {
    // The group is made on demand so that elements that never fade carry none.
    if (!GetComponent<CanvasGroup>()) gameObject().AddComponent<CanvasGroup>();
    touchesAlpha_ = true;
  }
  if (state.tint) {
    if (auto* graphic = GetComponent<Graphic>()) graphic->color = *state.tint;
    tinted_ = true;
  }
  Apply(state.start);
  // One linear clock over the whole state; the keyframes carry their own
  // eases. The state is copied so that redefining it mid-play is harmless.
  auto playing = std::make_shared<UIAnimState>(state);
  tween_ = Tweens::Float(
               *this, [] { return 0.0f; }, [this, playing](float t) { Apply(playing->Sample(t)); },
               playing->length(), playing->length())
               .SetEase(Ease::Linear)
               .SetUpdate(true);
}

void UIAnimator::Stop() {
  tween_.Kill();
  if (!hasRest_) return;
  Apply(UIPose{});
  // Only a colour this animator changed is given back, so that one set by
  // game code (a blinking timer) is left alone.
  if (tinted_ && restColor_)
    if (auto* graphic = GetComponent<Graphic>()) graphic->color = *restColor_;
  tinted_ = false;
}

void UIAnimator::OnDisable() { Stop(); }

}  // namespace vantrel
