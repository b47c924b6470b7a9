// The tuning of the vehicle-physics controller: one set of numbers per
// behaviour preset (3 = drift, 5 = custom) and per-car variations, read from
// content/data/vehicle_tuning.json.
//
// The file is looked up, in order, under $VANTREL_DATA_DIR, under the
// executable's ../share/vantrel, and in the source tree (VANTREL_SOURCE_DIR,
// its src/ folder). When none can be read the built-in values, which equal
// the file's drift preset, are used and the log says so. A preset may leave
// keys out: they keep the drift preset's values.
//
// Threading: main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/vehicle/tire_model.h"

namespace vantrel {

// Units: metres, kilograms, newtons, seconds, degrees, km/h where a name
// says so. Wheel positions are in the car body's frame (+Z forward).
struct VehicleTuning {
  std::string name = "drift";

  // Body.
  float mass = 1200;
  Vector3 centerOfMassOffset{0, -0.25f, 0};  // added to the colliders' centre

  // Wheels and suspension.
  float frontAxleZ = 1.3f;
  float rearAxleZ = -1.25f;
  float frontHalfTrack = 0.78f;
  float rearHalfTrack = 0.78f;
  float attachHeight = 0;  // where the suspension is fixed to the body, body frame
  float wheelRadius = 0.33f;
  float suspensionRestLength = 0.35f;
  float springRate = 35000;   // N per metre of compression
  float damperRate = 3000;    // N per metre per second
  float wheelInertia = 1.2f;  // kg m^2, the wheel with its share of the drive line

  // Steering and assistance.
  float maxSteerAngleDeg = 35;
  float highSpeedSteerFactor = 0.4f;  // share of the lock left at steerReductionSpeedKmh
  float steerReductionSpeedKmh = 100;
  float steerRateDegPerSec = 200;
  bool counterSteeringAssist = true;
  // With the assist on and the rear sliding, the front wheels are steered
  // from where the front axle is going rather than from the car's nose: the
  // driver's steering then asks for a sideways push of the front tires (up
  // to `driftSteerAuthorityDeg` of tire slip at full lock, towards the inside
  // of the slide), so steering into the slide tightens it and counter-steer
  // straightens it. A mild spring, `driftAngleStiffness` degrees of front
  // slip per degree of slide angle away from `driftNeutralAngleDeg` with the
  // throttle on (from straight with it off), keeps a slide from running
  // away into a spin when nobody steers, and lets it close off the throttle.
  // Past driftGuardAngleDeg the spring stiffens to driftGuardStiffness, so
  // that full lock into a slide does not spin the car, and
  // driftAngleDamping takes the swing out of the angle. The front slip the
  // assist asks for stays within driftFrontSlipLimitDeg.
  // The assist blends in between driftBlendStartDeg and driftBlendFullDeg of
  // rear slide angle, above counterSteerMinSpeed (m/s).
  float counterSteerMinSpeed = 3;
  float driftSteerAuthorityDeg = 10;
  float driftNeutralAngleDeg = 32;
  float driftAngleStiffness = 0.4f;
  float driftGuardAngleDeg = 42;
  float driftGuardStiffness = 1.5f;
  float driftAngleDamping = 0.08f;  // degrees of front slip per degree/s of opening
  float driftFrontSlipLimitDeg = 10;
  float driftLockDeg = 50;  // the lock the assist may use, beyond the driver's
  float driftBlendStartDeg = 5;
  float driftBlendFullDeg = 12;

  // Drive and brakes.
  // The drive at the rear contact patches, both wheels: at most
  // `engineForce`, and no more than the engine's power allows at the tread
  // speed; it fades out just past the nominal top speed (the gearing).
  float engineForce = 4800;
  float enginePowerKw = 170;
  // The driven tires spin at most this share faster than the ground passes
  // under them (the gear's rev limit), and at least up to launchTreadSpeed
  // (m/s) when starting off.
  float driveSlipLimit = 0.3f;
  float launchTreadSpeed = 4;
  float nominalTopSpeedKmh = 180;
  float reverseForce = 3000;
  float reverseTopSpeedKmh = 35;
  float reverseSwitchSpeed = 0.5f;  // m/s: below this, gas -1 drives backwards
  float engineBrakeForce = 300;
  float rollingResistance = 0.015f;  // share of the load
  float brakeForce = 11000;          // all four wheels
  float brakeFrontShare = 0.7f;
  float handbrakeForce = 6000;  // both rear wheels

  // Tires: a drift tire keeps much of its grip when sliding.
  TireParams tire = [] {
    TireParams t;
    t.latSlideLevel = 0.85f;
    return t;
  }();
  float frontGrip = 1.1f;
  float rearGrip = 1.0f;
  // Sideways grip multiplier of the rear tires with the handbrake fully on.
  float handbrakeRearGrip = 0.6f;

  // Anti-roll bars: N per metre of left-right compression difference.
  float antiRollFront = 12000;
  float antiRollRear = 8000;

  // Events and effects.
  float minCollisionForce = 6;  // m/s of relative speed that counts as a crash
  std::vector<float> terrainFriction{1.0f, 0.6f, 0.8f, 0.5f};
  float smokeSkid = 0.25f;  // sideways skid measure that makes tire smoke
  float smokeSlip = 0.3f;   // slip ratio that makes tire smoke
  Vector3 exhaustPosition{0.4f, 0.05f, -2.1f};
  bool exhaustFlames = true;

  friend bool operator==(const VehicleTuning&, const VehicleTuning&) = default;
};

// Variation of one car model (1..10) applied over a preset.
// A key the file leaves out keeps the drift preset's value.
struct CarVariant {
  float mass = 1200;
  float engineForce = 4800;
  float enginePowerKw = 170;
  float topSpeedKmh = 180;
  float gripScale = 1;  // multiplies every grip of the preset

  friend bool operator==(const CarVariant&, const CarVariant&) = default;
};

class VehicleTuningSet {
 public:
  // The data file of the tuning, looked for on the data search path.
  static constexpr const char* kFileName = "vehicle_tuning.json";

  // The built-in tuning: the drift values answer every preset number, and
  // there are no car variations.
  VehicleTuningSet() = default;

  // The process-wide set, loaded on first use.
  static const VehicleTuningSet& Get();
  // Reads the file from the search path now (see above).
  static VehicleTuningSet Load();
  // Parses the JSON text of a tuning file into `out`. False, with a reason
  // that names `file`, the key and its value in `error`, when the text is
  // not a tuning file: a value of the wrong type, a number out of its range
  // (a negative force, a mass under 1 kg), a preset without a whole-number
  // id or with another preset's id, a car key that is not a number from 1.
  // Unknown keys are only reported in `warnings`.
  [[nodiscard]] static bool Parse(const std::string& text, VehicleTuningSet& out,
                                  std::string& error, std::vector<std::string>* warnings = nullptr,
                                  const std::string& file = kFileName);
  // The built-in values, equal to the file's drift preset.
  static VehicleTuning BuiltInDrift();
  // The candidate paths of the tuning file, in search order.
  static std::vector<std::string> SearchPath();

  // The preset with that number, or null (never null for the built-in set).
  const VehicleTuning* preset(int id) const;
  // The variation of car `number`, or null.
  const CarVariant* car(int number) const;
  // Where the values came from: a file path, or "built-in".
  const std::string& source() const { return source_; }

 private:
  std::map<int, VehicleTuning> presets_;
  std::map<int, CarVariant> cars_;
  std::string source_ = "built-in";
  bool builtIn_ = true;
  VehicleTuning builtInDrift_;
};

}  // namespace vantrel
