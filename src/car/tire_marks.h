// TireMarks: lays the car's skid marks. Each frame every wheel that slides
// on the ground (its sideways skid or wheel spin past the levels at which
// the tires smoke) extends its trail in the scene's SkidMarks to where it
// touches the ground, darker the harder it slides; a wheel that grips or
// leaves the ground ends its trail.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class SkidMarks;
class VehicleController;

class TireMarks : public Component {
 public:
  Ref<SkidMarks> marks;
  Ref<VehicleController> controller;  // the car's; found on this object when unset

  // The darkness of a mark for a wheel's skid and slip, 0 when it grips.
  static float Strength(float sidewaysSkid, float forwardSlip, float skidLevel, float slipLevel);

  void LateUpdate() override;
};

}  // namespace vantrel
