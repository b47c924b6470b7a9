/*
 * Each frame measures how far the opponent is from its current goal and moves it on to the next
 * waypoint group once it is close enough. Start picks the first goal; Update then works through
 * its gates in order: run step, body release, start delay, stall count, arrival. Reaching the end
 * of the chain and CarDestroy both set isFinnish, which stops Update and the trigger handler, and
 * both report to the chase if there is one.
 */
#include "ai/ai_main.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_checks.h"
#include "ai/ai_move_to_point.h"
#include "ai/chase_controller.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "state/config.h"

namespace vantrel {

bool AIMain::RunsInStep(int step) {
  return step == Config::stepInGame || step == Config::stepFin || step == Config::stepFinFailed ||
         step == Config::stepWinMission;
}

float AIMain::AngleFromHeading(Vector3 from, Vector3 forward, Vector3 to) {
  const Vector2 a(forward.x, forward.z);
  const Vector2 b(to.x - from.x, to.z - from.z);
  const float la = std::sqrt(a.x * a.x + a.y * a.y);
  const float lb = std::sqrt(b.x * b.x + b.y * b.y);
  if (la < 1e-6f || lb < 1e-6f) return 0;
  // Rounding can push the cosine just past 1, where acos would give NaN. A target directly abeam
  // gives 0, so 90 degrees.
  const float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

void AIMain::Awake() {
  if (!myAIMove) myAIMove = GetComponent<AIMoveToPoint>();
  inOUT = false;
  onceKinematic = false;
  if (GameObject* player = GameObject::Find("Player")) myPlayer = &player->transform();
}

void AIMain::FindMissionController() {
  // Only a catalogued chase mission owns its opponents through "Mission";
  // in free ride (no current mission) the spawner has set the controller.
  const std::shared_ptr<OneMission>& mission = Config::currentMISSION;
  // A controller already set by the spawner ends the search here and leaves ofMission_ false, so
  // passGoal only counts for that opponent.
  if (!mission || myChase || Config::MissionStep == Config::mstepNone) return;
  ofMission_ = true;
  const int type = mission->Type;
  if (type != Config::typeNoEscape && type != Config::typeNoEscapeRocket &&
      type != Config::typeNoEscapeMagnet)
    return;
  if (GameObject* owner = GameObject::Find("Mission"))
    myChase = owner->GetComponent<ChaseController>();
}

void AIMain::Start() {
  FindMissionController();
  currentCheck = firstCheck;
  // Without a first group the goal is the car's own place, and no arrival is reported while
  // currentCheck stays empty.
  vGoal =
      firstCheck ? firstCheck->getGoal(modeCourse, transform().position()) : transform().position();
  isFinnish = false;
  isGoal = false;
  countArreter = 0;
}

void AIMain::Update() {
  if (isFinnish) return;
  if (!RunsInStep(Config::Step) && WaitPlayerStart) return;
  if (!body_) body_ = GetComponent<Rigidbody>();
  Rigidbody* body = body_.get();
  // Released once only: a body made kinematic again later is left so.
  if (body && body->isKinematic() && !onceKinematic) {
    onceKinematic = true;
    body->setIsKinematic(false);
  }
  const float dt = Time::deltaTime();
  // Setting countBegin to exactly waitBegin ends the delay, since the test is for inequality. The
  // early return also keeps the wait out of the stall count.
  if (waitBegin != 0 && countBegin != waitBegin && Config::Step == Config::stepInGame) {
    countBegin += dt;
    if (countBegin < waitBegin) return;
    countBegin = waitBegin;
  }
  if (!myPlayer)
    if (GameObject* player = GameObject::Find("Player")) myPlayer = &player->transform();
  if (waitBeginDist > 0)
    if (const Transform* player = myPlayer.get())
      AnglePlayer = AngleFromHeading(player->position(), player->forward(), transform().position());

  float d;
  if (AIMoveToPoint* measure = myAIMove.get()) {
    d = measure->go(vGoal);
  } else {
    const Vector3 p = transform().position();
    d = std::hypot(vGoal.x - p.x, vGoal.z - p.z);
  }

  // Only the forward component counts, so reversing or sliding sideways reads as stopped, as does
  // having no body.
  Speed = body ? Vector3::Dot(body->velocity(), transform().forward()) : 0;
  if (Speed < kStoppedSpeed) {
    // Never reset: stalls add up over the whole run.
    countArreter += dt;
    if (countArreter > kStoppedSeconds) {
      CarDestroy();
      return;
    }
  }
  if (const AIChecks* check = currentCheck.get(); check && d < check->minDistanceOK) ReachCheck();
}

void AIMain::ReachCheck() {
  // One group per frame at most: a chain that loops back on itself (or
  // groups that all lie within reach) advances a group a frame and never
  // holds the frame.
  AIChecks* next = currentCheck->nextId.get();
  if (next) {
    currentCheck = next;
    vGoal = next->getGoal(modeCourse, transform().position());
    return;
  }
  isFinnish = true;
  if (ChaseController* chase = myChase.get()) chase->finishOK();
}

void AIMain::passGoal() {
  const std::shared_ptr<OneMission>& mission = Config::currentMISSION;
  // Compared before the increment, with nbTour starting at -1: for opt1 = 3 the passes test 2
  // against -1, 0, 1 and 2, so the fourth sets isGoal.
  if (ofMission_ && mission && mission->opt1 - 1 <= nbTour) isGoal = true;
  nbTour += 1;
}

void AIMain::CarDestroy() {
  isFinnish = true;
  inOUT = true;
  if (ChaseController* chase = myChase.get()) chase->isOUT(true);
  if (!balloonExplode.empty())
    Resources::Instantiate(balloonExplode, transform().position() + Vector3(0, 2, 0),
                           transform().rotation());
}

void AIMain::OnTriggerEnter(Collider& other) {
  if (isFinnish) return;
  if (Config::Step != Config::stepInGame && Config::Step != Config::stepInGameButNotReady) return;
  const int layer = other.gameObject().layer();
  if (layer == kWaterLayer || (layer == kExplosiveLayer && canExplose)) CarDestroy();
}

}  // namespace vantrel
