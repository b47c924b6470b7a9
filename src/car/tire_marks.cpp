/*
 * Rates each wheel's sliding against the controller's smoke levels, then either adds a point to
 * that wheel's trail or ends it. LateUpdate looks the controller up when it is unset and does
 * nothing until both it and the marks exist.
 */
#include "car/tire_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/skid_marks.h"

namespace vantrel {

float TireMarks::Strength(float sidewaysSkid, float forwardSlip, float skidLevel, float slipLevel) {
  // A level of zero or less switches its measure off instead of dividing by it.
  const float skid = skidLevel > 0 ? std::fabs(sidewaysSkid) / skidLevel : 0;
  const float slip = slipLevel > 0 ? std::fabs(forwardSlip) / slipLevel : 0;
  // The stronger measure counts, not the sum: skid at 1.5 times its level and slip at 0.8 give
  // 1.5, a strength of 0.675.
  const float over = std::max(skid, slip);
  if (over <= 1) return 0;
  // Just past the level a faint mark, twice past it a full one.
  return std::clamp(0.35f + 0.65f * (over - 1), 0.35f, 1.0f);
}

void TireMarks::LateUpdate() {
  SkidMarks* m = marks.get();
  if (!m) return;
  if (!controller.get()) controller = GetComponent<VehicleController>();
  VehicleController* vc = controller.get();
  if (!vc) return;
  const VehicleTuning& tuning = vc->tuning();
  for (int i = 0; i < VehicleController::kWheelCount; ++i) {
    const WheelState& w = vc->wheel(i);
    const float strength =
        w.grounded ? Strength(w.sidewaysSkid, w.forwardSlip, tuning.smokeSkid, tuning.smokeSlip)
                   : 0;
    if (strength > 0) {
      m->AddPoint(i, w.contactPoint, w.normal, strength);
    } else {
      m->EndTrail(i);
    }
  }
}

}  // namespace vantrel
