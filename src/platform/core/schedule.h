// Scheduled calls and routines.
//
// Invoke runs a callback after a delay of scaled time, under a name that
// CancelInvoke withdraws. Routines are C++20 coroutines returning Routine:
//
//   Routine Blink() {
//     for (;;) {
//       label->SetActive(!label->activeSelf());
//       co_await WaitForSeconds{0.5f};
//     }
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then is resumed in the
// scheduling phase of the frame (after Update) once its wait is over:
// WaitForSeconds (scaled time), WaitForSecondsRealtime (unscaled time),
// NextFrame, WaitUntil(predicate), or another Routine (runs it to its end).
// A wait always lasts at least until the next frame.
//
// Threading: main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class Component;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Wait {
    enum class Kind { NextFrame, ScaledTime, RealTime, Predicate };
    Kind kind = Kind::NextFrame;
    double until = 0;
    std::function<bool()> predicate;
    int64_t frame = 0;  // frame in which the routine suspended
  };

  struct promise_type {
    Wait wait;
    Handle child;  // a routine this one awaits

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) { parent.promise().child = release(); }
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// The engine's queue of scheduled calls and running routines.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // A call after `delay` seconds of scaled time (repeating every `rate`
  // seconds when rate > 0), dropped once `lifeToken` expires.
  void Schedule(Component* owner, std::weak_ptr<const void> lifeToken, const std::string& name,
                std::function<void()> fn, float delay, float rate = 0);
  void Cancel(const Component* owner);
  void Cancel(const Component* owner, const std::string& name);
  bool IsScheduled(const Component* owner, const std::string& name) const;
  bool IsScheduled(const Component* owner) const;

  uint64_t Start(Component* owner, Routine routine);
  void Stop(uint64_t id);
  void StopAll(const Component* owner);
  size_t runningRoutines() const;

  // Runs due calls and resumes ready routines. Called once per frame.
  void Tick(double scaledTime, double unscaledTime, int64_t frame);
  // Drops everything of `owner` (it is being destroyed).
  void Forget(const Component* owner);
  void Clear();

 private:
  struct Call {
    Component* owner;
    std::weak_ptr<const void> token;
    std::string name;
    std::function<void()> fn;
    double due;
    float rate;
    bool cancelled = false;
  };
  struct Running {
    uint64_t id;
    Component* owner;
    std::vector<Routine::Handle> stack;  // innermost last
    bool stopped = false;
    bool active = false;  // being resumed right now
  };

  void Resume(Running& r);
  static void DestroyStack(Running& r);
  static bool Ready(const Routine::Wait& w, double scaledTime, double unscaledTime, int64_t frame);
  void Compact();

  std::vector<std::unique_ptr<Call>> calls_;
  std::vector<std::unique_ptr<Running>> routines_;
  uint64_t nextId_ = 1;
  int ticking_ = 0;
};

}  // namespace vantrel
