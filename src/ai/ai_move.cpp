/*
 * Turns pilot commands into forces and tilt goals on the flight model, which this component also
 * steps through UpdateMe and FixedUpdateMe. Turning and strafing share one tilt goal, so each
 * stores its last command for the other to weigh. Without a flight model, Altitude still drives
 * the sound and the rotors.
 */
#include "ai/ai_move.h"

#include <cmath>

#include "ai/ai_physique.h"
#include "ai/heli_rotate.h"
#include "platform/audio/audio.h"

namespace vantrel {

void AiMove::FindParts() {
  if (!aiPhysique) aiPhysique = GetComponent<AiPhysique>();
  if (!thisAudio) thisAudio = GetComponent<AudioSource>();
  if (!rotatePale1) rotatePale1 = GetComponentInChildren<HeliRotateY>(true);
  if (!rotatePale2) rotatePale2 = GetComponentInChildren<HeliRotateX>(true);
}

// Commands may come before the first frame (from the pilot's first frame,
// or a test), so the parts are looked up at creation as well.
void AiMove::Awake() { FindParts(); }
void AiMove::Start() { FindParts(); }

void AiMove::Update() {
  if (AiPhysique* phys = aiPhysique.get()) phys->UpdateMe();
}

void AiMove::FixedUpdate() {
  if (AiPhysique* phys = aiPhysique.get()) phys->FixedUpdateMe();
}

void AiMove::Altitude(float f) {
  if (AiPhysique* phys = aiPhysique.get()) phys->setForce(2, coefForce * f);
  // A command of 1 gives pitch 1.5 and rotor speed 600; -1 gives 0.5 and 200.
  if (AudioSource* sound = thisAudio.get()) sound->pitch = 1 + 0.5f * f;
  const float spin = 400 + 200 * f;
  if (HeliRotateY* pale = rotatePale1.get()) pale->speed = spin;
  if (HeliRotateX* pale = rotatePale2.get()) pale->speed = spin;
}

void AiMove::Avancer(float f) {
  AiPhysique* phys = aiPhysique.get();
  if (!phys) return;
  phys->setForce(3, coefForce * f);
  phys->setGoalRotZ(coefForce * f);
}

void AiMove::Tourner(float f) {
  rotYPadValue = f;
  AiPhysique* phys = aiPhysique.get();
  if (!phys) return;
  phys->setForce(1, coefForce * f);
  // While the last strafe is 0.4 or more, it keeps the tilt unless the turn itself exceeds 0.6.
  if (std::fabs(rotYAccValue) < 0.4f || std::fabs(f) > 0.6f) phys->setGoalRotY(coefForce * f);
}

void AiMove::Strafe(float f) {
  if (AiPhysique* phys = aiPhysique.get()) {
    phys->setForce(4, coefForce * f);
    if (std::fabs(rotYPadValue) < 0.4f) phys->setGoalRotY(coefForce * f);
  }
  rotYAccValue = f;
}

void AiMove::Uturn(int sens) {
  if (AiPhysique* phys = aiPhysique.get()) phys->fctMakeDemiTour(sens);
}

// Clears forces and tilt goals only: the speeds then run down through attenuation, and a U-turn
// under way continues.
void AiMove::AllStop() {
  AiPhysique* phys = aiPhysique.get();
  if (!phys) return;
  for (int axis = 1; axis <= 4; ++axis) phys->setForce(axis, 0);
  phys->setGoalRotY(0);
  phys->setGoalRotZ(0);
}

}  // namespace vantrel
