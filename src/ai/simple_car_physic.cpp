/*
 * Work is split between two loops that meet in the fields. The physics step measures the forward
 * speed, turns the stored inputs into wheel angles and torques, and marks whether the car is
 * braking. The frame update reads that speed and mark to set the engine pitch, pick a gear and
 * switch the lamps.
 */
#include "ai/simple_car_physic.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace vantrel {

namespace {

// The highest engine-sound pitch, and the pitch at idle.
constexpr float kMaxPitch = 2;
constexpr float kIdlePitch = 0.75f;
// The engine-sound figure per m/s of speed.
constexpr float kRpmPerSpeed = 100;

// A driver's input that is not a number counts as no input: it would
// otherwise reach the body as a force and ruin it for good.
float Finite(float value) { return std::isfinite(value) ? value : 0; }

}  // namespace

void SimpleCarPhysic::Awake() {
  body = GetComponent<Rigidbody>();
  audioSource = GetComponent<AudioSource>();
  if (AudioSource* source = audioSource.get()) {
    source->setEnabled(true);
    source->loop = true;
    if (source->clip) source->Play();
  }
}

void SimpleCarPhysic::OnEnable() {
  SetLamps(false);
  isBrakingLight = false;
  if (Transform* marker = CoM.get(); marker && body) {
    const Vector3 local = marker->localPosition();
    const Vector3 scale = transform().localScale();
    // The marker's local position leaves out this object's scale, so each axis is multiplied by
    // it: a local y of -0.5 at scale 2 gives -1.
    body->setCenterOfMass({local.x * scale.x, local.y * scale.y, local.z * scale.z});
  }
  CurrentGear = 0;
}

void SimpleCarPhysic::FixedUpdate() {
  if (Rigidbody* rb = body.get())
    speed = Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward());
  OnAIUpdate(steerInput, brakeInput, gasInput, Time::deltaTime());
}

void SimpleCarPhysic::OnAIUpdate(float steering, float brake, float throttle, float /*deltaTime*/) {
  // Finite comes first: comparisons with NaN are false, so the clamp would let it through.
  steering = std::clamp(Finite(steering), -1.0f, 1.0f);
  brake = Finite(brake);
  throttle = Finite(throttle);
  for (const Ref<WheelCollider>& ref : FrontWheels) {
    if (WheelCollider* wheel = ref.get()) {
      wheel->setSteerAngle(steering * kSteerLockDeg);
      wheel->setBrakeTorque(brakeTorque * brake);
    }
  }
  for (const Ref<WheelCollider>& ref : BackWheels) {
    if (WheelCollider* wheel = ref.get()) {
      wheel->setMotorTorque(EngineTorque * throttle);
      wheel->setBrakeTorque(brakeTorque * brake);
    }
  }
  if (brake > kBrakingInput) {
    isBreaking = true;
    timeBrakingLight = Time::time();
  } else {
    isBreaking = false;
  }
}

void SimpleCarPhysic::Update() {
  SoundEngine();
  BrakeLight();
}

void SimpleCarPhysic::SoundEngine() {
  RPM = speed * kRpmPerSpeed;
  // A car built without gears has its engine turn with the wheels.
  const bool geared = CurrentGear >= 0 && CurrentGear < static_cast<int>(GearRatio.size());
  EngineRPM = geared ? RPM * GearRatio[CurrentGear] : RPM;
  // The gear picked here is heard from the next frame: at 10 m/s in gear 0 the figure is 1000 *
  // 3.5 = 3500, gear 1 is chosen, and the next frame gets 2500.
  ShiftGears();
  const float pitch = std::min(std::fabs(EngineRPM / MaxEngineRPM) + kIdlePitch, kMaxPitch);
  // Zero speed over a zero MaxEngineRPM gives NaN, which the cap doesn't stop; the source then
  // keeps its last pitch.
  if (AudioSource* source = audioSource.get(); source && std::isfinite(pitch))
    source->pitch = pitch;
}

void SimpleCarPhysic::ShiftGears() {
  const int gears = static_cast<int>(GearRatio.size());
  if (EngineRPM >= MaxEngineRPM) {
    for (int gear = 0; gear < gears; ++gear) {
      if (RPM * GearRatio[gear] < MaxEngineRPM) {
        CurrentGear = gear;
        break;
      }
    }
  }
  // Searches from the last gear back. At RPM 500 the ratios 1.0, 1.5 and 2.0 give at most 1000,
  // which is not above the default minimum, so 2.5 (gear 1) is taken. At a standstill no gear fits
  // and the current one stays.
  if (EngineRPM <= MinEngineRPM) {
    for (int gear = gears - 1; gear >= 0; --gear) {
      if (RPM * GearRatio[gear] > MinEngineRPM) {
        CurrentGear = gear;
        break;
      }
    }
  }
}

void SimpleCarPhysic::BrakeLight() {
  if (isBreaking) {
    // The flag mirrors the lamps, so they are switched only on a change; OnEnable resets both
    // together.
    if (!isBrakingLight) {
      SetLamps(true);
      isBrakingLight = true;
    }
  } else if (isBrakingLight && Time::time() - timeBrakingLight > kBrakeLightHold) {
    SetLamps(false);
    isBrakingLight = false;
  }
}

void SimpleCarPhysic::SetLamps(bool on) {
  for (const Ref<GameObject>& lamp : brakeLigths)
    if (GameObject* go = lamp.get()) go->SetActive(on);
}

}  // namespace vantrel
