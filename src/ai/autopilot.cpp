#include "ai/autopilot.h"

#include <algorithm>
#include <cmath>

#include "car/car_physics.h"
#include "car/param2point.h"
#include "car/track_main.h"
#include "car/track_node.h"
#include "controls/player_move.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "state/config.h"

namespace vantrel {

namespace {

// Course nodes visited at most, so that a course linked in a ring by
// mistake cannot hold the frame.
constexpr int kMaxNodesAhead = 64;
// How far ahead (m) the autopilot looks for the next corner to slide into.
constexpr float kCornerSearch = 150;

const Transform* NextOf(const Transform& node) {
  const auto* link = node.gameObject().GetComponent<TrackNode>();
  return link ? link->nextNode.get() : nullptr;
}

float DistanceXZ(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The radius of the circle through three points seen from above; very
// large for points in a line.
float TurnRadius(Vector3 a, Vector3 b, Vector3 c) {
  const float ab = DistanceXZ(a, b);
  const float bc = DistanceXZ(b, c);
  const float ca = DistanceXZ(c, a);
  const float cross = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
  if (cross < 1e-4f) return 1e6f;
  return ab * bc * ca / (2 * cross);
}

// Heading of a horizontal direction, degrees (0 along +Z, 90 along +X).
float Heading(Vector3 d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }

}  // namespace

Autopilot* Autopilot::Engage() {
  if (auto* existing = FindObjectOfType<Autopilot>(true)) {
    existing->gameObject().SetActive(true);
    existing->setEnabled(true);
    return existing;
  }
  GameObject* go = GameObject::Create(kObjectName);
  Object::DontDestroyOnLoad(go);
  return go->AddComponent<Autopilot>();
}

void Autopilot::Disengage() {
  if (auto* existing = FindObjectOfType<Autopilot>(true)) existing->setEnabled(false);
}

Autopilot* Autopilot::Current() {
  Autopilot* found = FindObjectOfType<Autopilot>();
  return found && found->enabled() ? found : nullptr;
}

Vector3 Autopilot::AimPoint(const Transform& goal, Vector3 position, float distance) {
  Vector3 from = position;
  Vector3 last = goal.position();
  const Transform* node = &goal;
  for (int i = 0; node && i < kMaxNodesAhead; ++i, node = NextOf(*node)) {
    const Vector3 to = node->position();
    last = to;
    if (DistanceXZ(to, position) < distance) {
      from = to;
      continue;
    }
    // The segment enters the circle of `distance` round the car at `from`
    // (inside it) and leaves it on the way to `to`: solve |from + t d - p| = r.
    const float fx = from.x - position.x;
    const float fz = from.z - position.z;
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float a = dx * dx + dz * dz;
    if (a < 1e-6f) return to;
    const float b = 2 * (fx * dx + fz * dz);
    const float c = fx * fx + fz * fz - distance * distance;
    const float t = (-b + std::sqrt(std::max(0.0f, b * b - 4 * a * c))) / (2 * a);
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
  }
  return last;
}

void Autopilot::Update() {
  MyPlayerManager* player = Config::MyPlayer.get();
  PlayerMove* move = player ? player->playerMove.get() : nullptr;
  if (!move) {
    driven_ = nullptr;
    return;
  }
  if (driven_.get() != move) {
    // A new car (a scene was loaded): nothing has been sent to it yet.
    driven_ = move;
    sent_ = false;
    stillTime_ = 0;
    reverseLeft_ = 0;
  }
  Command command;  // at rest
  const TrackMain* track = FindObjectOfType<TrackMain>();
  const bool racing = track && !track->isFinished && Config::MissionStep == Config::mstepInGame;
  if (racing && Config::Step == Config::stepInGameButNotReady) {
    command.forward = 1;  // the first press starts the run
  } else if (racing && Config::Step == Config::stepInGame) {
    const CarPhysics* car = player->carPhysics.get();
    const float kmh = car ? car->Speed * Units::KmhPerMs : 0.0f;
    command = Drive(*track, player->transform(), kmh, Time::deltaTime());
  } else {
    stillTime_ = 0;
    reverseLeft_ = 0;
  }
  Send(*move, command);
}

float Autopilot::SafeSpeed(const Transform& goal, Vector3 position, float distance) const {
  return CourseSpeed(goal, position, distance, cornerGrip, brakeDecel) * Units::KmhPerMs;
}

// Every node within `distance` limits the speed now: the car must be able
// to slow at `decel` (m/s^2) from it to the corner speed sqrt(grip x
// radius) of the node. In m/s.
float Autopilot::CourseSpeed(const Transform& goal, Vector3 position, float distance, float grip,
                             float decel) {
  const auto* link = goal.gameObject().GetComponent<TrackNode>();
  Vector3 before = link && link->previousNode ? link->previousNode->position() : position;
  const Transform* node = &goal;
  float travelled = DistanceXZ(position, goal.position());
  float safe = Mathf::Infinity;
  for (int i = 0; node && i < kMaxNodesAhead && travelled <= distance; ++i) {
    const Transform* next = NextOf(*node);
    if (!next) break;
    const Vector3 at = node->position();
    const float radius = TurnRadius(before, at, next->position());
    safe = std::min(safe, std::sqrt(grip * radius + 2 * decel * travelled));
    travelled += DistanceXZ(at, next->position());
    before = at;
    node = next;
  }
  return safe;
}

// The rear axle's slide angle (degrees): positive when the axle moves to
// the car's right, that is when the car slides in a left-hand turn.
float Autopilot::RearSlideDeg(const Rigidbody& body) {
  const Quaternion r = body.rotation();
  const Vector3 axle = body.position() + r * Vector3(0, 0, kRearAxleZ);
  const Vector3 v = body.GetPointVelocity(axle);
  const float along = Vector3::Dot(v, r * Vector3::forward());
  const float across = Vector3::Dot(v, r * Vector3::right());
  if (std::fabs(along) + std::fabs(across) < 1) return 0;
  return std::atan2(across, along) * Mathf::Rad2Deg;
}

float Autopilot::CornerAhead(const Transform& goal, Vector3 position, float* turn) const {
  const auto* link = goal.gameObject().GetComponent<TrackNode>();
  Vector3 before = link && link->previousNode ? link->previousNode->position() : position;
  const Transform* node = &goal;
  float travelled = DistanceXZ(position, goal.position());
  *turn = 0;
  for (int i = 0; node && i < kMaxNodesAhead && travelled <= kCornerSearch; ++i) {
    const Transform* next = NextOf(*node);
    if (!next) break;
    const Vector3 at = node->position();
    if (TurnRadius(before, at, next->position()) < driftRadius) {
      const Vector3 in = at - before;
      const Vector3 out = next->position() - at;
      *turn = in.x * out.z - in.z * out.x < 0 ? 1.0f : -1.0f;  // clockwise seen from above: right
      return travelled;
    }
    travelled += DistanceXZ(at, next->position());
    before = at;
    node = next;
  }
  return Mathf::Infinity;
}

Autopilot::Command Autopilot::Drive(const TrackMain& track, const Transform& car, float speedKmh,
                                    float dt) {
  const Transform* goal = track.goalNode.get();
  if (!goal) return {};
  if (reverseLeft_ > 0) {
    reverseLeft_ -= dt;
    return {-1, reverseTurn_};
  }
  const CarPhysics* physics = car.gameObject().GetComponent<CarPhysics>();
  const Rigidbody* body = physics ? physics->thisRigidbody.get() : nullptr;
  // The body's own pose: the drawn one may trail it by part of a step.
  const Vector3 position = body ? body->position() : car.position();
  const Vector3 velocity = body ? body->velocity() : Vector3::zero();
  const float ms = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  // Steer by where the car is going: in a slide its nose points inwards.
  const float course = ms > 3 ? Heading(velocity) : car.eulerAngles().y;
  const float lookAhead = lookAheadMetres + lookAheadSeconds * ms;
  const Vector3 aim = AimPoint(*goal, position, lookAhead);
  Param2Point bearing;
  bearing.calculParam(position, aim, course);
  // The curvature (1/m, > 0 to the right) that brings the path onto the
  // aimed point, and the one the car follows now.
  const float reach = std::max(bearing.distanceXZ, 1.0f);
  const float wanted = 2 * std::sin(bearing.angleXZ * Mathf::Deg2Rad) / reach;
  const float slide = body ? RearSlideDeg(*body) : 0.0f;
  const bool sliding = std::fabs(slide) > slideAngle && ms > 6;

  // The speed the corners ahead allow in a held slide, slowing off the
  // throttle on the way to them.
  const float targetMs =
      std::clamp(CourseSpeed(*goal, position, cornerLookMetres, driftGrip, slideDecel),
                 minDriftKmh / 3.6f, maxDriftKmh / 3.6f);

  Command command;
  command.forward = 1;
  bool throwing = false;
  const float safe = SafeSpeed(*goal, position, ms * ms / (2 * brakeDecel) + 30);
  if (sliding) {
    const float slideTurn = slide > 0 ? -1.0f : 1.0f;  // the way the car is turning
    // How far the aimed point lies round the slide's way (degrees): the car
    // still has to turn that far, or has turned past it when negative.
    const float ahead = bearing.angleXZ * slideTurn;
    // The swing over takes a while: it starts once a point further along
    // the course lies the other way, so that the new slide is there as
    // the next corner begins.
    Param2Point far;
    far.calculParam(position, AimPoint(*goal, position, lookAhead + transitionLeadSeconds * ms),
                    course);
    if (ahead < -transitionBearing ||
        (far.angleXZ * slideTurn < -farTransitionBearing && ahead < transitionBearing)) {
      // Turned past the course: counter-steer swings the car over into a
      // slide the other way round, the link of an S-bend or a weave along
      // a straight.
      command.turn = -slideTurn;
    } else {
      // Held slide: neutral steering follows a circle of about
      // speed^2 / driftGrip; steering into the slide tightens it, a little
      // counter-steer widens it.
      const float natural = driftGrip / std::max(ms * ms, 1.0f);
      const float need = std::max(wanted * slideTurn, 0.0f);
      const float into = (need - natural) * steerPerCurvature + ahead * steerPerDegreeInSlide;
      command.turn = slideTurn * std::clamp(into, -holdCounterSteer, 1.0f);
    }
    if (std::fabs(slide) > liftSlideAngle) command.forward = 0;
  } else {
    command.turn = std::clamp(bearing.angleXZ * steerPerDegree, -1.0f, 1.0f);
    if (speedKmh > safe + brakeMarginKmh) command.forward = -1;
    // Fast enough to slide: throw the car in with full lock and the throttle
    // on, towards where the aimed point lies, or the next corner's way when
    // it lies straight ahead. A drift scores only while it lasts, so the
    // car slides all the way, weaving where the course runs straight.
    float cornerTurn = 0;
    CornerAhead(*goal, position, &cornerTurn);
    float side = std::fabs(bearing.angleXZ) > throwBearing ? (bearing.angleXZ > 0 ? 1.0f : -1.0f)
                                                           : cornerTurn;
    // A throw under way keeps its side until the aimed point clearly lies
    // the other way: the bearing wavers about zero as the car turns in.
    if (throwSide_ != 0 && side != throwSide_ && bearing.angleXZ * throwSide_ > -throwKeepBearing)
      side = throwSide_;
    if (side != 0 && ms * Units::KmhPerMs > minDriftKmh * 0.8f &&
        speedKmh < safe + throwMarginKmh && std::fabs(bearing.angleXZ) < throwMaxBearing) {
      command.turn = side;
      throwing = true;
      throwSide_ = side;
    }
  }
  if (!throwing) throwSide_ = 0;
  // Too fast for the corners ahead: off the throttle (in a slide that also
  // closes the angle a little), or on the brakes when far too fast.
  // A throw, or a slide still building, keeps the throttle on: the slide
  // builds from it.
  const float over = ms - targetMs;
  if (over > brakeOver) {
    command.forward = -1;
  } else if (!throwing &&
             (over > liftOver || (over > speedMargin && std::fabs(slide) > liftSpareAngle))) {
    command.forward = std::min(command.forward, 0.0f);
  }

  // Held by a wall or a kerb: back out, steering the other way round.
  stillTime_ = std::fabs(speedKmh) < 3 ? stillTime_ + dt : 0.0f;
  if (stillTime_ > stuckSeconds) {
    stillTime_ = 0;
    reverseLeft_ = reverseSeconds;
    reverseTurn_ = command.turn > 0 ? -1.0f : 1.0f;
  }
  return command;
}

void Autopilot::Send(PlayerMove& move, Command command) {
  const int step = Config::Step;
  // PlayerMove reads a command by the step it arrives in, so a new step
  // gets the commands again.
  const bool resend = !sent_ || step != sentStep_;
  sent_ = true;
  sentStep_ = step;
  if (resend || std::fabs(command.forward - last_.forward) > 1e-3f) {
    last_.forward = command.forward;
    move.Forward(command.forward);
  }
  if (resend || std::fabs(command.turn - last_.turn) > 0.02f) {
    last_.turn = command.turn;
    move.Turn(command.turn);
  }
}

void Autopilot::Release() {
  if (PlayerMove* move = driven_.get()) {
    move->Forward(0);
    move->Turn(0);
  }
  sent_ = false;
  last_ = {};
}

void Autopilot::OnDisable() { Release(); }

}  // namespace vantrel
