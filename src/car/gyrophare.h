// Gyrophare: one police light bar. Its red, white and blue flares pulse in
// turn (a third of a turn apart) while it is on, about 2.4 times a second.
// Every flare is optional.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class LensFlare;

class Gyrophare : public Component {
 public:
  Ref<LensFlare> blue, red, white, blue2, red2, white2;
  float MaxBright = 6;
  bool isActive = false;
  float time = 0;

  void Awake() override { time = 0; }
  void Update() override;
  // Switches the bar and each of its flares on or off.
  void SetActive(bool yes);
};

}  // namespace vantrel
