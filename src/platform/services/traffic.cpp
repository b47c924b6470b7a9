/*
 * Each fixed step first moves or re-places the cars already on the road, then adds at most one car
 * if there are too few, or parks the surplus. A car's place is kept as a lane index and a distance
 * in its TrafficCar, which LanePoint turns into a position and heading using the running lengths
 * built by SetLanes. Place writes that state and switches the car on, Drive advances it, and a car
 * that finds no free point is parked and tried again in later steps.
 */
#include "platform/services/traffic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace vantrel {

namespace {

// Height is ignored, so ranges and gaps are measured on the ground plane even where lanes climb or
// cross above each other.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

GameObject* DefaultCar(Transform& container, int index) {
  GameObject* go = GameObject::Create("TrafficCar" + std::to_string(index + 1), &container);
  go->setTag(TrafficSpawner::kTag);
  auto* box = go->AddComponent<BoxCollider>();
  // The box spans 0.1 m to 1.6 m above the car's origin, which rides on the lane points, so its
  // underside stays off the road surface.
  box->setCenter({0, 0.85f, 0});
  box->setSize({1.8f, 1.5f, 4.2f});
  auto* body = go->AddComponent<Rigidbody>();
  body->setMass(1200);
  body->setIsKinematic(true);
  // Moved once per physics step, drawn smoothly between steps.
  body->setInterpolation(RigidbodyInterpolation::Interpolate);
  // This draws from the shared random sequence, so building a car also shifts the later choices of
  // a seeded run.
  const Color paint = Color::HSVToRGB(Random::value(), 0.55f, 0.8f);
  auto mesh = std::make_shared<Mesh>();
  Meshes::Append(*mesh, *Meshes::Box({1.8f, 0.9f, 4.2f}, paint), {0, 0.65f, 0});
  Meshes::Append(*mesh, *Meshes::Box({1.6f, 0.65f, 2.2f}, paint * 0.85f), {0, 1.42f, -0.3f});
  mesh->RecalculateBounds();
  mesh->name = "TrafficCar";
  go->AddComponent<MeshFilter>()->mesh = mesh;
  go->AddComponent<MeshRenderer>();
  return go;
}

}  // namespace

// Keeps cumulative_ parallel to lanes_, one running length per point: segments of 10 m and 20 m
// give {0, 10, 30}. A lane without points still gets {0}, so LaneLength can read back() on it.
void TrafficSpawner::SetLanes(std::vector<TrafficLane> lanes) {
  lanes_ = std::move(lanes);
  cumulative_.clear();
  for (const TrafficLane& lane : lanes_) {
    std::vector<float> sums{0};
    for (size_t i = 1; i < lane.points.size(); ++i)
      sums.push_back(sums.back() + Vector3::Distance(lane.points[i - 1], lane.points[i]));
    cumulative_.push_back(std::move(sums));
  }
}

// An index outside the lanes gives 0, which makes Drive re-place a car whose lane went away when
// SetLanes installed a shorter list.
float TrafficSpawner::LaneLength(int lane) const {
  if (lane < 0 || lane >= static_cast<int>(lanes_.size())) return 0;
  return cumulative_[lane].back();
}

Vector3 TrafficSpawner::LanePoint(int lane, float distance, Vector3* direction) const {
  if (lane < 0 || lane >= static_cast<int>(lanes_.size()) || lanes_[lane].points.empty())
    return Vector3::zero();
  const std::vector<Vector3>& pts = lanes_[lane].points;
  const std::vector<float>& sums = cumulative_[lane];
  if (pts.size() == 1) return pts[0];
  // Finds the first point beyond the distance, the end of the segment to blend. With sums {0, 10,
  // 30}, distance 15 gives i = 2 and t = 5 / 20 = 0.25. The clamps hold a distance below 0 at the
  // first point and one past 30 at the last.
  const auto it = std::upper_bound(sums.begin(), sums.end(), distance);
  size_t i = std::clamp<size_t>(static_cast<size_t>(it - sums.begin()), 1, pts.size() - 1);
  const float segment = sums[i] - sums[i - 1];
  const float t = segment > 0 ? std::clamp((distance - sums[i - 1]) / segment, 0.0f, 1.0f) : 0.0f;
  if (direction) {
    const Vector3 d = pts[i] - pts[i - 1];
    *direction = d.magnitude() > 0 ? d.normalized() : Vector3::forward();
  }
  return Vector3::LerpUnclamped(pts[i - 1], pts[i], t);
}

std::vector<GameObject*> TrafficSpawner::ActiveCars() const {
  std::vector<GameObject*> found;
  for (const Ref<GameObject>& car : cars_)
    if (GameObject* go = car.get(); go && !go->destroyed() && go->activeSelf()) found.push_back(go);
  return found;
}

Vector3 TrafficSpawner::Reference() const {
  if (Transform* p = player.get()) return p->position();
  return transform().position();
}

// The index is the current list size, so it can repeat after destroyed cars are dropped and is no
// lasting identity. Whatever the factory returns is moved under the container and given a
// TrafficCar, which Place needs; a null result adds nothing and the next step tries again.
GameObject* TrafficSpawner::NewCar() {
  const int index = static_cast<int>(cars_.size());
  GameObject* go = carFactory ? carFactory(transform(), index) : DefaultCar(transform(), index);
  if (!go) return nullptr;
  if (go->transform().parent() != &transform()) go->transform().SetParent(&transform());
  if (!go->GetComponent<TrafficCar>()) go->AddComponent<TrafficCar>();
  cars_.push_back(go);
  return go;
}

bool TrafficSpawner::Place(GameObject& car, Vector3 reference) {
  // Candidate points every 10 m of every lane within the ring around the
  // reference, and clear of the other cars.
  struct Candidate {
    int lane;
    float distance;
  };
  std::vector<Candidate> candidates;
  const std::vector<GameObject*> others = ActiveCars();
  for (int lane = 0; lane < static_cast<int>(lanes_.size()); ++lane) {
    const float length = LaneLength(lane);
    // Stopping minGap short of the end leaves a new car some road to drive. With a gap of 12, a
    // 100 m lane offers 0 to 80 m, and a lane of 12 m or less offers nothing.
    for (float s = 0; s < length - minGap; s += 10) {
      const Vector3 p = LanePoint(lane, s);
      const float d = FlatDistance(p, reference);
      if (d < nearRange || d > spawnRange) continue;
      bool clear = true;
      for (GameObject* other : others)
        if (other != &car && FlatDistance(other->transform().position(), p) < 1.5f * minGap)
          clear = false;
      if (clear) candidates.push_back({lane, s});
    }
  }
  if (candidates.empty()) {
    car.SetActive(false);
    return false;
  }
  // The index is valid only because the integer Range leaves out its upper bound.
  const Candidate pick = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
  auto* state = car.GetComponent<TrafficCar>();
  state->lane = pick.lane;
  state->distance = pick.distance;
  state->speed = Random::Range(minSpeed, maxSpeed);
  state->stopped = false;
  Vector3 dir;
  const Vector3 p = LanePoint(pick.lane, pick.distance, &dir);
  const Quaternion rot = Quaternion::LookRotation({dir.x, 0, dir.z});
  car.SetActive(true);
  if (auto* body = car.GetComponent<Rigidbody>()) {
    // A car knocked loose by a hit loses its remaining motion before it returns to lane driving.
    if (!body->isKinematic()) {
      body->setVelocity(Vector3::zero());
      body->setAngularVelocity(Vector3::zero());
      body->setIsKinematic(true);
    }
    body->setPosition(p);
    body->setRotation(rot);
  }
  // The transform is set along with the body because the distance checks later in this same step
  // read transform positions.
  car.transform().setPosition(p);
  car.transform().setRotation(rot);
  return true;
}

void TrafficSpawner::Drive(GameObject& car, TrafficCar& state, Vector3 reference, float dt) {
  // Wait behind a car ahead on the same lane, or for the player's car in
  // front: traffic never drives into what it can see.
  const Vector3 here = car.transform().position();
  Vector3 dir;
  LanePoint(state.lane, state.distance, &dir);
  bool blocked = false;
  for (const Ref<GameObject>& ref : cars_) {
    GameObject* other = ref.get();
    if (!other || other == &car || !other->activeSelf()) continue;
    // Parked cars were skipped above, but a car freed to the physics still counts here with the
    // lane and distance it had when hit, so traffic behind that spot waits.
    const auto* o = other->GetComponent<TrafficCar>();
    if (o && o->lane == state.lane && o->distance > state.distance &&
        o->distance - state.distance < minGap)
      blocked = true;
  }
  if (player) {
    const Vector3 to = reference - here;
    // Splits the offset to the player into parts along and across the heading. Heading (0, 0, 1)
    // with the player 2 m to the side and 8 m in front gives ahead 8 and side 2, so the car waits.
    const float ahead = to.x * dir.x + to.z * dir.z;
    const float side = std::fabs(to.x * dir.z - to.z * dir.x);
    if (ahead > 0 && ahead < minGap && side < 3) blocked = true;
  }
  state.stopped = blocked;
  if (!blocked) state.distance += state.speed * dt;
  // The new position may be on any lane, or the car may be parked, so the old lane must not be
  // used after this call.
  if (state.distance >= LaneLength(state.lane)) {
    Place(car, reference);
    return;
  }
  const Vector3 p = LanePoint(state.lane, state.distance, &dir);
  auto* body = car.GetComponent<Rigidbody>();
  const Quaternion rot = Quaternion::LookRotation({dir.x, 0, dir.z});
  if (body) {
    body->MovePosition(p);
    body->MoveRotation(rot);
  } else {
    car.transform().setPosition(p);
    car.transform().setRotation(rot);
  }
}

void TrafficSpawner::FixedUpdate() {
  if (!player)
    if (GameObject* found = GameObject::Find("Player")) player = &found->transform();
  const Vector3 reference = Reference();
  const float dt = Time::fixedDeltaTime();

  // Drop cars destroyed from outside.
  cars_.erase(std::remove_if(cars_.begin(), cars_.end(),
                             [](const Ref<GameObject>& c) { return !c || c->destroyed(); }),
              cars_.end());
  for (const Ref<GameObject>& ref : cars_) {
    GameObject* car = ref.get();
    if (!car->activeSelf()) continue;
    auto* state = car->GetComponent<TrafficCar>();
    auto* body = car->GetComponent<Rigidbody>();
    const bool far = FlatDistance(car->transform().position(), reference) > despawnRange;
    if (body && !body->isKinematic()) {
      // Hit by the player: the physics has it until it is out of sight.
      if (far) Place(*car, reference);
      // It still counts as active while it lies there, so no replacement is made for it.
      continue;
    }
    // A lane of -1 marks a car that has not been placed yet.
    if (far || !state || state->lane < 0) {
      Place(*car, reference);
      continue;
    }
    Drive(*car, *state, reference, dt);
  }

  // Keep the count: reuse parked cars, then make new ones, one per step.
  std::vector<GameObject*> active = ActiveCars();
  // Adding one car per step spreads the cost of building and placing them. A new car is made only
  // when none is parked and the list is below the wanted count.
  if (static_cast<int>(active.size()) < carCount_ && !lanes_.empty()) {
    GameObject* spare = nullptr;
    for (const Ref<GameObject>& ref : cars_)
      if (!ref->activeSelf()) spare = ref.get();
    if (!spare && static_cast<int>(cars_.size()) < carCount_) spare = NewCar();
    if (spare) Place(*spare, reference);
  }
  // Too many: park those beyond the near range, farthest first.
  active = ActiveCars();
  if (static_cast<int>(active.size()) > carCount_) {
    std::sort(active.begin(), active.end(), [&](GameObject* a, GameObject* b) {
      return FlatDistance(a->transform().position(), reference) >
             FlatDistance(b->transform().position(), reference);
    });
    int excess = static_cast<int>(active.size()) - carCount_;
    for (GameObject* car : active) {
      if (excess <= 0) break;
      // Cars close to the player are not switched off in plain view, so the count can stay too
      // high for a while; later steps park them once they are farther away.
      if (FlatDistance(car->transform().position(), reference) < nearRange) continue;
      car->SetActive(false);
      --excess;
    }
  }
}

}  // namespace vantrel
