#include "ai/search_light.h"

#include "platform/physics/physics.h"

namespace vantrel {

void SearchLight::LateUpdate() {
  const Vector3 from = transform().position();
  Vector3 dir = Vector3::down();
  if (const Transform* t = target.get()) {
    const Vector3 d = t->position() - from;
    // Only downwards: a target level with the helicopter is lit from above.
    if (d.y < -1) dir = d.normalized();
  }
  if (--framesToCast_ <= 0) {
    framesToCast_ = kCastEvery;
    RaycastHit hit;
    const Rigidbody* own = gameObject().GetComponentInParent<Rigidbody>();
    // The ground and roofs the beam looks for do not move: the cast needs no
    // fresh sync of every pose in the city, which costs more than the cast.
    const bool sync = Physics::autoSyncTransforms();
    Physics::setAutoSyncTransforms(false);
    reach_ =
        Physics::Raycast(from, dir, hit, maxReach, layerMask, false, own) ? hit.distance : maxReach;
    Physics::setAutoSyncTransforms(sync);
  }
  if (Transform* b = beam.get()) {
    Vector3 scale = b->localScale();
    scale.y = reach_;
    b->setLocalScale(scale);
    b->setRotation(Quaternion::FromToRotation(Vector3::down(), dir));
    b->setPosition(from);
  }
  if (Transform* s = spot.get()) {
    s->setPosition(from + dir * (reach_ - 0.15f));
    s->setRotation(Quaternion::identity());
  }
}

}  // namespace vantrel
