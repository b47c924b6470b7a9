// The vehicle-physics controller of the player's car: four raycast wheels
// on the car's Bullet body.
//
// Each fixed step (in FixedUpdate, before the solver) every wheel casts a ray
// down its suspension; a wheel that finds ground pushes the body up along
// the contact normal with its spring and damper, and its tire pushes it
// along the ground with a slip-based force (see tire_model.h). The rear
// wheels drive, all four brake, the handbrake locks the rears. After the
// solver a step listener applies the speed cap. The controller then reports
// the rear-right wheel's sideways skid to `onDriftStatus` and, on a hard
// enough impact, calls `onCrash`.
//
// It lives on the car object next to its Rigidbody (and the body's
// colliders). The wheels have no colliders, so they never raise contact
// callbacks on the road. Visual wheels are children named WheelFL, WheelFR,
// WheelRL and WheelRR (made when missing); the tire smoke comes from
// particle emitters SmokeFL..SmokeRR and the exhaust flames from "Exhaust",
// children the controller makes. The rear wheels share one spin (a locked
// differential, as drift cars have).
//
// The preset is read at construction; the body's mass and centre of mass
// are set in Start (and again whenever a preset or car is applied after).
//
// Threading: main thread only; everything runs in the engine's frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/vehicle/vehicle_tuning.h"

namespace vantrel {

class Rigidbody;
class ParticleEmitter;
struct AudioClip;

// The behaviour presets a game picks from its tuning file. Which preset new
// controllers use, and which one stands in for a preset the tuning lacks,
// are the game's choice: its start-up sets them. Until then both are 0, a
// preset no tuning names, and the built-in drift values apply.
class VehicleBehaviour {
 public:
  // The preset every controller created from now on uses.
  static int globalPreset() { return globalPreset_; }
  static void SetGlobalPreset(int preset) { globalPreset_ = preset; }
  // The preset used in place of one the tuning does not have.
  static int fallbackPreset() { return fallbackPreset_; }
  static void SetFallbackPreset(int preset) { fallbackPreset_ = preset; }

 private:
  static inline int globalPreset_ = 0;
  static inline int fallbackPreset_ = 0;
};

// What one wheel saw and did in the last fixed step.
struct WheelState {
  bool grounded = false;
  Vector3 contactPoint;   // world space; the ray's end when not grounded
  Vector3 normal;         // ground normal at the contact
  float compression = 0;  // metres the spring is compressed (0 .. rest length)
  // Sideways slip speed of the contact over max(|forward speed|, 1 m/s):
  // about the tangent of the slip angle. 0 off the ground.
  float sidewaysSkid = 0;
  float forwardSlip = 0;  // slip ratio: (tread speed - ground speed) / ground speed
  float rpm = 0;
  float steerAngleDeg = 0;
  bool isRear = false;
  bool isRight = false;
  float load = 0;         // newtons pressing the tire on the ground
  float friction = 1;     // ground friction used
  int terrainLayer = -1;  // terrain layer under the wheel, -1 off the terrain
};

class VehicleController : public Component {
 public:
  enum Wheel { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3, kWheelCount = 4 };
  // The rear-right skid measure above which the car counts as drifting: a
  // rule of the game, which its start-up sets (until then any skid counts).
  static float driftSkidThreshold() { return driftSkidThreshold_; }
  static void SetDriftSkidThreshold(float skid) { driftSkidThreshold_ = skid; }

  VehicleController();
  ~VehicleController() override;

  // Inputs, held until changed. Gas -1 brakes while rolling forward and
  // drives backwards once the car has (nearly) stopped.
  float gasInput() const { return gas_; }
  void setGasInput(float value) { gas_ = Mathf::Clamp(value, -1.0f, 1.0f); }
  float brakeInput() const { return brake_; }
  void setBrakeInput(float value) { brake_ = Mathf::Clamp01(value); }
  float steerInput() const { return steer_; }
  void setSteerInput(float value) { steer_ = Mathf::Clamp(value, -1.0f, 1.0f); }
  float handbrakeInput() const { return handbrake_; }
  void setHandbrakeInput(float value) { handbrake_ = Mathf::Clamp01(value); }

  // The speed cap: after each step the body's velocity is scaled down to it.
  // Set to the nominal top speed at creation.
  float maxSpeedKmh() const { return maxSpeedKmh_; }
  void setMaxSpeedKmh(float kmh) { maxSpeedKmh_ = kmh < 0 ? 0 : kmh; }
  // The gearing: the speed at which the engine stops pulling.
  float nominalTopSpeedKmh() const { return tuning_.nominalTopSpeedKmh; }
  void setNominalTopSpeedKmh(float kmh) { tuning_.nominalTopSpeedKmh = kmh < 1 ? 1 : kmh; }

  // Anti-roll stiffness, N per metre of left-right compression difference.
  float antiRollFront() const { return tuning_.antiRollFront; }
  void setAntiRollFront(float value) { tuning_.antiRollFront = value < 0 ? 0 : value; }
  float antiRollRear() const { return tuning_.antiRollRear; }
  void setAntiRollRear(float value) { tuning_.antiRollRear = value < 0 ? 0 : value; }
  // In a slide, steers the front wheels from where the front axle goes, so
  // that the driver's steering asks for the front tires' push (into the
  // slide tightens it, counter-steer straightens it), holds the angle on
  // the throttle and lets it close off it, and keeps full lock from
  // spinning the car (see VehicleTuning). The drift preset relies on it.
  bool counterSteeringAssist() const { return tuning_.counterSteeringAssist; }
  void setCounterSteeringAssist(bool on) { tuning_.counterSteeringAssist = on; }
  bool exhaustFlames() const { return tuning_.exhaustFlames; }
  void setExhaustFlames(bool on) { tuning_.exhaustFlames = on; }
  // Start colour of every wheel's smoke.
  void SetTireSmokeColor(Color color);
  Color tireSmokeColor() const { return smokeColor_; }
  // Puts the model of the prefab "tire/Tire<n>" on every wheel (quietly
  // keeps the current one when no such prefab exists).
  void SetTireModel(int tireNumber);
  int tireModel() const { return tireModel_; }
  // The relative speed (m/s) of an impact that counts as a crash.
  float minCollisionForce() const { return tuning_.minCollisionForce; }
  void setMinCollisionForce(float value) { tuning_.minCollisionForce = value; }

  // The behaviour preset (VehicleBehaviour::globalPreset() at creation).
  int behaviourPreset() const { return preset_; }
  // Takes every tuning value of the preset (3 = drift, 5 = custom; another
  // number falls back to drift with a log line), then the car variation if
  // one was applied. Sets the body's mass. The speed cap follows the new
  // nominal top speed only if it was at the old one.
  void ApplyPreset(int preset);
  // Applies the variation of car model `carNumber` (1..10) over the preset:
  // mass, engine force, top speed and grip. 0 removes it.
  void ApplyCar(int carNumber);
  int carNumber() const { return carNumber_; }
  const VehicleTuning& tuning() const { return tuning_; }

  // Called every physics step with |rearRightSkid()| > kDriftSkid.
  std::function<void(bool)> onDriftStatus;
  // Called on a collision whose relative speed reaches minCollisionForce(),
  // after the crash sound (played through the car's AudioSource, if any).
  std::function<void()> onCrash;
  // The terrain texture layer under a wheel contact on a terrain (a height
  // field); -1 or no callback means asphalt. The layer picks its friction
  // from `terrainFriction`; layers past its end use 1.
  std::function<int(Vector3)> terrainLayerAt;
  std::vector<float> terrainFriction;
  // Layers the wheel rays hit.
  int wheelLayerMask = ~0;

  const WheelState& wheel(int index) const { return wheels_[index]; }
  const std::array<WheelState, kWheelCount>& wheels() const { return wheels_; }
  float rearRightSkid() const { return wheels_[kRearRight].sidewaysSkid; }
  float speedKmh() const;
  float forwardSpeed() const;  // m/s along the car's forward axis, negative when reversing

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  static inline float driftSkidThreshold_ = 0;
  struct WheelRig {
    Vector3 attach;       // body frame
    float spin = 0;       // rad/s
    float spinAngle = 0;  // degrees, for the visual wheel
    float suspensionLength = 0;
    Ref<Rigidbody> ground;  // the body under the wheel, if it has one
    Ref<Transform> visual;
    Ref<ParticleEmitter> smoke;
  };
  struct Drive {
    float throttle = 0;  // -1..1 after the reverse logic
    float brake = 0;     // 0..1
  };
  struct Contact {
    Vector3 along, across;  // the tire's heading and its right, on the ground
    TireInput input;
    TireParams params;
    float brakeTorque = 0;
    Rigidbody* ground = nullptr;
  };

  Rigidbody* body() const;
  void ApplyTuning(const VehicleTuning& preset);
  void ApplyMassAndCentre();
  void BuildRig();
  void UpdateSteering(float dt, const Vector3& fwd, const Vector3& right);
  float AxleSlideDeg(float axleZ, const Vector3& fwd, const Vector3& right) const;
  Drive ResolveDrive() const;
  float DriveForceAt(float throttle, float surfaceSpeed, float groundSpeed) const;
  void SenseGround(int index, const Vector3& position, const Quaternion& rotation);
  void ApplyAntiRoll(int left, int right, float stiffness);
  Contact PrepareContact(int index, const Drive& drive, const Quaternion& rotation);
  void RunSpinGroup(const int* indices, int count, const Drive& drive, float dt, float totalLoad);
  bool ShouldHold(const Drive& drive) const;
  void HoldStill(float dt);
  void ApplySpeedCap();
  void UpdateEffects();
  // A point given in the physics pose of the body, moved to where the body
  // is drawn this frame.
  Vector3 DrawnPoint(Vector3 physicsPoint) const;

  mutable Ref<Rigidbody> body_;
  VehicleTuning tuning_;
  int preset_ = 0;  // set from the global preset at construction
  int carNumber_ = 0;
  float gas_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0;
  float maxSpeedKmh_ = 0;
  float steerAngle_ = 0;  // degrees, front wheels
  float lastSlide_ = 0;   // rear axle slide angle at the last step, degrees
  Color smokeColor_ = Color::white();
  int tireModel_ = 0;
  bool centreApplied_ = false;
  bool holding_ = false;  // braked at rest: held still this step
  std::array<WheelState, kWheelCount> wheels_;
  std::array<WheelRig, kWheelCount> rig_;
  Ref<ParticleEmitter> exhaust_;
  uint64_t stepListener_ = 0;
  std::shared_ptr<AudioClip> crashClip_;
};

}  // namespace vantrel
