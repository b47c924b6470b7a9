// Autopilot: a driver for the player's car that follows the course of the
// drift-track mission in progress, for the headless demo and for checking
// that a course can be driven.
//
// It drives only through PlayerMove, the one command interface of the car,
// and like every other input source it forwards changes rather than levels:
// Forward and Turn are called when the wanted value changes, or when the game
// step changes (PlayerMove reads its commands differently per step). It
// aims at a point a little ahead along the course, from the track's next
// goal node on, steering by the direction the car travels, and drives as a
// drifter does: it throws the car into a slide, holds the slide round the
// course with steering and throttle, swings over into a slide the other way
// where the course turns back, so that one drift links the corners, and
// keeps to the speed the corners ahead allow. A car that stands still while
// it should drive backs out of whatever holds it.
//
// Without a mission in progress it keeps the car still. It lives on an
// object of its own, kept across scene loads, and drives whichever car is
// Config::MyPlayer at the time.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class PlayerMove;
class Rigidbody;
class TrackMain;

class Autopilot : public Component {
 public:
  static constexpr const char* kObjectName = "Autopilot";

  // The point aimed at lies this far ahead of the car, plus the distance
  // covered in `lookAheadSeconds` at the car's speed.
  float lookAheadMetres = 6;
  float lookAheadSeconds = 0.5f;
  // Steering per degree of bearing to the aimed point, up to full lock.
  float steerPerDegree = 1.0f / 20;
  // Corner speeds for braking on grip: a corner of radius r is taken at
  // sqrt(cornerGrip x r) (m/s); the car plans to brake at `brakeDecel`
  // (m/s^2) to reach it, and brakes when more than `brakeMarginKmh` too fast.
  float cornerGrip = 7;
  float brakeDecel = 6;
  float brakeMarginKmh = 3;
  // Slides. A rear slide angle above `slideAngle` degrees counts as one. A
  // held slide with neutral steering follows a circle of speed^2 /
  // `driftGrip` metres; every 1/m of curvature asked beyond that takes
  // `steerPerCurvature` of steering into the slide, and every degree the
  // aimed point lies further round `steerPerDegreeInSlide` more (counter-
  // steer at most `holdCounterSteer`). Once the car has turned past the
  // aimed point by `transitionBearing` degrees it swings over into a slide
  // the other way. Past `liftSlideAngle` degrees, or `speedMargin` m/s above
  // the corner speed, the throttle comes off; `brakeOver` m/s above it, the
  // brakes go on. Slides are held between `minDriftKmh` and `maxDriftKmh`.
  float slideAngle = 9;
  float driftGrip = 5.5f;
  // Corners up to `cornerLookMetres` ahead set the speed, slowing at
  // `slideDecel` m/s^2 on the way to them.
  float cornerLookMetres = 80;
  float slideDecel = 1.5f;
  float steerPerCurvature = 20;
  float steerPerDegreeInSlide = 0.05f;
  float holdCounterSteer = 0.3f;
  float transitionBearing = 6;
  float transitionLeadSeconds = 0.6f;  // how much further the swing-over looks,
  float farTransitionBearing = 9;      // and how far the point there must lie the other way
  float liftSlideAngle = 45;
  float speedMargin = 0.5f;
  float liftSpareAngle = 20;  // lifting for speed only in a slide this wide,
  float liftOver = 1.5f;      // or this many m/s too fast
  float brakeOver = 3;
  float minDriftKmh = 40;
  float maxDriftKmh = 90;
  // On grip, above 0.8 x minDriftKmh and within `throwMarginKmh` of the safe
  // speed, the car is thrown into a slide with full lock: towards the aimed
  // point when it lies more than `throwBearing` degrees off (and less than
  // `throwMaxBearing`), else the way of the next corner tighter than
  // `driftRadius` metres.
  float driftRadius = 150;
  float throwBearing = 2;
  float throwMaxBearing = 60;
  float throwMarginKmh = 8;
  float throwKeepBearing = 8;  // degrees the other way that turn a throw round
  // Standing still this long while driving means the car is stuck; it then
  // backs out for `reverseSeconds`.
  float stuckSeconds = 1.5f;
  float reverseSeconds = 1.2f;

  // Switches the autopilot on (creating its object when needed) or off.
  // Off releases the car's controls.
  static Autopilot* Engage();
  static void Disengage();
  // The live, enabled autopilot, or null.
  static Autopilot* Current();

  void Update() override;
  void OnDisable() override;

  // The point the autopilot aims at for a car at `position` whose next goal
  // is `goal` (a course node): the point `distance` away on the way from
  // the car to the goal and on along the course, or the last node when the
  // course ends sooner.
  static Vector3 AimPoint(const Transform& goal, Vector3 position, float distance);
  // The highest speed (km/h) from which the car can still take every
  // corner of the course from `goal` on within `distance`.
  float SafeSpeed(const Transform& goal, Vector3 position, float distance) const;
  // The distance along the course to the next corner tighter than
  // driftRadius (infinity when none is near), and in `turn` its way: 1
  // right, -1 left.
  float CornerAhead(const Transform& goal, Vector3 position, float* turn) const;

 private:
  // What the driver wants this frame.
  struct Command {
    float forward = 0;
    float turn = 0;
  };
  Command Drive(const TrackMain& track, const Transform& car, float speedKmh, float dt);
  // The rear axle of the game's cars, metres behind the body's centre.
  static constexpr float kRearAxleZ = -1.25f;
  static float RearSlideDeg(const Rigidbody& body);
  static float CourseSpeed(const Transform& goal, Vector3 position, float distance, float grip,
                           float decel);
  void Send(PlayerMove& move, Command command);
  void Release();

  Ref<PlayerMove> driven_;
  bool sent_ = false;
  int sentStep_ = -1;
  Command last_;
  float stillTime_ = 0;
  float reverseLeft_ = 0;
  float reverseTurn_ = 0;
  float throwSide_ = 0;  // the way of the throw under way, 0 for none
};

}  // namespace vantrel
