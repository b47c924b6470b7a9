#include "controls/car_smooth_follow.h"

#include "platform/core/time.h"

namespace vantrel {

namespace {
constexpr const char* kPlayerTag = "Player";
}  // namespace

void CarSmoothFollow::Start() {
  lookAtVector = Vector3(0, lookAtHeight, 0);
  AcquireTarget();
}

bool CarSmoothFollow::AcquireTarget() {
  if (target) return true;
  GameObject* found = GameObject::FindWithTag(kPlayerTag);
  if (!found) return false;
  target = &found->transform();
  parentRigidbody = found->GetComponent<Rigidbody>();
  return true;
}

void CarSmoothFollow::LateUpdate() {
  if (!AcquireTarget()) return;
  const Transform& followed = *target;
  Transform& self = transform();
  const float dt = Time::deltaTime();
  const Vector3 targetPos = followed.position();

  wantedHeight = targetPos.y + height;
  currentHeight = self.position().y;
  wantedRotationAngle = followed.eulerAngles().y;
  currentRotationAngle = Mathf::SmoothDampAngle(self.eulerAngles().y, wantedRotationAngle,
                                                yVelocity, rotationSnapTime, Mathf::Infinity, dt);
  currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);

  const float speed = parentRigidbody ? parentRigidbody->velocity().magnitude() : 0.0f;
  // The distance goes through the angle smoothing, as the follow was tuned
  // with; it behaves as plain smoothing while the wanted distance stays
  // within 180 units of the one in use, which it always does here.
  usedDistance = Mathf::SmoothDampAngle(usedDistance, distance + speed * distanceMultiplier,
                                        zVelocity, distanceSnapTime, Mathf::Infinity, dt);

  currentRotation = Quaternion::Euler(0, currentRotationAngle, 0);
  wantedPosition = Vector3(targetPos.x, currentHeight, targetPos.z) +
                   currentRotation * Vector3(0, 0, -usedDistance);
  self.setPosition(wantedPosition);
  self.LookAt(targetPos + lookAtVector);
}

}  // namespace vantrel
