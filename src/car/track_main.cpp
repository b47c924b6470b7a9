/*
 * Runs one drift race from its start to a single verdict. Start collects the car, panel and
 * mission figures, and OnInit then subscribes to the car's events and starts the race. Update
 * drives the clock and moves goalNode along the linked nodes, while drift and damage events arrive
 * from the car on their own. Passing the last goal sets isFinished and delays MissionWaitEnd,
 * which chooses between MissionOK and MissionFailed; a time-out or a wreck calls MissionFailed
 * directly. verdictGiven_ lets only the first verdict through.
 */
#include "car/track_main.h"

#include <cmath>
#include <memory>

#include "car/car_physics.h"
#include "car/drift_manager.h"
#include "car/track_node.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/services/led_sign.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/utils.h"

namespace vantrel {

void TrackMain::Awake() {
  if (Transform* path = trackPath.get()) firstNode = path->Find("1");
}

void TrackMain::Start() {
  if (!audioMusic && findMusic) audioMusic = findMusic();
  goalNode = firstNode;
  GetGoalNodeRadar();
  if (findPlayer) {
    const PlayerLink player = findPlayer();
    if (player.transform) {
      myPlayer = player.transform;
      carPhysics = player.car;
    }
  }
  if (CarPhysics* car = carPhysics.get()) driftManager = car->driftPanel();
  if (const OneMission* mission = Config::currentMISSION.get()) {
    TotalDrift = mission->star1;
    // During the race currentScore holds the points still missing, so it starts at the full target
    // and counts as reached at 0 or below. MissionOK later replaces it with the points earned.
    Config::currentScore = mission->star1;
    Config::currentScore2 = 0;
    NbLap = static_cast<int>(std::floor(mission->opt1));
    TimeLeft = mission->opt2;
    CarDamage = mission->opt3 != 0;
  }
  OnInit();
}

void TrackMain::OnInit() {
  CarPhysics* car = carPhysics.get();
  DriftManager* panel = driftManager.get();
  Ref<TrackMain> self(this);
  if (car) {
    if (CarDamage) {
      // Full health is set before subscribing, so this first update cannot reach GetCarDamage
      // through the subscription made below.
      car->UpdateCarDamage(1);
      damageSubscription_ = car->GetCarDamageFunc.Subscribe([self] {
        if (TrackMain* track = self.get()) track->GetCarDamage();
      });
    }
    driftSubscription_ = car->GetDriftPointFunc.Subscribe([self] {
      if (TrackMain* track = self.get()) track->GetDriftPoint();
    });
    car->StartRace();
    raceStarted_ = true;
  }
  if (panel) {
    panel->ShowCarDamage(CarDamage);
    panel->UpdateRaceLap(1, NbLap);
    panel->UpdatePointTotalRace(Mathf::RoundToInt(Config::currentScore), 0);
    panel->UpdateRaceTime(TimeLeft, true);
  }
  if (const OneMission* mission = Config::currentMISSION.get()) SetLedText(mission->line1);
  Invoke(
      "RefreshLedSign", [this] { RefreshLedSign(); }, kLedSignRefreshSeconds);
}

void TrackMain::GetGoalNodeRadar() {
  // Cleared first, so the target stays null when fewer than two nodes follow the goal. On a
  // five-node course, goal 3 aims the arrow at node 5 and goal 4 leaves it without a target.
  goalRadar = nullptr;
  Transform* goal = goalNode.get();
  const TrackNode* node = goal ? goal->gameObject().GetComponent<TrackNode>() : nullptr;
  Transform* next = node ? node->nextNode.get() : nullptr;
  const TrackNode* nextNode = next ? next->gameObject().GetComponent<TrackNode>() : nullptr;
  if (nextNode) goalRadar = nextNode->nextNode;
}

void TrackMain::Update() {
  const float dt = Time::deltaTime();
  // Counted down ahead of the step check, so the damage cooldown does not depend on the car being
  // in the driving step.
  if (waitUntilNextDamage > 0) waitUntilNextDamage -= dt;
  // The clock starts with the first throttle and stands still in every
  // other step (waiting, paused, finished).
  if (Config::Step != Config::stepInGame || isFinished) return;
  if (!onceMusic) {
    onceMusic = true;
    PlayMusic(true);
  }
  TimeLeft -= dt;
  const bool timeUp = TimeLeft <= 0;
  if (timeUp) {
    // Clamped so that the panel update below shows zero and not a negative time.
    TimeLeft = 0;
    MissionFailed(LanguageManager::Pick(kTimeUpZh, kTimeUp));
  }
  if (DriftManager* panel = driftManager.get()) panel->UpdateRaceTime(TimeLeft, false);
  // Leaving here means no goal can be passed in the same frame in which the time ran out.
  if (timeUp) return;
  PassGoals();
  // Once the last goal is passed the race logic rests; only the verdict
  // is still to come.
  if (isFinished) return;
  CheckWrongWay();
  TurnArrow(dt);
}

// Handles at most one goal per call. For a node at z = 10 facing +z, a car at z = 9 gives a dot
// product of 1 and waits, while z = 11 gives -1 and passes. Sideways distance plays no part. The
// node's link then decides between next node, next lap and finish.
void TrackMain::PassGoals() {
  Transform* goal = goalNode.get();
  Transform* car = myPlayer.get();
  if (!goal || !car) return;
  // The car is past the node once it is in front of the node's plane.
  if (Vector3::Dot(goal->forward(), goal->position() - car->position()) >= 0) return;
  const TrackNode* node = goal->gameObject().GetComponent<TrackNode>();
  if (Transform* next = node ? node->nextNode.get() : nullptr) {
    goalNode = next;
    GetGoalNodeRadar();
  } else if (currentLap < NbLap) {
    // With NbLap at 2, the last node of lap 1 leads back to the first node as lap 2, and passing
    // the last node again takes the finish branch.
    ++currentLap;
    goalNode = firstNode;
    RefreshLedSign();
    if (DriftManager* panel = driftManager.get()) panel->UpdateRaceLap(currentLap, NbLap);
  } else {
    // isFinished without verdictGiven_ marks the wait for the verdict: Update does no more race
    // logic, but GetDriftPoint still lowers the missing score until MissionWaitEnd reads it.
    isFinished = true;
    Config::Step = Config::stepWinMission;
    Config::MissionStep = Config::mstepEnd;
    if (stopPlayer) stopPlayer();
    CarPhysics* physics = carPhysics.get();
    if (physics)
      if (Rigidbody* body = physics->thisRigidbody.get()) body->setDrag(0.5f);
    if (AudioSource* finish = GetComponent<AudioSource>()) finish->Play();
    // A drift still running may end within the longer wait and count.
    const bool drifting = physics && physics->isDrifting;
    Invoke(
        "MissionWaitEnd", [this] { MissionWaitEnd(); },
        drifting ? kVerdictDelayDriftingSeconds : kVerdictDelaySeconds);
  }
}

// The size of the dot product is the cosine of half the angle between the two rotations: 100
// degrees gives about 0.64 and passes, 180 gives 0 and warns. The absolute value is needed because
// a quaternion and its negative describe the same rotation.
void TrackMain::CheckWrongWay() {
  Transform* goal = goalNode.get();
  Transform* car = myPlayer.get();
  CarPhysics* physics = carPhysics.get();
  if (!goal || !car || !physics) return;
  // Unit quaternions whose dot product is below 0.5 in size are more than
  // 120 degrees apart.
  if (std::fabs(Quaternion::Dot(goal->rotation(), car->rotation())) < 0.5f) {
    physics->UpdateWrongWay(true, goal->position());
  } else {
    physics->UpdateWrongWay(false, Vector3::zero());
  }
}

void TrackMain::TurnArrow(float dt) {
  DriftManager* panel = driftManager.get();
  RectTransform* arrow = panel ? panel->myRadar.get() : nullptr;
  Transform* car = myPlayer.get();
  if (!arrow || !car) return;
  float target = 0;
  if (Transform* radar = goalRadar.get()) {
    myParam2Point.calculParam(car->position(), radar->position(), car->eulerAngles().y);
    // A goal to the right turns the arrow clockwise on screen.
    target = -myParam2Point.angleXZ;
  }
  Transform& t = arrow->transform();
  // Covers a share of the remaining angle, taking the shorter way round: at a 0.02 s frame that is
  // 1.4 percent, so the arrow eases towards its target. Without a radar node it eases back to 0.
  const float angle = Mathf::LerpAngle(t.localEulerAngles().z, target, 0.7f * dt);
  t.setLocalEulerAngles(Vector3(0, 0, angle));
}

void TrackMain::GetCarDamage() {
  if (Config::Step != Config::stepInGame || isFinished || waitUntilNextDamage > 0) return;
  CarPhysics* car = carPhysics.get();
  if (!car) return;
  // Set before the health changes, so a damage event raised by the update below would be turned
  // away by the check at the top.
  waitUntilNextDamage = kDamageCooldownSeconds;
  // From full health 1, the first counted crash leaves 0.5 and the second leaves 0, which loses
  // the mission.
  const float health = car->CarDamage - kDamagePerCrash;
  car->UpdateCarDamage(health);
  if (health <= 0) {
    if (GameObject* smoke = CrashedSmokes.get()) {
      // The smoke rises from the wreck, wherever on the course it is.
      if (Transform* player = myPlayer.get()) smoke->transform().setPosition(player->position());
      smoke->SetActive(true);
    }
    MissionFailed(LanguageManager::Pick(kDamagedZh, kDamaged));
  }
}

void TrackMain::MissionFailed(const std::string& msg) {
  if (verdictGiven_) return;
  PlayMusic(false);
  isFinished = true;
  verdictGiven_ = true;
  if (CarPhysics* car = carPhysics.get()) car->HoldDrifts();
  // The reason must be stored before lostMission runs, so that it is already in place for whatever
  // the callback opens.
  Config::failedExplication = msg;
  // A lost race leaves the wrong-way countdown where it was; without this
  // it would still turn the car back towards the course under the lost
  // panel.
  if (CarPhysics* car = carPhysics.get()) car->UpdateWrongWay(false, Vector3::zero());
  if (lostMission) lostMission();
}

void TrackMain::GetDriftPoint() {
  // A drift that ends after the verdict belongs to no race: the result the
  // player was shown stays as it is.
  if (isFinished && verdictGiven_) return;
  CarPhysics* car = carPhysics.get();
  if (!car) return;
  const float total = static_cast<float>(car->driftPointTotal);
  Config::currentScore = TotalDrift - total;
  DriftManager* panel = driftManager.get();
  if (Config::currentScore <= 0) {
    // The surplus as a percentage of the target: with a target of 1000 and 1250 points,
    // currentScore is -250 and this gives 25. The test avoids dividing by a zero target.
    Config::currentScore2 = TotalDrift > 0 ? Config::currentScore / TotalDrift * -100.0f : 0.0f;
    if (panel)
      panel->UpdatePointTotalRace(car->driftPointTotal, Mathf::RoundToInt(Config::currentScore2));
  } else if (panel) {
    panel->UpdatePointTotalRace(Mathf::RoundToInt(Config::currentScore), 0);
  }
}

void TrackMain::RefreshLedSign() {
  // The final lap shows the finish text from its beginning: with two laps the sign reads LAP|1/2
  // in lap 1 and Finish! in lap 2.
  if (currentLap >= NbLap) {
    SetLedText("Finish!");
  } else {
    SetLedText("LAP|" + std::to_string(currentLap) + "/" + std::to_string(NbLap));
  }
}

void TrackMain::MissionWaitEnd() {
  if (verdictGiven_) return;
  // Anything above zero is still missing; hitting the target exactly leaves 0 and wins.
  if (Config::currentScore > 0) {
    const std::string missing = Utils::FormatSpaceNumber(Mathf::RoundToInt(Config::currentScore));
    MissionFailed(LanguageManager::mLanguage == LanguageManager::Chinese
                      ? kNotEnoughZh + missing + kNotEnoughEndZh
                      : kNotEnough + missing + kNotEnoughEnd);
  } else {
    MissionOK();
  }
}

void TrackMain::MissionOK() {
  if (verdictGiven_) return;
  verdictGiven_ = true;
  const int score = carPhysics ? carPhysics->driftPointTotal : 0;
  if (CarPhysics* car = carPhysics.get()) car->HoldDrifts();
  Config::currentScore = static_cast<float>(score);
  Config::winNbStar = 1;
  if (const OneMission* mission = Config::currentMISSION.get()) {
    const float goal = mission->star1;
    // star2 and star3 are percentages above the target. With star1 = 1000, star2 = 20 and star3 =
    // 50, two stars need 1200 points and three need 1500. The three-star test comes first, and a
    // win below both keeps one star.
    if (score >= goal + goal * mission->star3 / 100) {
      Config::winNbStar = 3;
    } else if (score >= goal + goal * mission->star2 / 100) {
      Config::winNbStar = 2;
    }
  }
  // The respawn placement is written before winMission, so the callback already finds it set.
  if (Transform* respawn = ForceRespawn.get()) {
    Config::ForcePositionCopter = respawn->position();
    Config::ForceRotationCopter = respawn->rotation();
  }
  if (winMission) winMission();
  PlayMusic(false);
}

// An id of 0 stands for no subscription. Resetting the ids and raceStarted_ keeps a second disable
// from unsubscribing or stopping the race twice.
void TrackMain::OnDisable() {
  if (CarPhysics* car = carPhysics.get()) {
    if (damageSubscription_) car->GetCarDamageFunc.Unsubscribe(damageSubscription_);
    if (driftSubscription_) car->GetDriftPointFunc.Unsubscribe(driftSubscription_);
    if (raceStarted_) car->StopRace();
  }
  damageSubscription_ = 0;
  driftSubscription_ = 0;
  raceStarted_ = false;
}

void TrackMain::SetLedText(const std::string& text) {
  if (vantrel::LedSign* sign = LedSign.get()) sign->SetText(text);
}

void TrackMain::PlayMusic(bool play) {
  AudioSource* music = audioMusic.get();
  if (!music) return;
  if (play) {
    music->Play();
  } else {
    music->Stop();
  }
}

}  // namespace vantrel
