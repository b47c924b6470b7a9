// The camera moves of the garages: an ease over a phase of 0 to pi and the
// spherical interpolation of positions, so that a camera swinging round a
// car keeps its distance instead of cutting through the body.
#pragma once

#include "platform/math/math.h"

namespace vantrel {

// A smooth 0-to-1 ease over the phase 0..pi.
float ViewEase(float phase);
// Interpolates direction and length apart (t clamped to 0..1); between
// opposite or zero vectors it falls back to a straight line.
Vector3 SlerpVector(Vector3 a, Vector3 b, float t);

}  // namespace vantrel
