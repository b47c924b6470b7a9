/*
 * Keeps the lights and siren in step with isActive: both public methods go through Switch, which
 * skips unset parts, then update the flag.
 */
#include "controls/gyro_manage.h"

#include "car/gyrophare.h"
#include "car/siren.h"

namespace vantrel {

void GyroManage::Switch(bool on) {
  if (Gyrophare* lights = gyro1.get()) lights->SetActive(on);
  if (Gyrophare* lights = gyro2.get()) lights->SetActive(on);
  if (Siren* siren = audioSiren.get()) {
    if (on) {
      siren->Play();
    } else {
      siren->Stop();
    }
  }
}

void GyroManage::SetForceGyro(bool onoff) {
  // Negated because the callback takes true for lights off; SetGyro does not call it.
  if (refreshBreakTexture) refreshBreakTexture(!onoff);
  Switch(onoff);
  isActive = onoff;
}

bool GyroManage::SetGyro() {
  Switch(!isActive);
  isActive = !isActive;
  return isActive;
}

}  // namespace vantrel
