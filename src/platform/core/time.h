// The engine clock: scaled and unscaled time, the fixed step and the frame
// count. Read through the Time facade; the engine advances it.
#pragma once

#include <cstdint>

namespace vantrel {

struct TimeState {
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  double fixedTime = 0;     // scaled time of the last fixed step
  float deltaTime = 0;      // scaled duration of this frame (fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // frames longer than this are cut for simulation
  int64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;

  // How far the frame has come from the last fixed step towards the next,
  // 0 to 1: what interpolated poses blend by.
  float fixedStepFraction() const {
    if (!(fixedDeltaTime > 0)) return 0;
    const double f = fixedAccumulator / fixedDeltaTime;
    return f <= 0 ? 0.0f : f >= 1 ? 1.0f : static_cast<float>(f);
  }
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float fixedTime();
  static int64_t frameCount();
  static float timeScale();
  // Negative and non-finite values are refused (the scale stays as it was).
  static void setTimeScale(float scale);
  static bool inFixedTimeStep();
  // Scaled time gathered since the last fixed step, as a fraction of the
  // step (0 to 1).
  static float fixedStepFraction();
};

}  // namespace vantrel
