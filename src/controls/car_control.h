// A self-contained keyboard car, for scenes that want a car to drive about
// without the game's player set-up: the "Vertical" axis drives, the
// "Horizontal" axis steers, with an engine sound pitched by speed and a
// skid sound while the rear slides.
#pragma once

#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class AudioSource;
class Rigidbody;
class Text;
class VehicleController;

class CarControl : public Component {
 public:
  float idlePitch = 0.7f;
  float startPitch = 0.85f;
  float lowPitch = 1.17f;
  float medPitch = 1.25f;
  float highPitch = 1.85f;
  float EngineTorque = 230;
  float MaxEngineRPM = 3000;
  float MinEngineRPM = 1000;
  float centerOfMassY = -0.75f;
  float centerOfMassZ = 0.25f;
  bool pcControlInput = true;
  std::vector<float> GearRatio = {4.31f, 2.71f, 1.88f, 1.41f, 1.13f, 0.93f};
  int CurrentGear = 0;
  // Steering angles in degrees, below and above 12 m/s.
  float lowSpeedSteerAngle = 25;
  float highSpeedSteerAngle = 8;

  Ref<Text> speedText;  // shows the speed in MPH when set
  Ref<AudioSource> engineSound;
  Ref<AudioSource> skidSound;

  float slideSpeed = 0;
  float carSpeed = 0;
  float EngineRPM = 0;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void UpdateEngineSound();

  Ref<Rigidbody> body_;
  Ref<VehicleController> controller_;
  // Recorded each physics step for tools; the car itself does not read them.
  Vector3 right_;
  Vector3 velocity_;
  Vector3 flatVelocity_;
};

}  // namespace vantrel
