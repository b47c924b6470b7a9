/*
 * Turns the bearing into a steady alert through one timer, which holds still at exactly 90
 * degrees.
 */
#include "hud/wrong_way_alert.h"

#include <cmath>

namespace vantrel {

void WrongWayAlert::Update(float angle, float dt) {
  const float away = std::fabs(angle);
  if (away > 90.0f) {
    // The count stops growing once the alert is up, so clearing it takes about 2 / 1.5 = 1.33 s
    // however long the car faced away.
    if (!activeAlert) {
      beginCountAlert += dt;
      if (beginCountAlert > kRaiseAfter) activeAlert = true;
    }
  } else if (away < 90.0f && beginCountAlert > 0) {
    beginCountAlert -= kClearRate * dt;
    if (beginCountAlert <= 0) {
      beginCountAlert = 0;
      activeAlert = false;
    }
  }
}

void WrongWayAlert::Reset() {
  beginCountAlert = 0;
  activeAlert = false;
}

}  // namespace vantrel
