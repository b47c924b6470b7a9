/*
 * Runs delayed calls and coroutine routines on behalf of components. Awaiting a wait object stores
 * its kind, end time and frame in the coroutine's promise; each Tick fires the due calls, then
 * resumes the routines whose innermost wait is met. Cancelling and stopping only set flags, and
 * Compact removes the entries later, because Tick walks both lists by index.
 */
#include "platform/core/schedule.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace vantrel {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to get at its type. Since it is swallowed here, the coroutine counts as finished,
    // and a routine awaiting it goes on as after a normal return.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
int64_t CurrentFrame() { return Time::frameCount(); }
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  // The frame is stored beside the end time so that even a wait of 0 seconds begun in frame 10
  // lasts until frame 11.
  h.promise().wait = {
      Routine::Wait::Kind::ScaledTime, Time::timeAsDouble() + seconds, {}, CurrentFrame()};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = {
      Routine::Wait::Kind::RealTime, Time::unscaledTimeAsDouble() + seconds, {}, CurrentFrame()};
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = {Routine::Wait::Kind::NextFrame, 0, {}, CurrentFrame()};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = {Routine::Wait::Kind::Predicate, 0, predicate, CurrentFrame()};
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Schedule(Component* owner, std::weak_ptr<const void> lifeToken,
                         const std::string& name, std::function<void()> fn, float delay,
                         float rate) {
  auto call = std::make_unique<Call>();
  call->owner = owner;
  call->token = std::move(lifeToken);
  call->name = name;
  call->fn = std::move(fn);
  call->due = Time::timeAsDouble() + std::max(0.0f, delay);
  call->rate = rate;
  calls_.push_back(std::move(call));
}

void Scheduler::Cancel(const Component* owner) {
  for (auto& c : calls_)
    if (c->owner == owner) c->cancelled = true;
}

void Scheduler::Cancel(const Component* owner, const std::string& name) {
  for (auto& c : calls_)
    if (c->owner == owner && c->name == name) c->cancelled = true;
}

bool Scheduler::IsScheduled(const Component* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
    return !c->cancelled && c->owner == owner && c->name == name && !c->token.expired();
  });
}

bool Scheduler::IsScheduled(const Component* owner) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
    return !c->cancelled && c->owner == owner && !c->token.expired();
  });
}

uint64_t Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  auto running = std::make_unique<Running>();
  running->id = nextId_++;
  running->owner = owner;
  // The stack takes over the coroutine handle from here; Resume destroys it on completion,
  // DestroyStack when it is stopped.
  running->stack.push_back(routine.release());
  Running& r = *running;
  routines_.push_back(std::move(running));
  const uint64_t id = r.id;
  // The vector may grow while the routine runs (it can start others), but
  // `r` lives in its own allocation.
  Resume(r);
  return id;
}

void Scheduler::Stop(uint64_t id) {
  for (auto& r : routines_)
    if (r->id == id) r->stopped = true;
  // Erasing during a tick would shift the entries under its index; Tick compacts when it ends.
  if (!ticking_) Compact();
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->stopped = true;
  if (!ticking_) Compact();
}

size_t Scheduler::runningRoutines() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) {
    return !r->stopped && !r->stack.empty();
  }));
}

// Frame times are floats: a small tolerance lets three 0.1 s frames reach a
// 0.3 s wait, as a player would expect.
constexpr double kTimeTolerance = 1e-6;

bool Scheduler::Ready(const Routine::Wait& w, double scaledTime, double unscaledTime,
                      int64_t frame) {
  if (frame <= w.frame) return false;
  switch (w.kind) {
    case Routine::Wait::Kind::NextFrame:
      return true;
    case Routine::Wait::Kind::ScaledTime:
      return scaledTime + kTimeTolerance >= w.until;
    case Routine::Wait::Kind::RealTime:
      return unscaledTime + kTimeTolerance >= w.until;
    case Routine::Wait::Kind::Predicate:
      // An empty predicate counts as met, so it waits just one frame.
      return !w.predicate || w.predicate();
  }
  return true;
}

// The stack holds a routine and those it awaits, innermost last, and only the last one runs. If A
// awaits B, B is pushed and started at once; when B finishes it is popped and A continues, all in
// this one call unless B waits.
void Scheduler::Resume(Running& r) {
  r.active = true;
  while (!r.stopped && !r.stack.empty()) {
    Routine::Handle top = r.stack.back();
    top.resume();
    if (top.done()) {
      top.destroy();
      r.stack.pop_back();
      continue;  // the parent, if any, goes on at once
    }
    auto& promise = top.promise();
    if (promise.child) {
      r.stack.push_back(promise.child);
      promise.child = {};
      continue;  // an awaited routine starts at once
    }
    break;  // waiting
  }
  r.active = false;
}

void Scheduler::Tick(double scaledTime, double unscaledTime, int64_t frame) {
  ++ticking_;
  // Calls and routines added during this tick wait for the next one.
  const size_t callCount = calls_.size();
  for (size_t i = 0; i < callCount; ++i) {
    // A raw pointer stays good even if the call schedules others and the vector grows, as each
    // entry has its own allocation.
    Call* c = calls_[i].get();
    if (c->cancelled || c->token.expired() || scaledTime + kTimeTolerance < c->due) continue;
    if (c->rate > 0) {
      // Counted from the due time, not from now, so the rhythm does not drift. With due 1.0 and
      // rate 0.5, a tick at 1.7 runs once and sets 1.5, and the next tick catches up.
      c->due += c->rate;
    } else {
      // Marked before it runs, so a one-shot call no longer counts as scheduled inside its own
      // function.
      c->cancelled = true;
    }
    auto fn = c->fn;  // the call may cancel itself
    CallGuarded("scheduled call", fn);
  }
  const size_t routineCount = routines_.size();
  for (size_t i = 0; i < routineCount; ++i) {
    Running* r = routines_[i].get();
    if (r->stopped || r->stack.empty() || r->active) continue;
    if (!Ready(r->stack.back().promise().wait, scaledTime, unscaledTime, frame)) continue;
    Resume(*r);
  }
  --ticking_;
  Compact();
}

void Scheduler::DestroyStack(Running& r) {
  while (!r.stack.empty()) {
    // Innermost first, since an awaited routine may refer to locals in the frame of the one
    // awaiting it.
    r.stack.back().destroy();
    r.stack.pop_back();
  }
}

void Scheduler::Compact() {
  std::erase_if(calls_, [](const auto& c) { return c->cancelled || c->token.expired(); });
  std::erase_if(routines_, [](const auto& r) {
    // An active routine is still executing inside Resume, for example one that stops itself;
    // destroying its frame now would pull it out from under the running code.
    if (r->active) return false;
    if (r->stopped || r->stack.empty()) {
      DestroyStack(*r);
      return true;
    }
    return false;
  });
}

// Routines, unlike calls, hold no life token, so they must be stopped explicitly when their owner
// goes.
void Scheduler::Forget(const Component* owner) {
  for (auto& c : calls_)
    if (c->owner == owner) c->cancelled = true;
  for (auto& r : routines_)
    if (r->owner == owner) r->stopped = true;
  if (!ticking_) Compact();
}

void Scheduler::Clear() {
  calls_.clear();
  for (auto& r : routines_) DestroyStack(*r);
  routines_.clear();
}

}  // namespace vantrel
