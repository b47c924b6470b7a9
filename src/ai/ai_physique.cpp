/*
 * Integrates the commanded forces into climb, forward, strafe and yaw speeds, and tilts the
 * helicopter model to match. FixedUpdateMe handles the three linear speeds and writes them to the
 * body; UpdateMe handles yaw and the tilt. Forces persist until the next command, and a U-turn
 * begun by fctMakeDemiTour replaces ordinary yaw until its count runs out. ApplyRatio must run
 * before the limits and accelerations are used, so the entry points call it themselves.
 */
#include "ai/ai_physique.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace vantrel {

void AiPhysique::Awake() {
  thisTransform = &transform();
  if (!thisRigidbody) thisRigidbody = GetComponent<Rigidbody>();
  if (!modelHeli)
    if (Transform* model = transform().Find("AIModele")) modelHeli = model;
}

void AiPhysique::Start() { ApplyRatio(); }

void AiPhysique::ApplyRatio() {
  // A second scaling would compound, 0.9 twice making 0.81. Changes to ratioSpeed after the first
  // call have no effect.
  if (scaled_) return;
  scaled_ = true;
  MAXPSEED_ALTITUDE *= ratioSpeed;
  MAXPSEED_ROTATION *= ratioSpeed;
  MAXPSEED_TRANSLATION *= 1.02f * ratioSpeed;
  MAXPSEED_STRAFE *= ratioSpeed;
  ACCELERATION_ROTATION *= 0.9f;
  ACCELERATION_TRANSLATION *= 0.9f;
  ACCELERATION_ALTITUDE *= 0.7f;
}

float AiPhysique::attenuation(float vitesse, float a) {
  if (vitesse > 0) {
    const float v = vitesse - a;
    return v <= 0 ? 0 : v;
  }
  const float v = vitesse + a;
  return v >= 0 ? 0 : v;
}

void AiPhysique::FixedUpdateMe() { FixedUpdateMe(Time::fixedDeltaTime()); }

void AiPhysique::FixedUpdateMe(float dt) {
  ApplyRatio();
  delatTime = dt;
  moveVel = Vector3::zero();
  vitesseY = std::clamp(vitesseY + dt * forceY, -MAXPSEED_ALTITUDE, MAXPSEED_ALTITUDE);
  if (vitesseY != 0) vitesseY = attenuation(vitesseY, dt * ATTENUATION_ALTITUDE);
  moveVel.y = vitesseY;

  vitesseZ = std::clamp(vitesseZ + dt * forceZ, -MAXPSEED_TRANSLATION, MAXPSEED_TRANSLATION);
  if (vitesseZ != 0) vitesseZ = attenuation(vitesseZ, dt * ATTENUATION_TRANSLATION);
  const Transform* self = thisTransform.get();
  const float yaw = (self ? self->eulerAngles().y : 0) * Mathf::Deg2Rad;
  const float s = std::sin(yaw), c = std::cos(yaw);
  // At yaw 0 forward is +z; at yaw 90 forward is +x and a positive strafe goes toward -z.
  moveVel.x = vitesseZ * s;
  moveVel.z = vitesseZ * c;

  vitesseXZ = std::clamp(vitesseXZ + dt * forceXZ, -MAXPSEED_STRAFE, MAXPSEED_STRAFE);
  if (vitesseXZ != 0) vitesseXZ = attenuation(vitesseXZ, dt * ATTENUATION_TRANSLATION);
  moveVel.x += vitesseXZ * c;
  moveVel.z -= vitesseXZ * s;

  // Replaces the body's whole velocity, so speed gained from gravity or a collision does not carry
  // over.
  if (Rigidbody* body = thisRigidbody.get(); body && !body->isKinematic())
    body->setVelocity(moveVel);
}

void AiPhysique::Turn(float degrees) {
  if (Transform* self = thisTransform.get()) self->Rotate({0, degrees, 0}, true);
}

void AiPhysique::UpdateMe() { UpdateMe(Time::deltaTime()); }

void AiPhysique::UpdateMe(float dt) {
  ApplyRatio();
  if (makeDemiTour != 0) {
    const float s = static_cast<float>(makeDemiTour);
    if (demiTourOnce == 0) {
      demiTourOnce = 1;
      lastposition = 0;
    }
    demiTourCount += kDemiTourRate * dt;
    if (demiTourCount >= kDemiTourEnd) {
      forceX = 0;
      vitesseX = kDemiTourExit * s;
      makeDemiTour = 0;
    } else if (demiTourCount > 100) {
      goalRotHeliY = 0;
    }
    // Eases from 0 toward 180 degrees; the last step still turns.
    const float theta = 90 * (1 + std::cos((demiTourCount - 180) * Mathf::Deg2Rad)) * s;
    // theta is the total angle since the U-turn began, so only its change is applied: a count of
    // 90 gives 90 degrees, 180 gives 180.
    Turn(theta - lastposition);
    lastposition = theta;
  } else {
    vitesseX = std::clamp(vitesseX + forceX * dt, -MAXPSEED_ROTATION, MAXPSEED_ROTATION);
    if (vitesseX != 0) vitesseX = attenuation(vitesseX, ATTENUATION_ROTATION * dt);
    Turn(vitesseX * dt);
  }
  if (!modelHeli)
    if (Transform* found = transform().Find("AIModele")) modelHeli = found;
  rotHeliZ = rotateHeliZ(dt);
  rotHeliY = rotateHeliY(dt);
  if (Transform* model = modelHeli.get())
    model->setEulerAngles({rotHeliZ, model->eulerAngles().y, -rotHeliY});
}

float AiPhysique::Tilt(float current, float goal, float limit, float maxRate, float dt) {
  // Closes the gap at 1.5 times its size per second, capped by maxRate: a gap of 20 over 0.02 s
  // gives 0.6 degrees unless the cap is lower.
  const float step = std::min(std::fabs(goal - current) * dt * 60 / 40, maxRate * dt);
  if (goal > current && current < limit) return current + step;
  if (goal < current && current > -limit) return current - step;
  return current;
}

float AiPhysique::rotateHeliZ(float dt) {
  return Tilt(rotHeliZ, goalRotHeliZ, MAX_ROTATION_Z, MAX_ACCROTATION_HELIZ, dt);
}

float AiPhysique::rotateHeliY(float dt) {
  return Tilt(rotHeliY, goalRotHeliY, MAX_ROTATION_Y, MAX_ACCROTATION_HELIY, dt);
}

void AiPhysique::setForce(int xyz, float force) {
  ApplyRatio();
  switch (xyz) {
    case 1:
      forceX = ACCELERATION_ROTATION * force;
      break;
    case 2:
      forceY = ACCELERATION_ALTITUDE * force;
      break;
    case 3:
      forceZ = ACCELERATION_TRANSLATION * force;
      break;
    case 4:
      forceXZ = ACCELERATION_TRANSLATION * force;
      break;
    default:
      break;
  }
}

void AiPhysique::setGoalRotZ(float tmproll) {
  goalRotHeliZ = std::clamp(25 * tmproll, -MAX_ROTATION_Z, MAX_ROTATION_Z);
}

void AiPhysique::setGoalRotY(float pitch) {
  // During a U-turn the command is ignored, so turn and strafe commands do not overwrite the lean
  // set by fctMakeDemiTour.
  if (makeDemiTour == 0) goalRotHeliY = 19 * pitch;
  goalRotHeliY = std::clamp(goalRotHeliY, -MAX_ROTATION_Y, MAX_ROTATION_Y);
}

void AiPhysique::fctMakeDemiTour(int i) {
  if (makeDemiTour != 0 || i == 0) return;
  makeDemiTour = i > 0 ? 1 : -1;
  goalRotHeliY = 30.0f * makeDemiTour;
  demiTourCount = 0;
  // Makes UpdateMe reset lastposition; otherwise the first step would turn back by the previous
  // U-turn's angle.
  demiTourOnce = 0;
}

}  // namespace vantrel
