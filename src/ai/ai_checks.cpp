#include "ai/ai_checks.h"

#include "state/utils.h"

namespace vantrel {

namespace {
void CollectBelow(const Transform& t, std::vector<Ref<Transform>>& out) {
  for (Transform* child : t.children()) {
    out.emplace_back(child);
    CollectBelow(*child, out);
  }
}
}  // namespace

void AIChecks::Awake() { Collect(); }

void AIChecks::Collect() {
  allPos.clear();
  allPos.emplace_back(&transform());
  CollectBelow(transform(), allPos);
}

Vector3 AIChecks::getGoal(int mode, Vector3 lastGoal) const {
  const int count = static_cast<int>(allPos.size());
  if (count < 2) return Vector3::zero();
  if (mode == 2) mode = Utils::nbRandom(2);
  // A point whose object has gone since the group was collected reads as
  // the group's own place, so a goal is always somewhere on the route.
  auto at = [this](int i) {
    const Transform* t = allPos[i].get();
    return t ? t->position() : transform().position();
  };
  if (mode == 0 || !nextId) return at(1 + Utils::nbRandom(count - 1));
  int best = 1;
  float bestDistance = Mathf::Infinity;
  for (int i = 1; i < count; ++i) {
    const Vector3 p = at(i);
    const float dx = p.x - lastGoal.x, dz = p.z - lastGoal.z;
    const float d = dx * dx + dz * dz;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return at(best);
}

}  // namespace vantrel
