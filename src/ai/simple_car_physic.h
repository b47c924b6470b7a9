// A simple wheeled car for drivers other than the player: the suspect car
// of a pursuit, opponents. It turns its driving inputs into steer angles and
// torques on wheel colliders, shifts through a gear table that only the
// engine sound hears, and lights its brake lamps.
//
// Who sets what: a driving component writes `gasInput` (0..1, the share of
// `EngineTorque` on the rear wheels; below 0 drives backwards),
// `steerInput` (-1..1, full lock 40 degrees, positive to the right) and
// `brakeInput` (0..1, the share of `brakeTorque` on every wheel) whenever it
// likes; the car applies them at every physics step. `speed` is NOT for the
// driver: the car sets it itself at every physics step from its body (the
// signed speed along its nose, m/s), since the engine sound and the wheel
// spin want the speed the car really has.
//
// It lives on the car's root next to its Rigidbody and AudioSource; the
// wheel colliders may sit anywhere below it (FrontWheels, BackWheels).
//
// Threading: main thread only.
#pragma once

#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class AudioSource;
class Rigidbody;
class WheelCollider;

class SimpleCarPhysic : public Component {
 public:
  // The full steering lock, degrees.
  static constexpr float kSteerLockDeg = 40;
  // A brake input above this lights the lamps and counts as braking.
  static constexpr float kBrakingInput = 0.1f;
  // How long the lamps stay lit after the last braking step, seconds.
  static constexpr float kBrakeLightHold = 2;

  std::vector<Ref<WheelCollider>> FrontWheels;  // steered and braked
  std::vector<Ref<WheelCollider>> BackWheels;   // driven and braked
  float speed = 0;  // m/s along the nose, set by the car itself (see above)
  bool isBreaking = false;
  float EngineTorque = 1500;
  float brakeTorque = 1500;
  std::vector<float> GearRatio{3.5f, 2.5f, 2.0f, 1.5f, 1.0f};
  int CurrentGear = 0;
  float MaxEngineRPM = 3000;
  float MinEngineRPM = 1000;
  float EngineRPM = 0;
  float RPM = 0;
  std::vector<Ref<GameObject>> brakeLigths;
  Ref<Transform> CoM;  // optional centre-of-mass marker
  Ref<Rigidbody> body;
  Ref<AudioSource> audioSource;
  float direction = 1;  // carried for the scene data; nothing reads it
  float gasInput = 0, steerInput = 0, brakeInput = 0;
  bool isBrakingLight = false;
  float timeBrakingLight = 0;  // seconds since start of the last braking step

  // Applies the inputs to the wheels (every physics step, with the inputs
  // above).
  void OnAIUpdate(float steering, float brake, float throttle, float deltaTime);
  // The per-frame parts: engine sound (which shifts gears), brake lamps.
  void SoundEngine();
  void BrakeLight();
  void ShiftGears();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void SetLamps(bool on);
};

}  // namespace vantrel
