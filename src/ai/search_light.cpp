#include "ai/search_light.h"

#include "platform/physics/physics.h"

namespace vantrel {

void SearchLight::LateUpdate() {
  const Vector3 from = transform().position();
  RaycastHit hit;
  const Rigidbody* own = gameObject().GetComponentInParent<Rigidbody>();
  reach_ = Physics::Raycast(from, Vector3::down(), hit, maxReach, layerMask, false, own)
               ? hit.distance
               : maxReach;
  if (Transform* b = beam.get()) {
    Vector3 scale = b->localScale();
    scale.y = reach_;
    b->setLocalScale(scale);
    b->setRotation(Quaternion::identity());
    b->setPosition(from);
  }
  if (Transform* s = spot.get()) {
    s->setPosition(from + Vector3::down() * (reach_ - 0.15f));
    s->setRotation(Quaternion::identity());
  }
}

}  // namespace vantrel
