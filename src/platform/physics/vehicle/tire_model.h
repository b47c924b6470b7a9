// The slip-based tire model of the raycast-wheel vehicle controller.
//
// A tire's force comes from two slips: the slip angle (how far the contact
// patch moves sideways compared with forwards) and the slip ratio (how much
// faster or slower the tread turns than the ground passes under it). Each is
// measured against the slip at which its force peaks, and the two are
// combined into one normalised slip, so that a wheel that spins or locks has
// little sideways grip left and a wheel that slides sideways has little
// drive or braking left. The resulting force never leaves the friction
// circle of the load times the ground friction.
//
// Pure functions, no state: the controller integrates the wheel spin.
#pragma once

namespace vantrel {

// The shape of a force curve over a normalised slip x >= 0: it rises to 1 at
// x = 1 (the peak), falls smoothly to `slideLevel` at x = `slideSlip` and
// stays there.
struct TireCurve {
  float slideSlip = 3;      // normalised slip where the slide level is reached (> 1)
  float slideLevel = 0.7f;  // force share left when fully sliding (0..1)

  float Evaluate(float x) const;
};

struct TireParams {
  float latPeakDeg = 8;         // slip angle of the peak sideways force
  float latSlideDeg = 25;       // slip angle where the sideways force has fallen to its slide level
  float latSlideLevel = 0.7f;   // sideways force share left when sliding
  float longPeakRatio = 0.12f;  // slip ratio of the peak drive or braking force
  float longSlideRatio = 0.6f;  // slip ratio where it has fallen to its slide level
  float longSlideLevel = 0.75f;  // drive or braking force share left when spinning or locked
  float latGrip = 1;             // sideways friction multiplier
  float longGrip = 1;            // forward friction multiplier
  // Grip grows less than the load does: the friction coefficient at load F
  // is scaled by 1 - loadSensitivity * (F / referenceLoad - 1), kept within
  // [0.5, 1.5].
  float loadSensitivity = 0.1f;
  float referenceLoad = 3000;  // newtons, the static load of one wheel
  // Slips are measured against at least this ground speed (m/s), so that
  // they stay finite when the car stands still.
  float speedFloor = 1;

  friend bool operator==(const TireParams&, const TireParams&) = default;
};

struct TireInput {
  float longSpeed = 0;     // ground speed of the contact along the wheel's heading, m/s
  float latSpeed = 0;      // ground speed of the contact across it (+ = to the wheel's right), m/s
  float surfaceSpeed = 0;  // wheel spin times radius, m/s
  float load = 0;          // normal force, newtons (negative counts as 0)
  float friction = 1;      // ground friction (1 = asphalt)
};

struct TireForce {
  float longitudinal = 0;  // along the wheel's heading, newtons
  float lateral = 0;       // across it (+ = to the right), newtons; opposes latSpeed
  float slipRatio = 0;
  float slipAngleDeg = 0;  // signed like latSpeed
};

TireForce ComputeTireForce(const TireParams& params, const TireInput& input);

}  // namespace vantrel
