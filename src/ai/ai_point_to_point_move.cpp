/*
 * Turns a goal point into commands: go() measures bearing, height difference and distance with
 * Param2Point, converts the speeds held by AiPhysique into stopping distances, and compares the
 * two axis by axis. It reads AiPhysique's forces to tell which commands are already on, and
 * changes them only through AiMove. Awake fills just the references left unset.
 */
#include "ai/ai_point_to_point_move.h"

#include <cmath>

#include "ai/ai_move.h"
#include "ai/ai_physique.h"

namespace vantrel {

namespace {
float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

void AiPointToPointMove::Awake() {
  if (!aiMove) aiMove = GetComponent<AiMove>();
  if (!physiqueAi) physiqueAi = GetComponent<AiPhysique>();
  if (!aiHeli) aiHeli = &transform();
}

float AiPointToPointMove::go(Vector3 vGoal) {
  AiMove* move = aiMove.get();
  AiPhysique* phys = physiqueAi.get();
  const Transform* heli = aiHeli.get();
  if (!heli) heli = &transform();
  myParam2Point.calculParam(heli->position(), vGoal, heli->eulerAngles().y);
  if (!move || !phys) return myParam2Point.maxDistance();
  phys->ApplyRatio();

  // Under a linear decay a speed v dies out over v^2 / (2 x decay): a vitesseX of 49 with a decay
  // of 35 still turns 2401 / 70 = 34.3 degrees.
  distanceRotationForDcc = phys->vitesseX * phys->vitesseX / (2 * phys->ATTENUATION_ROTATION);
  distanceTransForDcc = phys->vitesseZ * phys->vitesseZ / (2 * phys->ATTENUATION_TRANSLATION);
  distanceAltitudeForDcc = phys->vitesseY * phys->vitesseY / (2 * phys->ATTENUATION_ALTITUDE);

  // Turn: start (or reverse) toward the goal while the turn's stopping
  // distance is short of the bearing; release once it reaches it.
  const float angle = myParam2Point.angleXZ;
  const float a = std::fabs(angle);
  // At a bearing of 1.5 with 1 degree left to coast neither branch runs, and the current turn
  // command stands.
  if (distanceRotationForDcc < a && a >= kMinTurn) {
    tmpSign = SignOf(angle);
    if (phys->forceX == 0 || SignOf(phys->forceX) != tmpSign) move->Tourner(tmpSign);
  } else if (distanceRotationForDcc >= a && phys->forceX != 0) {
    move->Tourner(0);
  }

  const float dy = myParam2Point.distanceY;
  const float h = std::fabs(dy);
  if (distanceAltitudeForDcc < h && h >= kMinTurn) {
    const float s = SignOf(dy);
    if (phys->forceY == 0 || SignOf(phys->forceY) != s) move->Altitude(s);
  } else if (distanceAltitudeForDcc >= h && phys->forceY != 0) {
    move->Altitude(0);
  }

  if (a < kForwardCone) {
    const float d = myParam2Point.distanceXZ;
    if (d > distanceTransForDcc && phys->forceZ == 0)
      move->Avancer(1);
    else if (d <= distanceTransForDcc && phys->forceZ != 0)
      move->Avancer(0);
  }
  return myParam2Point.maxDistance();
}

}  // namespace vantrel
