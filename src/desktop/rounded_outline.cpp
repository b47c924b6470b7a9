#include "desktop/rounded_outline.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

std::vector<Vector2> RoundedOutline(float width, float height, float radius) {
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(width, height));
  if (r <= 0) return {{0, 0}, {0, height}, {width, height}, {width, 0}};
  // A chord of an arc of radius r over angle a strays r (1 - cos(a / 2))
  // from it: about a quarter pixel at this many steps per quarter turn.
  const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(r) * 1.6f)), 2, 32);
  const Vector2 centres[4] = {{r, r}, {r, height - r}, {width - r, height - r}, {width - r, r}};
  // Each corner's arc, from the angle where its sides meet: bottom left,
  // top left, top right, bottom right.
  const float starts[4] = {-Mathf::PI / 2, Mathf::PI, Mathf::PI / 2, 0};
  std::vector<Vector2> points;
  points.reserve(static_cast<size_t>(4 * (steps + 1)));
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= steps; ++i) {
      const float a = starts[c] - (Mathf::PI / 2) * static_cast<float>(i) / steps;
      points.push_back(centres[c] + Vector2(std::cos(a), std::sin(a)) * r);
    }
  return points;
}

}  // namespace vantrel
