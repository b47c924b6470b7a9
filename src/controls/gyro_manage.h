// GyroManage: the police lights and siren of the player's car. PlayerMove's
// Breaks toggles them; PlayerMove's Reset forces them off. The lights
// button of the control overlay shows the lights-on face while they are
// forced on; the overlay lies beside this class, so the code that builds the
// scene links its face change here (unlinked, no face changes).
#pragma once

#include <functional>

#include "platform/core/object.h"

namespace vantrel {

class Gyrophare;
class Siren;

class GyroManage : public Component {
 public:
  Ref<Gyrophare> gyro1;
  Ref<Gyrophare> gyro2;   // optional
  Ref<Siren> audioSiren;  // optional
  bool isActive = false;  // lights and siren on

  // The overlay's RefreshBreakTexture(onoff): true shows the lights-off face.
  std::function<void(bool onoff)> refreshBreakTexture;

  void Start() override { SetForceGyro(isActive); }
  // Lights and siren to `onoff`, with the button's face.
  void SetForceGyro(bool onoff);
  // Lights and siren to the opposite state; returns the new state.
  bool SetGyro();

 private:
  void Switch(bool on);
};

}  // namespace vantrel
