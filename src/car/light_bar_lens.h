// LightBarLens: the lit face of one light of the police light bar. Each
// frame its renderer's colour follows the brightness that the bar
// (Gyrophare) gives the light's flare: dim while the bar is off, flashing
// with the flare's pulse while it is on, so the bar reads as lit even
// where the glow is small.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class LensFlare;

class LightBarLens : public Component {
 public:
  Ref<LensFlare> flare;
  Color color = Color::white();
  float maxBright = 6;  // the flare's brightness at full

  // The lens colour for a flare at `brightness` (of `maxBright`), lit or not.
  static Color Shade(Color color, float brightness, float maxBright, bool lit);

  void LateUpdate() override;
};

}  // namespace vantrel
