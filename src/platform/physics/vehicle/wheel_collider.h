// One raycast suspension wheel on a Bullet body, for cars simpler than the
// player's: the wheel takes a steer angle, a motor torque and a brake torque
// and reports its spin, its pose and whether it touches the ground.
//
// The component sits on its own object, a child of the body's object (the
// nearest Rigidbody above it is the body it pushes). That object's position
// is the top of the suspension and its axes are the wheel's: the ray goes
// down its -Y, the tire rolls along its +Z when not steered. Each fixed step
// the wheel casts its ray; on the ground the spring and damper push the body
// up along the contact normal and the tire pushes it along the ground with
// the slip-based tire model of the player's car (tire_model.h). The spin is
// integrated from the motor, brake and tire torques.
//
// Like the player's wheels it has no shape: the ray never hits the body it
// belongs to, triggers or layers outside `layerMask`, and the wheel raises
// no contact callbacks.
//
// Threading: main thread only; the physics happens in FixedUpdate.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/vehicle/tire_model.h"

namespace vantrel {

class Rigidbody;

class WheelCollider : public Component {
 public:
  WheelCollider();

  // Shape and suspension. The travel is how far the wheel centre may hang
  // below the object's position; the spring and damper are per wheel.
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = Sane(r, 0.05f, 5.0f, radius_); }
  float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float d) {
    suspensionDistance_ = Sane(d, 0.0f, 5.0f, suspensionDistance_);
  }
  float springRate() const { return springRate_; }  // N per metre of compression
  void setSpringRate(float k) { springRate_ = Sane(k, 0.0f, 1e7f, springRate_); }
  float damperRate() const { return damperRate_; }  // N per m/s of compression speed
  void setDamperRate(float c) { damperRate_ = Sane(c, 0.0f, 1e6f, damperRate_); }
  // The wheel's own mass (kg), which sets its spin inertia (a disc).
  float wheelMass() const { return wheelMass_; }
  void setWheelMass(float m) { wheelMass_ = Sane(m, 0.1f, 1000.0f, wheelMass_); }
  // The fastest the wheel may spin either way (rpm): a driven wheel in the
  // air, or spinning on ice, would otherwise wind up without end.
  float maxRpm() const { return maxRpm_; }
  void setMaxRpm(float rpm) { maxRpm_ = Sane(rpm, 1.0f, 1e5f, maxRpm_); }
  TireParams tire;
  int layerMask = ~0;

  // The commands, held until changed. The steer angle turns the tire about
  // the object's Y axis (degrees, positive to the right); the motor torque
  // (N·m) drives it forwards when positive; the brake torque (N·m, never
  // below 0) holds the spin towards rest. A value that is not a number is
  // refused: it would poison the body for good.
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float deg) { steerAngle_ = Sane(deg, -90.0f, 90.0f, steerAngle_); }
  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float nm) { motorTorque_ = Sane(nm, -1e6f, 1e6f, motorTorque_); }
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float nm) { brakeTorque_ = Sane(nm, 0.0f, 1e6f, brakeTorque_); }

  // How many pieces a fixed step's spin is integrated in: `below` while the
  // ground moves past the tire slower than `speedThreshold` (m/s), `above`
  // from there on. Slow, the slip curve is steep and needs the pieces; fast,
  // the spin follows the ground closely and one piece holds it, at a
  // quarter of the tire evaluations. Each count is kept within 1..16.
  void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                int stepsAboveThreshold);

  // What the last fixed step found.
  float rpm() const { return spin_ * 60 / (2 * Mathf::PI); }
  bool isGrounded() const { return grounded_; }
  float compression() const { return suspensionDistance_ - travel_; }  // metres
  float load() const { return load_; }                                 // newtons
  Vector3 contactPoint() const { return contactPoint_; }
  float forwardSlip() const { return forwardSlip_; }
  float sidewaysSlipDeg() const { return sidewaysSlipDeg_; }

  // Where the wheel is drawn: its centre down the suspension as the last
  // step left it, turned by the steer angle and the spin. Follows the
  // object's drawn pose, so an interpolated body's wheels move smoothly.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  // The body the wheel pushes: the nearest Rigidbody on its object or above.
  Rigidbody* attachedRigidbody() const;

  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

 private:
  // `value` within [lo, hi], or `keep` when it is not a number.
  static float Sane(float value, float lo, float hi, float keep);
  void Lift();
  void IntegrateSpin(const TireInput& contact, float dt);

  float radius_ = 0.35f;
  float suspensionDistance_ = 0.2f;
  float springRate_ = 35000;
  float damperRate_ = 4500;
  float wheelMass_ = 20;
  float maxRpm_ = 3000;
  float substepSpeed_ = 0;
  int substepsBelow_ = 4, substepsAbove_ = 4;
  float steerAngle_ = 0, motorTorque_ = 0, brakeTorque_ = 0;

  float spin_ = 0;       // rad/s, positive rolling forwards
  float spinAngle_ = 0;  // degrees, for the pose
  float travel_ = 0;     // how far the centre hangs below the object, metres
  bool grounded_ = false;
  float load_ = 0;
  float forwardSlip_ = 0, sidewaysSlipDeg_ = 0;
  Vector3 contactPoint_;
  mutable Ref<Rigidbody> body_;
};

}  // namespace vantrel
