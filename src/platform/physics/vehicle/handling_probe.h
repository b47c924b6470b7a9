// A test track for the vehicle controller: one car on an endless flat road,
// driven by fixed inputs, and the standard handling figures measured on it
// (0 to 100 km/h, top speed, braking distance, the circle a held slide
// settles on). The tests, the handling report tool and tuning sessions use
// it, so the figures quoted for a car all come from the same drive.
//
// The probe owns an engine of its own; only one engine may live at a time,
// so no other engine may exist while a probe does.
//
// Threading: main thread only.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Engine;
class Rigidbody;
class VehicleController;

struct HandlingCar {
  int carNumber = 0;  // 1..10, 0 for the preset itself
  int preset = 3;     // behaviour preset
  // The game's drift mode: softer anti-roll bars (divided by 1.5) and the
  // counter-steering assist on.
  bool driftMode = true;
};

// Where a held slide settled: the circle the car's path draws, the rear
// axle's slide angle and the speed, averaged over the last seconds.
struct SlideFigures {
  bool sliding = false;  // the slide report was on through the whole measure
  float radius = 0;      // metres
  float slipDeg = 0;     // rear axle slide angle, degrees, always positive
  float speedKmh = 0;
  float spunDeg = 0;  // largest heading change away from the path (a spin shows here)
};

class HandlingProbe {
 public:
  static constexpr float kStep = 0.02f;

  explicit HandlingProbe(HandlingCar car);
  ~HandlingProbe();
  HandlingProbe(const HandlingProbe&) = delete;
  HandlingProbe& operator=(const HandlingProbe&) = delete;

  VehicleController& controller() { return *car_; }
  Rigidbody& body() { return *body_; }
  // Inputs as the game gives them: throttle on (gas 1, drag 0.05), off (gas
  // 0, drag 0.2) or braking (gas -1); steering -1..1.
  void Throttle(float gas);
  void Steer(float steer);
  void Run(float seconds);
  // Runs steps until `done` holds or `limit` seconds pass; the time taken,
  // or a negative value when it never held.
  template <class Predicate>
  float RunUntil(float limit, Predicate done) {
    const int steps = static_cast<int>(limit / kStep + 0.5f);
    for (int i = 1; i <= steps; ++i) {
      Step();
      if (done()) return static_cast<float>(i) * kStep;
    }
    return -1;
  }
  void Step();
  // Puts the car back at the origin, at rest or rolling straight at `kmh`.
  void Reset(float kmh = 0);

  // Seconds from rest to 100 km/h at full throttle (negative: never).
  float ZeroTo100();
  // The highest speed reached on full throttle within `seconds` (km/h).
  float TopSpeed(float seconds = 60);
  // Metres from 100 km/h to a stop under full braking.
  float BrakingDistance(float fromKmh = 100);
  // Rolls straight at `entryKmh`, throws the car into a right-hand slide
  // with a flick, then holds `steer` (> 0 into the turn, < 0 counter-steer)
  // and the throttle on or off, lets the slide settle for `settleSeconds`
  // under a speed cap of `entryKmh` and measures it over `measureSeconds`.
  SlideFigures HeldSlide(float entryKmh, float steer, bool throttle, float settleSeconds = 3,
                         float measureSeconds = 2);
  // The rear axle's slide angle now, signed (positive: the axle moves to
  // the car's right).
  float RearSlideDeg() const;
  float SpeedKmh() const;

 private:
  std::unique_ptr<Engine> engine_;
  Rigidbody* body_ = nullptr;
  VehicleController* car_ = nullptr;
  HandlingCar spec_;
  bool drifting_ = false;
};

}  // namespace vantrel
