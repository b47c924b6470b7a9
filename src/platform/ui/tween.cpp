#include "platform/ui/tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <cstdint>  // tweeny's headers use the fixed-width integers without including this
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace vantrel {

// ---------------------------------------------------------------- eases

float Evaluate(Ease ease, float t) {
  // The ends are pinned so that a finished tween lands exactly on its end
  // value whatever rounding an ease formula has at 1.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return E::linear.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
      return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
      return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
      return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::OutQuint:
      return E::quinticOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce:
      return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      return E::backOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

// ---------------------------------------------------------------- state

// Everything a tween or a sequence needs while it plays. A handle (Tween)
// shares it with the runner, which drops it once it has ended.
class TweenState {
 public:
  enum class Kind { Tween, Sequence };

  // One entry of a sequence: a member tween, a callback or an interval,
  // starting `at` seconds into the sequence.
  struct Item {
    std::shared_ptr<TweenState> tween;  // set for a member
    std::function<void()> callback;     // set for a callback
    float interval = 0;                 // length of an interval
    float at = 0;
    bool done = false;
  };

  explicit TweenState(Kind k) : kind(k) {}

  bool dead() const { return finished || killed; }
  bool targetGone() const { return hasTarget && token.expired(); }

  // Seconds from the start of play to the end, delay excluded.
  float length() const {
    if (kind == Kind::Tween) return std::max(duration, 0.0f);
    if (retired) return retiredLength;
    float end = 0;
    for (const Item& item : items) end = std::max(end, item.at + span(item));
    return end;
  }
  static float span(const Item& item) {
    if (item.tween) return std::max(item.tween->delay, 0.0f) + item.tween->length();
    if (item.callback) return 0;
    return item.interval;
  }

  // Drops every stored function so that callbacks that captured a handle
  // of their own tween do not keep it alive in a reference cycle. Runs only
  // outside of the tween's own callbacks.
  void Retire() {
    if (retired) return;
    if (kind == Kind::Sequence) retiredLength = length();
    retired = true;
    begin = nullptr;
    apply = nullptr;
    onComplete = nullptr;
    std::vector<Item> members;
    members.swap(items);
    for (Item& item : members)
      if (item.tween) item.tween->Retire();
  }

  Kind kind;
  // The object whose death silently ends the tween (none for a sequence).
  bool hasTarget = false;
  const Object* target = nullptr;
  std::weak_ptr<const void> token;
  std::function<void()> begin;       // reads the start values
  std::function<void(float)> apply;  // writes the values at an eased progress

  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  float delay = 0;
  float duration = 0;
  double clock = 0;   // time fed so far, delay included (independent tweens)
  float elapsed = 0;  // time played, delay excluded
  bool started = false;
  bool finished = false;
  bool killed = false;
  bool inSequence = false;
  bool retired = false;
  float retiredLength = 0;
  std::function<void()> onComplete;

  std::vector<Item> items;
  float lastAppendAt = 0;
};

namespace {

using State = TweenState;

void Finish(State& s) {
  s.finished = true;
  if (!s.onComplete) return;
  // Moved out first: the callback fires once even if it re-enters.
  std::function<void()> fn = std::move(s.onComplete);
  s.onComplete = nullptr;
  CallGuarded("tween completion", fn);
}

void KillSilently(State& s) {
  if (s.dead()) return;
  s.killed = true;
  for (auto& item : s.items)
    if (item.tween) KillSilently(*item.tween);
}

// Plays `s` to `t` seconds after its launch (delay included).
void PlayTo(State& s, double t);

void PlaySequence(State& s, double t) {
  const double pos = t - s.delay;
  if (pos < 0) return;
  if (!s.started) s.started = true;
  const float total = s.length();
  s.elapsed = static_cast<float>(std::min(pos, static_cast<double>(total)));
  // Indexes, not iterators: a callback may append to this very sequence.
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (s.items[i].done || pos < s.items[i].at) continue;
    if (s.items[i].tween) {
      std::shared_ptr<State> member = s.items[i].tween;
      PlayTo(*member, pos - s.items[i].at);
      if (member->dead()) s.items[i].done = true;
    } else if (s.items[i].callback) {
      s.items[i].done = true;
      std::function<void()> fn = s.items[i].callback;
      CallGuarded("sequence callback", fn);
    } else if (pos >= s.items[i].at + s.items[i].interval) {
      s.items[i].done = true;
    }
    if (s.dead()) return;  // a callback killed or completed the sequence
  }
  if (pos < total) return;
  for (const auto& item : s.items)
    if (!item.done) return;
  Finish(s);
}

void PlayTween(State& s, double t) {
  if (s.targetGone()) {
    s.killed = true;
    return;
  }
  const double local = t - s.delay;
  if (local < 0) return;
  if (!s.started) {
    s.started = true;
    if (s.begin) s.begin();
  }
  const float p = s.duration > 0 ? static_cast<float>(std::min(local / s.duration, 1.0)) : 1.0f;
  s.elapsed = std::min(static_cast<float>(local), std::max(s.duration, 0.0f));
  if (s.apply) s.apply(Evaluate(s.ease, p));
  if (p >= 1.0f && !s.dead()) Finish(s);
}

void PlayTo(State& s, double t) {
  if (s.dead()) return;
  if (s.kind == State::Kind::Sequence) {
    PlaySequence(s, t);
  } else {
    PlayTween(s, t);
  }
}

// Jumps to the end: every remaining member of a sequence completes in order,
// then the completion fires.
void Complete(State& s) {
  if (s.dead()) return;
  if (s.kind == State::Kind::Tween) {
    if (s.targetGone()) {
      s.killed = true;
      return;
    }
    if (!s.started) {
      s.started = true;
      if (s.begin) s.begin();
    }
    s.elapsed = std::max(s.duration, 0.0f);
    if (s.apply) s.apply(1.0f);
    if (!s.dead()) Finish(s);
    return;
  }
  s.started = true;
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (s.items[i].done) continue;
    s.items[i].done = true;
    if (s.items[i].tween) {
      std::shared_ptr<State> member = s.items[i].tween;
      Complete(*member);
    } else if (s.items[i].callback) {
      std::function<void()> fn = s.items[i].callback;
      CallGuarded("sequence callback", fn);
    }
    if (s.dead()) return;
  }
  s.elapsed = s.length();
  Finish(s);
}

bool Alive(const State& s) { return !s.dead() && !s.targetGone(); }

// Stops `s` if it targets `target`, or its members that do; returns how many stopped.
int KillTargeting(State& s, const Object* target, bool complete) {
  if (!Alive(s)) return 0;
  if (s.kind == State::Kind::Tween) {
    if (!s.hasTarget || s.target != target) return 0;
    if (complete) {
      Complete(s);
    } else {
      KillSilently(s);
    }
    return 1;
  }
  int count = 0;
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (s.items[i].done || !s.items[i].tween) continue;
    std::shared_ptr<State> member = s.items[i].tween;
    count += KillTargeting(*member, target, complete);
    if (member->dead()) s.items[i].done = true;
  }
  return count;
}

template <class T>
T Mix(T a, T b, float p) {
  // At 1 the end value is written as given, not recomputed with rounding.
  return p == 1.0f ? b : a + (b - a) * p;
}

}  // namespace

// ---------------------------------------------------------------- runner

// Owns the independent tweens and sequences of one engine and advances them
// once per frame, after Update.
class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine) {
    engine.AddHook(Engine::Hook::AfterUpdate, [this] { Step(); });
  }
  ~TweenRunner() {
    for (auto& s : active_) s->Retire();
  }
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  void Add(std::shared_ptr<State> s) { active_.push_back(std::move(s)); }
  void Forget(const State* s) {
    std::erase_if(active_, [s](const auto& held) { return held.get() == s; });
  }
  int ActiveCount() const {
    int n = 0;
    for (const auto& s : active_)
      if (!s->inSequence && Alive(*s)) ++n;
    return n;
  }
  int Kill(const Object* target, bool complete) {
    std::vector<std::shared_ptr<State>> snapshot = active_;
    int n = 0;
    for (auto& s : snapshot)
      if (!s->inSequence) n += KillTargeting(*s, target, complete);
    return n;
  }

 private:
  void Step() {
    // A snapshot: callbacks may start tweens (they wait for the next step)
    // or kill any tween; the ended ones are dropped afterwards.
    std::vector<std::shared_ptr<State>> snapshot = active_;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    for (auto& s : snapshot) {
      if (s->inSequence || s->dead()) continue;
      s->clock += s->unscaled ? unscaled : scaled;
      try {
        PlayTo(*s, s->clock);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("tween step failed: ") + e.what());
        KillSilently(*s);
      } catch (...) {
        Debug::LogError("tween step failed");
        KillSilently(*s);
      }
    }
    std::vector<std::shared_ptr<State>> ended;
    std::erase_if(active_, [&](const auto& s) {
      if (s->inSequence) return true;
      if (s->dead() || s->targetGone()) {
        ended.push_back(s);
        return true;
      }
      return false;
    });
    for (auto& s : ended) s->Retire();
  }

  std::vector<std::shared_ptr<State>> active_;
};

namespace {

TweenRunner* Runner() {
  Engine* e = Engine::current();
  return e ? &e->service<TweenRunner>() : nullptr;
}

std::shared_ptr<State> Launch(std::shared_ptr<State> s) {
  if (TweenRunner* runner = Runner()) runner->Add(s);
  return s;
}

Tween MakeTween(const Object& target, float duration, std::function<void()> begin,
                std::function<void(float)> apply) {
  auto s = std::make_shared<State>(State::Kind::Tween);
  s->hasTarget = true;
  s->target = &target;
  s->token = target.lifeToken();
  s->duration = duration;
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  return Tween(Launch(std::move(s)));
}

}  // namespace

// ---------------------------------------------------------------- handles

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (state_) state_->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (state_) state_->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (state_ && !state_->dead()) state_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!state_) return;
  if (complete) {
    Complete(*state_);
  } else {
    KillSilently(*state_);
  }
}

bool Tween::IsActive() const { return state_ && Alive(*state_); }

float Tween::Elapsed() const { return state_ ? state_->elapsed : 0.0f; }

float Tween::Duration() const { return state_ ? state_->length() : 0.0f; }

Sequence::Sequence() : Tween(Launch(std::make_shared<State>(State::Kind::Sequence))) {}

namespace {

// Keeps the items ordered by start time (insertion order among equals), so
// that a long frame runs them in timeline order and each reads its start
// values after the ones before it have written their ends.
void Insert(State& s, State::Item item) {
  auto pos = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                              [](float at, const State::Item& other) { return at < other.at; });
  s.items.insert(pos, std::move(item));
}

bool AddMember(State& s, const std::shared_ptr<State>& member, float at) {
  if (!member || member.get() == &s || member->inSequence) {
    Debug::LogError("a tween can belong to one sequence only, and not to itself");
    return false;
  }
  // From now on the sequence alone drives it.
  member->inSequence = true;
  if (TweenRunner* runner = Runner()) runner->Forget(member.get());
  State::Item item;
  item.tween = member;
  item.at = at;
  Insert(s, std::move(item));
  return true;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
  State& s = *state();
  const float at = s.length();
  if (AddMember(s, tween.state(), at)) s.lastAppendAt = at;
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  State& s = *state();
  AddMember(s, tween.state(), s.lastAppendAt);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  State& s = *state();
  State::Item item;
  item.interval = std::max(seconds, 0.0f);
  item.at = s.length();
  Insert(s, std::move(item));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  State& s = *state();
  State::Item item;
  item.callback = fn ? std::move(fn) : [] {};
  item.at = s.length();
  Insert(s, std::move(item));
  return *this;
}

// ---------------------------------------------------------------- factories

namespace Tweens {

Tween Scale(Transform& target, Vector3 to, float duration) {
  auto start = std::make_shared<Vector3>();
  Transform* t = &target;
  return MakeTween(
      target, duration, [t, start] { *start = t->localScale(); },
      [t, start, to](float p) { t->setLocalScale(Mix(*start, to, p)); });
}

Tween Scale(Transform& target, float to, float duration) {
  return Scale(target, Vector3(to, to, to), duration);
}

Tween LocalMove(Transform& target, Vector3 to, float duration) {
  auto start = std::make_shared<Vector3>();
  Transform* t = &target;
  return MakeTween(
      target, duration, [t, start] { *start = t->localPosition(); },
      [t, start, to](float p) { t->setLocalPosition(Mix(*start, to, p)); });
}

Tween LocalMoveY(Transform& target, float to, float duration) {
  auto start = std::make_shared<float>();
  Transform* t = &target;
  return MakeTween(
      target, duration, [t, start] { *start = t->localPosition().y; },
      [t, start, to](float p) {
        // x and z are read every step: something else may be moving them.
        Vector3 pos = t->localPosition();
        pos.y = Mix(*start, to, p);
        t->setLocalPosition(pos);
      });
}

Tween LocalRotateBy(Transform& target, Vector3 deltaEuler, float duration) {
  auto start = std::make_shared<Quaternion>();
  Transform* t = &target;
  // The turn so far is rebuilt from the scaled angles, not interpolated
  // between two orientations, so that whole extra turns are kept.
  return MakeTween(
      target, duration, [t, start] { *start = t->localRotation(); },
      [t, start, deltaEuler](float p) {
        t->setLocalRotation(
            *start * Quaternion::Euler(deltaEuler.x * p, deltaEuler.y * p, deltaEuler.z * p));
      });
}

Tween Fade(CanvasGroup& target, float to, float duration) {
  auto start = std::make_shared<float>();
  CanvasGroup* g = &target;
  return MakeTween(
      target, duration, [g, start] { *start = g->alpha; },
      [g, start, to](float p) { g->alpha = Mix(*start, to, p); });
}

Tween Float(const Object& owner, std::function<float()> get, std::function<void(float)> set,
            float to, float duration) {
  auto start = std::make_shared<float>();
  return MakeTween(
      owner, duration, [get = std::move(get), start] { *start = get ? get() : 0.0f; },
      [set = std::move(set), start, to](float p) {
        if (set) set(Mix(*start, to, p));
      });
}

int Kill(const Object& target, bool complete) {
  Engine* e = Engine::current();
  TweenRunner* runner = e ? e->findService<TweenRunner>() : nullptr;
  return runner ? runner->Kill(&target, complete) : 0;
}

int ActiveCount() {
  Engine* e = Engine::current();
  TweenRunner* runner = e ? e->findService<TweenRunner>() : nullptr;
  return runner ? runner->ActiveCount() : 0;
}

}  // namespace Tweens

}  // namespace vantrel
