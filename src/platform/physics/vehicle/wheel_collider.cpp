#include "platform/physics/vehicle/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace vantrel {
namespace {

// Most sub-steps of the spin a fixed step may take.
constexpr int kMaxSpinSubsteps = 16;
// Spin offset (rad/s) for the numerical slope of the tire's forward force.
constexpr float kSpinProbe = 0.05f;
// Rolling resistance: a share of the load that brakes the spin.
constexpr float kRollingResistance = 0.015f;

}  // namespace

WheelCollider::WheelCollider() { travel_ = suspensionDistance_; }

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
  substepSpeed_ = Sane(speedThreshold, 0.0f, 1e4f, substepSpeed_);
  substepsBelow_ = std::clamp(stepsBelowThreshold, 1, kMaxSpinSubsteps);
  substepsAbove_ = std::clamp(stepsAboveThreshold, 1, kMaxSpinSubsteps);
}

float WheelCollider::Sane(float value, float lo, float hi, float keep) {
  if (!std::isfinite(value)) return keep;
  return std::clamp(value, lo, hi);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  if (Rigidbody* rb = body_.get()) return rb;
  body_ = gameObject().GetComponentInParent<Rigidbody>();
  return body_.get();
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  position = t.position() - (t.rotation() * Vector3::up()) * travel_;
  rotation = t.rotation() * Quaternion::Euler(spinAngle_, steerAngle_, 0);
}

// Off the ground: the wheel hangs at full travel and pushes nothing.
void WheelCollider::Lift() {
  grounded_ = false;
  travel_ = suspensionDistance_;
  load_ = 0;
  forwardSlip_ = 0;
  sidewaysSlipDeg_ = 0;
  contactPoint_ = transform().position() -
                  (transform().rotation() * Vector3::up()) * (suspensionDistance_ + radius_);
}

void WheelCollider::OnDisable() {
  Lift();
  spin_ = 0;
}

void WheelCollider::FixedUpdate() {
  Rigidbody* rb = attachedRigidbody();
  const float dt = Time::deltaTime();
  if (!(dt > 0)) return;
  if (!rb || rb->isKinematic()) {
    // A body held by the game (or none) is pushed by nothing; the wheel
    // still winds down under its brake.
    Lift();
    IntegrateSpin(TireInput{}, dt);
    return;
  }
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  const Vector3 up = rotation * Vector3::up();
  RaycastHit hit;
  if (!Physics::Raycast(origin, -up, hit, suspensionDistance_ + radius_, layerMask, false, rb)) {
    Lift();
    IntegrateSpin(TireInput{}, dt);
    return;
  }
  grounded_ = true;
  contactPoint_ = hit.point;
  travel_ = std::clamp(hit.distance - radius_, 0.0f, suspensionDistance_);
  Vector3 velocity = rb->GetPointVelocity(hit.point);
  if (hit.rigidbody) velocity -= hit.rigidbody->GetPointVelocity(hit.point);
  // The damper works on how fast the wheel closes on the ground, measured
  // along the ground's normal: along the suspension's own axis a pitched
  // car at speed would read part of its forward speed as compression and
  // rock itself harder the faster it goes.
  const float compressing = -Vector3::Dot(velocity, hit.normal);
  load_ = std::max(0.0f, springRate_ * compression() + damperRate_ * compressing);

  // The tire's heading: +Z turned by the steer angle about the wheel's Y.
  const float steer = steerAngle_ * Mathf::Deg2Rad;
  const Vector3 heading = rotation * Vector3(std::sin(steer), 0, std::cos(steer));
  const Vector3 along = Vector3::ProjectOnPlane(heading, hit.normal).normalized();
  const Vector3 across = Vector3::Cross(hit.normal, along);
  TireInput in;
  in.longSpeed = Vector3::Dot(velocity, along);
  in.latSpeed = Vector3::Dot(velocity, across);
  in.load = load_;
  IntegrateSpin(in, dt);

  // The tire pushes with what the spin the step ended on asks of it.
  in.surfaceSpeed = spin_ * radius_;
  const TireForce force = ComputeTireForce(tire, in);
  float longForce = force.longitudinal;
  float latForce = force.lateral;
  forwardSlip_ = force.slipRatio;
  sidewaysSlipDeg_ = force.slipAngleDeg;

  // No force may do more in one step than stop the sliding it opposes: at
  // walking pace the slip curves are steeper than a step can follow, and
  // the car would shake instead of standing still. The wheel carries about
  // its load's worth of the body's mass.
  const float g = std::max(Physics::gravity().magnitude(), 1.0f);
  const float share = std::min(load_ / g, rb->mass());
  const float latLimit = std::fabs(in.latSpeed) * share / dt;
  latForce = std::clamp(latForce, -latLimit, latLimit);
  if (spin_ == 0) {
    const float longLimit = std::fabs(in.longSpeed) * share / dt;
    longForce = std::clamp(longForce, -longLimit, longLimit);
  }
  const Vector3 push = along * longForce + across * latForce + hit.normal * load_;
  rb->AddForceAtPosition(push, hit.point);
  // What the wheel pushes on a movable body it stands on, that body feels.
  if (hit.rigidbody && !hit.rigidbody->isKinematic())
    hit.rigidbody->AddForceAtPosition(-push, hit.point);
}

// Linearly implicit steps of the spin: the tire's pull-back grows with the
// spin, so it is taken at the end of the sub-step where it rises. The brake
// acts like friction on the spin: it stops it, never reverses it, and holds
// a stopped wheel until the other torques overcome it.
void WheelCollider::IntegrateSpin(const TireInput& contact, float dt) {
  const float inertia = 0.5f * wheelMass_ * radius_ * radius_;
  const float maxSpin = maxRpm_ * 2 * Mathf::PI / 60;
  const float brake = brakeTorque_ + kRollingResistance * contact.load * radius_;
  // The spin is integrated in a few sub-steps per fixed step, as the
  // player's car does: a tire's grip is stiff against a light wheel.
  const int substeps =
      std::fabs(contact.longSpeed) < substepSpeed_ ? substepsBelow_ : substepsAbove_;
  const float h = dt / substeps;
  auto pullAt = [&](float wheelSpin) {
    if (contact.load <= 0) return 0.0f;
    TireInput in = contact;
    in.surfaceSpeed = wheelSpin * radius_;
    return ComputeTireForce(tire, in).longitudinal;
  };
  // The spin at which the tread rolls with the ground: there the tire
  // pulls nothing along its heading.
  const float rolling = contact.longSpeed / radius_;
  // The curve's own slope is taken once, where the step starts: within one
  // fixed step the spin moves little along it, and each reading costs a
  // full tire evaluation.
  float curveSlope = 0;
  for (int step = 0; step < substeps; ++step) {
    const float now = pullAt(spin_);
    if (step == 0) curveSlope = std::max(0.0f, (pullAt(spin_ + kSpinProbe) - now) / kSpinProbe);
    // The slope of the pull against the spin: the curve's own where it
    // rises, but never less than the straight line back to rolling. Past
    // the peak the curve falls, and a step taken on it alone would fling a
    // braked wheel at walking pace past rolling, where the tire drives the
    // car on against its brakes.
    float slope = curveSlope;
    if (contact.load > 0 && std::fabs(spin_ - rolling) > 1e-4f)
      slope = std::max(slope, now / (spin_ - rolling));
    const float torque = motorTorque_ - now * radius_;
    const float gain = h / inertia / (1 + h * radius_ * slope / inertia);
    if (spin_ != 0) {
      const float next = spin_ + gain * (torque - std::copysign(brake, spin_));
      spin_ = (next > 0) == (spin_ > 0) ? next : 0;
    } else if (std::fabs(torque) > brake) {
      spin_ = gain * (torque - std::copysign(brake, torque));
    }
    spin_ = std::clamp(spin_, -maxSpin, maxSpin);
  }
}

void WheelCollider::Update() {
  spinAngle_ = Mathf::Repeat(spinAngle_ + spin_ * Mathf::Rad2Deg * Time::deltaTime(), 360);
}

}  // namespace vantrel
