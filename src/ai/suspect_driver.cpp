#include "ai/suspect_driver.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_main.h"
#include "ai/simple_car_physic.h"
#include "car/param2point.h"
#include "platform/physics/physics.h"
#include "state/config.h"

namespace vantrel {

float SuspectDriver::TargetSpeed(float bearing) const {
  const float a = std::fabs(bearing);
  if (a <= straightBearing) return cruiseSpeed;
  if (a >= sharpBearing) return cornerSpeed;
  const float t = (a - straightBearing) / std::max(1e-3f, sharpBearing - straightBearing);
  return cruiseSpeed + (cornerSpeed - cruiseSpeed) * t;
}

SuspectDriver::Command SuspectDriver::Decide(float bearing, float speed, bool finished) const {
  Command c;
  if (finished) {
    c.brake = 1;
    return c;
  }
  c.steer = std::clamp(bearing / std::max(1e-3f, fullLockBearing), -1.0f, 1.0f);
  const float error = TargetSpeed(bearing) - speed;
  if (error > 0) {
    c.gas = std::clamp(error / 4, 0.3f, 1.0f);
  } else if (error < -1.5f) {
    c.brake = std::clamp(-error / 6, 0.2f, 1.0f);
  }
  return c;
}

void SuspectDriver::Start() {
  if (!ai) ai = GetComponent<AIMain>();
}

void SuspectDriver::FixedUpdate() {
  const AIMain* opponent = ai.get();
  if (!opponent) return;
  if (!body_) body_ = GetComponent<Rigidbody>();
  if (!car_) car_ = GetComponent<SimpleCarPhysic>();
  const Transform& t = transform();
  // The heading from the nose's direction on the ground: cheaper than the
  // full Euler angles, and the same on a car that sits level.
  const Vector3 forward = t.forward();
  float heading = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
  if (heading < 0) heading += 360;
  Param2Point bearing;
  bearing.calculParam(t.position(), opponent->vGoal, heading);
  const Rigidbody* body = body_.get();
  const float speed = body ? Vector3::Dot(body->velocity(), forward) : 0;
  // The car keeps still while its opponent waits for the player (a pause,
  // the braked wait for the first throttle).
  const bool waiting = opponent->WaitPlayerStart && !AIMain::RunsInStep(Config::Step);
  last = Decide(bearing.angleXZ, speed, opponent->isFinnish || waiting);
  if (SimpleCarPhysic* car = car_.get()) {
    car->gasInput = last.gas;
    car->steerInput = last.steer;
    car->brakeInput = last.brake;
  }
}

}  // namespace vantrel
