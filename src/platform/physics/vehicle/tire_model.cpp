#include "platform/physics/vehicle/tire_model.h"

#include <algorithm>
#include <cmath>

#include "platform/math/math.h"

namespace vantrel {
namespace {

constexpr float kDegToRad = Mathf::Deg2Rad;

}  // namespace

float TireCurve::Evaluate(float x) const {
  if (x <= 0) return 0;
  // A parabola up to the peak gives a cornering stiffness of twice the peak
  // force per unit of normalised slip, and a flat top.
  if (x <= 1) return x * (2 - x);
  const float span = std::max(slideSlip - 1, 1e-3f);
  const float t = std::min((x - 1) / span, 1.0f);
  const float smooth = t * t * (3 - 2 * t);
  return 1 - (1 - slideLevel) * smooth;
}

TireForce ComputeTireForce(const TireParams& p, const TireInput& in) {
  TireForce out;
  const float reference = std::max(std::fabs(in.longSpeed), std::max(p.speedFloor, 1e-3f));
  out.slipRatio = (in.surfaceSpeed - in.longSpeed) / reference;
  const float slipAngle = std::atan2(in.latSpeed, reference);
  out.slipAngleDeg = slipAngle / kDegToRad;

  const float load = std::max(in.load, 0.0f);
  if (load <= 0 || in.friction <= 0) return out;

  const float sx = out.slipRatio / std::max(p.longPeakRatio, 1e-4f);
  const float sy = slipAngle / std::max(p.latPeakDeg * kDegToRad, 1e-4f);
  const float combined = std::hypot(sx, sy);
  if (combined < 1e-6f) return out;

  const float relativeLoad = p.referenceLoad > 0 ? load / p.referenceLoad : 1;
  const float sensitivity = std::clamp(1 - p.loadSensitivity * (relativeLoad - 1), 0.5f, 1.5f);
  const float grip = load * in.friction * sensitivity;

  const TireCurve longCurve{p.longSlideRatio / std::max(p.longPeakRatio, 1e-4f), p.longSlideLevel};
  const TireCurve latCurve{p.latSlideDeg / std::max(p.latPeakDeg, 1e-4f), p.latSlideLevel};
  // Each direction takes its share of the combined slip: a wheel spinning
  // at many times its peak slip ratio keeps only a sliver of sideways grip.
  out.longitudinal = grip * p.longGrip * longCurve.Evaluate(combined) * (sx / combined);
  out.lateral = -grip * p.latGrip * latCurve.Evaluate(combined) * (sy / combined);
  return out;
}

}  // namespace vantrel
