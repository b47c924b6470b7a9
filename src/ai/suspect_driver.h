// SuspectDriver: drives a fleeing suspect's simple car toward its AIMain's
// goal. It steers by the bearing of the goal, keeps to a cruising speed on
// the straights and brakes down to a corner speed when the goal lies far
// off the nose (a sharp turn ahead); once the opponent is finished it
// stops. The chain of waypoint groups is AIMain's: this only follows vGoal.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class AIMain;
class Rigidbody;
class SimpleCarPhysic;

class SuspectDriver : public Component {
 public:
  // Speeds in m/s; bearings in degrees.
  float cruiseSpeed = 15;
  float cornerSpeed = 6;
  // Full lock at this bearing; below `straightBearing` the car cruises,
  // from `sharpBearing` on it takes the corner speed.
  float fullLockBearing = 30;
  float straightBearing = 10;
  float sharpBearing = 45;

  struct Command {
    float gas = 0;
    float steer = 0;
    float brake = 0;
  };
  // The command for a goal at `bearing` (positive to the right) while the
  // car moves at `speed` (forward, m/s); a finished opponent brakes.
  Command Decide(float bearing, float speed, bool finished) const;
  // The speed the car aims for at that bearing.
  float TargetSpeed(float bearing) const;

  Ref<AIMain> ai;
  // The last command sent to the car.
  Command last;

  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<Rigidbody> body_;
  Ref<SimpleCarPhysic> car_;
};

}  // namespace vantrel
