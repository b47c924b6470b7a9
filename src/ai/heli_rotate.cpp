/*
 * Scales a rate per second by the frame's time, so the turn doesn't depend on frame rate.
 */
#include "ai/heli_rotate.h"

#include "platform/core/time.h"

namespace vantrel {

void HeliRotateY::Update() { transform().Rotate({0, speed * Time::deltaTime(), 0}); }

void HeliRotateX::Update() { transform().Rotate({speed * Time::deltaTime(), 0, 0}); }

}  // namespace vantrel
