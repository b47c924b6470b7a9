/*
 * Frames a square around the origin with four trigger boxes under one root, each carrying a
 * RepousseLimite set to push back toward the middle.
 */
#include "content/world_limit.h"

#include <string>

#include "car/repousse_limite.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace vantrel {

void BuildWorldLimit(float inner, float outer, float bottom, float top, float force) {
  GameObject* root = GameObject::Create("WorldLimit");
  const float depth = outer - inner, middle = (inner + outer) / 2;
  const float span = 2 * outer, height = top - bottom;
  struct Side {
    const char* name;
    float x, z;  // the inward push
  };
  for (const Side side :
       {Side{"North", 0, -1}, Side{"South", 0, 1}, Side{"East", -1, 0}, Side{"West", 1, 0}}) {
    GameObject* go =
        GameObject::Create(std::string("RepousseLimite") + side.name, &root->transform());
    // Across the push, the volume spans the whole world; along it, the band.
    const bool alongZ = side.z != 0;
    // The box sits opposite its push: with inner 100 and outer 120, North pushes toward -z and is
    // centred at z = 110.
    go->transform().setPosition({-side.x * middle, bottom + height / 2, -side.z * middle});
    auto* box = go->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    // A span of 2 * outer makes neighbouring boxes overlap at the corners, so no gap is left there
    // and both pushes apply.
    box->setSize(alongZ ? Vector3(span, height, depth) : Vector3(depth, height, span));
    auto* push = go->AddComponent<RepousseLimite>();
    push->X = side.x;
    push->Z = side.z;
    push->force = force;
  }
}

}  // namespace vantrel
