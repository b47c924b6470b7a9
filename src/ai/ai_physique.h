// AiPhysique: the flight model of the AI helicopter.
//
// Four commanded forces (turn, climb, forward, sideways) are integrated
// into speeds with caps and a linear decay; each physics step the speeds
// become the body's velocity (overwriting what the physics gave it), each
// frame the turn rate turns the body about the vertical axis, and the
// visible model tilts toward its nose and bank goals. A scripted half-turn
// takes over the turn while it runs. AiMove commands it and calls its two
// steps.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Rigidbody;

class AiPhysique : public Component {
 public:
  float ratioSpeed = 1;
  float MAXPSEED_ALTITUDE = 7.7f;
  float MAXPSEED_ROTATION = 49;
  float MAXPSEED_TRANSLATION = 8.8f;
  float MAXPSEED_STRAFE = 7.2f;
  float ATTENUATION_TRANSLATION = 6.25f;
  float ATTENUATION_ALTITUDE = 5.8f;
  float ATTENUATION_ROTATION = 35;
  float ATTENUATION_ROTATION0 = 20;  // kept from the scene data; not read
  float ACCELERATION_TRANSLATION = 25;
  float ACCELERATION_ALTITUDE = 15;
  float ACCELERATION_ROTATION = 139;
  float MAX_ROTATION_Z = 14;
  float MAX_ROTATION_Y = 13;
  float MAX_ACCROTATION_HELIZ = 20;
  float MAX_ACCROTATION_HELIY = 15;
  Ref<Rigidbody> thisRigidbody;
  Ref<Transform> thisTransform;
  float forceX = 0, forceY = 0, forceZ = 0, forceXZ = 0;
  float vitesseX = 0, vitesseY = 0, vitesseZ = 0, vitesseXZ = 0;
  Vector3 moveVel;
  // The visible model, the scene object "AIModele".
  Ref<Transform> modelHeli;
  float delatTime = 0;
  int makeDemiTour = 0;
  float rotHeliZ = 0, rotHeliY = 0;
  float goalRotHeliZ = 0, goalRotHeliY = 0;
  float demiTourCount = 0;
  int demiTourOnce = 0;
  float lastposition = 0;

  // The half-turn's phase rate (per second) and where it ends; the turn
  // rate it hands over, degrees per second.
  static constexpr float kDemiTourRate = 114;
  static constexpr float kDemiTourEnd = 165;
  static constexpr float kDemiTourExit = 30;

  void Awake() override;
  void Start() override;

  // Rescales the caps and forces once (at the first frame, or at the first
  // command if that comes sooner).
  void ApplyRatio();
  // Every frame: turn, half-turn and model tilt, over `dt` seconds.
  void UpdateMe(float dt);
  void UpdateMe();
  // Every physics step: speeds and the body's velocity, over `dt`.
  void FixedUpdateMe(float dt);
  void FixedUpdateMe();

  // 1 turn, 2 vertical, 3 forward, 4 sideways; other values nothing.
  void setForce(int xyz, float force);
  void setGoalRotZ(float tmproll);
  void setGoalRotY(float pitch);
  void fctMakeDemiTour(int i);

  // `vitesse` moved toward 0 by `attenuation`, never past it.
  static float attenuation(float vitesse, float attenuation);
  float rotateHeliZ(float dt);
  float rotateHeliY(float dt);

 private:
  // Turns the body about the vertical axis.
  void Turn(float degrees);
  static float Tilt(float current, float goal, float limit, float maxRate, float dt);
  bool scaled_ = false;
};

}  // namespace vantrel
