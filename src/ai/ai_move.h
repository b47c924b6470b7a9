// AiMove: the AI helicopter's command layer. Each command (-1..1, scaled by
// coefForce) sets a force of the flight model, the model's tilt goals, the
// engine's pitch and the rotors' speed; it runs the flight model's frame
// and physics steps.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class AiPhysique;
class AudioSource;
class HeliRotateX;
class HeliRotateY;

class AiMove : public Component {
 public:
  Ref<AiPhysique> aiPhysique;
  Ref<AudioSource> thisAudio;
  Ref<HeliRotateY> rotatePale1;  // on "ai_pale1"
  Ref<HeliRotateX> rotatePale2;  // on "ai_pale2"
  float rotYPadValue = 0;        // the last turn command
  float rotYAccValue = 0;        // the last strafe command
  float coefForce = 0.7f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void Altitude(float force);
  void Strafe(float force);
  void Avancer(float force);
  void Tourner(float force);
  void Uturn(int sens);
  void AllStop();

 private:
  void FindParts();
};

}  // namespace vantrel
