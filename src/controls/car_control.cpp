/*
 * Drives a car from the input axes and derives its speed readout and sounds from the physics
 * state. Start looks up the body and controller that later calls use. Update reads the speed,
 * feeds gas and steering to the controller, reads the wheels back, then sets the skid and engine
 * sounds. A missing component drops its own part and the rest still runs.
 */
#include "controls/car_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio.h"
#include "platform/core/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/ui/ui.h"

namespace vantrel {

namespace {
constexpr float kMetresPerSecondToMph = 2.237f;
constexpr float kLowSpeedLimit = 12;  // m/s: the steering angle switches here
}  // namespace

void CarControl::Start() {
  body_ = GetComponent<Rigidbody>();
  controller_ = GetComponent<VehicleController>();
  // Shifts the centre relative to where it stands, so running Start again would move it a second
  // time.
  if (Rigidbody* body = body_.get())
    body->setCenterOfMass(body->centerOfMass() + Vector3(0, centerOfMassY, centerOfMassZ));
  if (AudioSource* engine = engineSound.get()) {
    engine->loop = true;
    engine->linearRolloff = true;
    engine->minDistance = 150;
    engine->Play();
  }
}

void CarControl::Update() {
  const Rigidbody* body = body_.get();
  VehicleController* controller = controller_.get();
  const float speed = body ? body->velocity().magnitude() : 0.0f;
  if (Text* text = speedText.get()) {
    char line[32];
    std::snprintf(line, sizeof line, "%.0f MPH", speed * kMetresPerSecondToMph);
    text->text = line;
  }
  // -1 marks an empty gear list, because clamping to an upper bound of -1 would be undefined. An
  // out-of-range CurrentGear is pulled in: 9 with six ratios becomes 5.
  const int gear = GearRatio.empty() ? -1 : std::clamp(CurrentGear, 0, int(GearRatio.size()) - 1);
  const float ratio = gear < 0 ? 1.0f : GearRatio[gear];
  if (pcControlInput && controller) {
    // The controller takes a drive fraction: the engine's torque through
    // the gear, relative to the same engine in first gear.
    const float firstRatio = GearRatio.empty() ? 1.0f : GearRatio[0];
    const float torqueShare = (EngineTorque / ratio) / (EngineTorque / firstRatio);
    controller->setGasInput(Input::GetAxis("Vertical") * torqueShare);
    const float angle = speed < kLowSpeedLimit ? lowSpeedSteerAngle : highSpeedSteerAngle;
    const float maxAngle = controller->tuning().maxSteerAngleDeg;
    // With the default angles and a controller maximum of 50 degrees, full axis gives 25 / 50 =
    // 0.5 at 10 m/s and 8 / 50 = 0.16 from 12 m/s up. A zero maximum gives 0 instead of a division
    // by zero.
    controller->setSteerInput(maxAngle > 0 ? Input::GetAxis("Horizontal") * angle / maxAngle : 0);
  }
  if (controller) {
    const WheelState& rear = controller->wheel(VehicleController::kRearRight);
    // A wheel off the ground counts as no slide, so the skid sound stops in the air.
    slideSpeed = std::fabs(rear.grounded ? rear.sidewaysSkid : 0.0f);
    const float frontRpm = (controller->wheel(VehicleController::kFrontLeft).rpm +
                            controller->wheel(VehicleController::kFrontRight).rpm) /
                           2;
    EngineRPM = frontRpm * ratio;
  }
  if (AudioSource* skid = skidSound.get()) {
    // Two thresholds, so a slide on the edge does not chatter.
    if (slideSpeed >= 0.8f && !skid->isPlaying()) {
      skid->volume = 0.25f;
      skid->Play();
    } else if (slideSpeed <= 0.75f && skid->isPlaying()) {
      skid->volume = 0;
      skid->Stop();
    }
  }
  carSpeed = speed;
  UpdateEngineSound();
}

// Reads carSpeed, so Update stores that first. The pitch falls back on entering the second band:
// 1.4 at 10 m/s, but 0.4 + 1.1 * 0.65 = 1.115 at 13.
void CarControl::UpdateEngineSound() {
  AudioSource* engine = engineSound.get();
  if (!engine) return;
  engine->volume = Mathf::Lerp(0.3f, 0.55f, carSpeed * 0.1f);
  // Speed bands with their own pitch ranges; on a band's edge, and from
  // 40 m/s up, the pitch holds.
  if (carSpeed < 12)
    engine->pitch = Mathf::Lerp(0.4f, 1.4f, carSpeed * 0.1f);
  else if (carSpeed > 12 && carSpeed < 19)
    engine->pitch = Mathf::Lerp(0.4f, 1.5f, carSpeed * 0.05f);
  else if (carSpeed > 19 && carSpeed < 25)
    engine->pitch = Mathf::Lerp(0.5f, 1.45f, carSpeed / 30);
  else if (carSpeed > 25 && carSpeed < 40)
    engine->pitch = Mathf::Lerp(0.5f, 1.3f, carSpeed * 0.025f);
}

void CarControl::FixedUpdate() {
  right_ = transform().right();
  if (const Rigidbody* body = body_.get()) {
    velocity_ = body->velocity();
    flatVelocity_ = Vector3(velocity_.x, 0, velocity_.z);
  }
}

}  // namespace vantrel
