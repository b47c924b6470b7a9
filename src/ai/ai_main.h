// AIMain: follows an AI opponent car's progress along a chain of waypoint
// groups, and tells the chase that owns it when the car reaches the end of
// the chain or is knocked out (stuck too long, drowned, blown up).
//
// It does not drive: the car's own driving component steers toward vGoal.
// It needs only a physics body on its object that moves forward while
// running.
//
// Threading: main thread only.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Rigidbody;

class AIChecks;
class AIMoveToPoint;
class ChaseController;
class Collider;

class AIMain : public Component {
 public:
  // Forward speed below which the opponent counts as stopped, and the total
  // time stopped that knocks it out.
  static constexpr float kStoppedSpeed = 1;
  static constexpr float kStoppedSeconds = 4;
  // Layers of the volumes that knock an opponent out.
  static constexpr int kWaterLayer = 4;
  static constexpr int kExplosiveLayer = 11;

  Vector3 vGoal;
  Ref<AIChecks> firstCheck;
  Ref<AIChecks> currentCheck;
  Ref<AIMoveToPoint> myAIMove;
  bool isFinnish = false;
  bool isGoal = false;
  float waitBegin = 0;
  float countBegin = 0;
  // Goal choice: 0 a random point, 1 the nearest, 2 either at random.
  int modeCourse = 1;
  int nbTour = -1;
  bool inOUT = false;
  // The chase to report to. Set by whoever spawns the opponent; when
  // nobody did, a catalogued chase mission's controller is looked up at the
  // first frame on the object "Mission".
  Ref<ChaseController> myChase;
  bool canExplose = false;
  // Resource of the effect made when the opponent is knocked out; empty for
  // none.
  std::string balloonExplode;
  Ref<Transform> myPlayer;
  // Wake-up distance used by ControlAI; when > 0, AnglePlayer is kept up.
  float waitBeginDist = 0;
  // Unsigned angle (0..180) between the player's heading and the direction
  // from the player to this opponent.
  float AnglePlayer = 0;
  float countArreter = 0;
  bool onceKinematic = false;
  bool DontHit = false;  // kept from the scene data; not read
  float Speed = 0;
  bool WaitPlayerStart = true;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  void ForceFinnish() { isFinnish = true; }
  void PlayerHitAI() { isFinnish = true; }
  // Counts a finish-line pass. For an opponent of a catalogued mission the
  // lap goal is reached on the (opt1 + 1)-th pass, the first pass being the
  // start; an opponent spawned outside a mission only counts.
  void passGoal();
  // Knocks the opponent out.
  void CarDestroy();

  // True in the steps where an opponent runs while it waits for the player.
  static bool RunsInStep(int step);
  // The unsigned angle between the heading `forward` of a player at `from`
  // and the direction to `to`, both flattened; 0 when they coincide.
  static float AngleFromHeading(Vector3 from, Vector3 forward, Vector3 to);

 private:
  Ref<Rigidbody> body_;  // looked up once it exists
  void FindMissionController();
  // The next goal once `currentCheck` is reached: the following group, or
  // the end of the chain.
  void ReachCheck();
  // The opponent belongs to the current catalogued mission (nobody set its
  // controller before its first frame and a mission is being played).
  bool ofMission_ = false;
};

}  // namespace vantrel
