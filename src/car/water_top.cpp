/*
 * Turns trigger contacts on the car layer into water effects. WaterTop reads the sensor's tag and
 * either reports a flooded car or switches the spray of one side, counting contacts per side so
 * that spray starts with the first and stops with the last. WaterExcept keeps a flag while car
 * colliders are inside its own trigger, and WaterTop ignores contacts while it is set.
 */
#include "car/water_top.h"

#include "car/car_physics.h"
#include "car/ombre.h"
#include "platform/physics/physics.h"
#include "state/config.h"

namespace vantrel {

void WaterExcept::OnTriggerEnter(Collider& other) {
  if (other.gameObject().layer() != WaterTop::kCarLayer) return;
  exceptWater = true;
  ++nbCol;
}

void WaterExcept::OnTriggerExit(Collider& other) {
  if (other.gameObject().layer() != WaterTop::kCarLayer) return;
  // Tested before the decrement: with two colliders inside, the first exit only lowers the count
  // to 1, and the second clears the flag.
  if (nbCol == 1) exceptWater = false;
  if (nbCol > 0) --nbCol;
}

void WaterTop::Awake() { myTunnel = GetComponentInChildren<WaterExcept>(true); }

namespace {
// The spray of the car that carries the sensor, if it has one.
void Spray(Collider& sensor, bool right, bool on) {
  if (Ombre* shadow = sensor.gameObject().GetComponentInParent<Ombre>())
    shadow->UpdateSlipWater(right, on);
}
}  // namespace

bool WaterTop::paused() const {
  const WaterExcept* tunnel = myTunnel.get();
  return tunnel && tunnel->exceptWater;
}

void WaterTop::OnTriggerEnter(Collider& other) {
  if (Config::Step != Config::stepInGame && Config::Step != Config::stepInGameButNotReady) return;
  if (paused() || other.gameObject().layer() != kCarLayer) return;
  if (other.gameObject().CompareTag("TopWater")) {
    // The roof went under: the car that carries the sensor has failed.
    if (CarPhysics* car = other.gameObject().GetComponentInParent<CarPhysics>()) car->FailedWater();
  } else if (other.gameObject().CompareTag("SlipWaterL")) {
    if (nbColL == 0) Spray(other, false, true);
    ++nbColL;
  } else if (other.gameObject().CompareTag("SlipWaterR")) {
    if (nbColR == 0) Spray(other, true, true);
    ++nbColR;
  }
}

void WaterTop::OnTriggerExit(Collider& other) {
  // Unlike entering, leaving is not tied to the driving steps, so spray can still be switched off
  // after the step has changed.
  if (paused() || other.gameObject().layer() != kCarLayer) return;
  if (other.gameObject().CompareTag("SlipWaterL")) {
    // An exit whose entry was ignored would take the count from 0 to -1. Resetting it to 0 lets
    // the next entry count as the first and start the spray.
    if (--nbColL <= 0) {
      nbColL = 0;
      Spray(other, false, false);
    }
  } else if (other.gameObject().CompareTag("SlipWaterR")) {
    if (--nbColR <= 0) {
      nbColR = 0;
      Spray(other, true, false);
    }
  }
}

}  // namespace vantrel
