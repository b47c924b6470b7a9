/*
 * Answers the static clock queries by reading the TimeState of the current engine, fetched anew on
 * each call. With no current engine the getters read a constant idle state instead, which holds
 * the defaults: time 0, scale 1.
 */
#include "platform/core/time.h"

#include <cmath>

#include "platform/core/engine.h"

namespace vantrel {

namespace {
const TimeState& State() {
  static const TimeState idle;
  Engine* e = Engine::current();
  return e ? e->time() : idle;
}
}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
// Floats coarsen as the clock grows (past 131072 s they lie 1/64 s apart); timeAsDouble keeps the
// precision.
float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
int64_t Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return State().timeScale; }
bool Time::inFixedTimeStep() { return State().inFixedStep; }
float Time::fixedStepFraction() { return State().fixedStepFraction(); }

void Time::setTimeScale(float scale) {
  Engine* e = Engine::current();
  // Zero passes, so time can be stopped.
  if (!e || !std::isfinite(scale) || scale < 0) return;
  e->time().timeScale = scale;
}

}  // namespace vantrel
