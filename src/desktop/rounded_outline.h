// The outline of a rounded rectangle as a convex polygon, with as many
// points on each corner arc as keep its facets under about a pixel, for
// shapes drawn at their size on the screen.
#pragma once

#include <vector>

#include "platform/math/math.h"

namespace vantrel {

// A rectangle from (0, 0) to (width, height) with corners of `radius`
// (kept to half the shorter side), in order round it; a plain rectangle's
// four corners when the radius is 0.
std::vector<Vector2> RoundedOutline(float width, float height, float radius);

}  // namespace vantrel
