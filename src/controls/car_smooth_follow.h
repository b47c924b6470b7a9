// CarSmoothFollow: a simple follow camera, independent of the chase camera.
// It trails the object tagged "Player" at a height above it and a distance
// behind it that grows with the target's speed, turning towards the
// target's heading with smoothing, and looks at a point above the target.
//
// It moves in LateUpdate, after the target has moved for the frame. Without
// a tagged target it does nothing and looks for one again every frame; a
// target without a Rigidbody counts as standing still.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace vantrel {

class CarSmoothFollow : public Component {
 public:
  Ref<Transform> target;
  float distance = 20;              // distance behind the target when it stands still
  float height = 5;                 // height above the target
  float heightDamping = 2;          // height follow factor per second
  float lookAtHeight = 1;           // the point looked at, above the target
  Ref<Rigidbody> parentRigidbody;   // the target's body, for its speed
  float rotationSnapTime = 0.3f;    // smoothing time of the heading
  float distanceSnapTime = 0.5f;    // smoothing time of the distance
  float distanceMultiplier = 0.1f;  // extra distance per unit of speed
  Vector3 lookAtVector;
  float usedDistance = 0;
  float wantedRotationAngle = 0;
  float wantedHeight = 0;
  float currentRotationAngle = 0;
  float currentHeight = 0;
  Quaternion currentRotation;
  Vector3 wantedPosition;
  float yVelocity = 0;  // smoothing state of the heading
  float zVelocity = 0;  // smoothing state of the distance

  void Start() override;
  void LateUpdate() override;

 private:
  // The tagged target, looked up again while it is missing; false without one.
  bool AcquireTarget();
};

}  // namespace vantrel
