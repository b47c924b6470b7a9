/*
 * Supplies the easing curve and the swinging path for camera moves, both as pure functions without
 * state.
 */
#include "garage/view_move.h"

#include <cmath>

namespace vantrel {

float ViewEase(float phase) { return (1 - std::cos(phase)) / 2; }

Vector3 SlerpVector(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  const float la = a.magnitude();
  const float lb = b.magnitude();
  if (la < 1e-6f || lb < 1e-6f) return Vector3::Lerp(a, b, t);
  const Vector3 da = a / la;
  const Vector3 db = b / lb;
  // Rounding can push the dot product just past 1, where acos would give NaN.
  const float cosAngle = Mathf::Clamp(Vector3::Dot(da, db), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  if (angle < 1e-4f || angle > Mathf::PI - 1e-3f) return Vector3::Lerp(a, b, t);
  const float s = std::sin(angle);
  // Halfway from (2,0,0) to (0,4,0) both weights are 0.707, and the length is 3, giving about
  // (2.12, 2.12, 0).
  const Vector3 dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
  return dir * Mathf::Lerp(la, lb, t);
}

}  // namespace vantrel
