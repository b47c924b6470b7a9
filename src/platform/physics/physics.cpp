// Ray casts, sphere casts and overlap tests, and the static Physics facade.
#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_internal.h"

namespace vantrel {

namespace {

// Rays and sweeps longer than this are cut (an "infinite" cast).
constexpr float kMaxQueryDistance = 1e5f;

// Which objects and colliders a query sees.
struct QueryFilter {
  // Bit n stands for layer n. The queries cast their int layerMask to unsigned, so -1 sets all 32
  // bits and sees every layer.
  uint32_t mask;
  bool triggers;
  const Rigidbody* ignore;

  // First stage, run from needsCollision before any exact shape test. One bit shared between
  // layerBits and the mask lets the whole body through; the overload for colliders then judges the
  // part that was really hit.
  bool Accepts(const PhysicsBody* body) const {
    if (!body) return false;
    // The test for null comes first because a body without a rigidbody also holds null here, and a
    // query that ignores nobody must still see it.
    if (ignore && body->rigidbody == ignore) return false;
    if (body->trigger && !triggers) return false;
    return (body->layerBits & mask) != 0;
  }
  // Second stage, once the hit part is resolved to a collider. It does not look at `ignore`, so it
  // relies on the first stage having dropped that rigidbody.
  bool Accepts(const Collider* c) const {
    if (!c) return false;
    if (c->isTrigger() && !triggers) return false;
    // With mask 0x100 a collider on layer 8 shifts bit 8 down to bit 0 and passes, one on layer 7
    // does not. The & 31 keeps the shift below the width of the mask, past which it would be
    // undefined.
    return (mask >> (c->gameObject().layer() & 31)) & 1u;
  }
};

// Goes from the broadphase proxy to its collision object and on to the user pointer. Null at
// either step comes out as null, which Accepts rejects.
const PhysicsBody* BodyOfProxy(const btBroadphaseProxy* proxy) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return o ? static_cast<const PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// One hit as Bullet reports it. The fraction runs 0..1 along the ray and is multiplied by the cast
// length to get metres; triangle is -1 when there is no mesh triangle to look up.
struct RayHitRecord {
  float fraction;
  Collider* collider;
  const PhysicsBody* body;
  btVector3 normal;
  int triangle;
};

// Collects accepted hits along a ray; with `all` off it keeps the nearest.
struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(const PhysicsImpl& world, QueryFilter accepts, bool keepAll)
      : impl(world), filter(accepts), all(keepAll) {
    // The default ray test against convex shapes stops short of the surface
    // on large boxes (half a metre on a 2 km slab); the GJK cast is exact.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(BodyOfProxy(proxy));
  }

  // Bullet calls this for each candidate hit and goes on with the fraction left here as its
  // cutoff. Returning the old value for a rejected collider keeps the ray at its present length,
  // so what lies behind it can still be hit.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const auto* body = static_cast<const PhysicsBody*>(r.m_collisionObject->getUserPointer());
    // Bullet uses this one field both for the triangle of a mesh and for the child of a compound
    // shape. Shapes without parts send no info, hence -1.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = body ? impl.ResolveCollider(*body, part) : nullptr;
    if (!filter.Accepts(c)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // On a rigid body the part number only served to find the collider. Passing it on as a
    // triangle would make FillMeshDetails read an unrelated one.
    const int triangle = body->kind == PhysicsBody::Kind::kRigid ? -1 : part;
    m_collisionObject = r.m_collisionObject;
    // The cutoff stays where it was, so nearer hits do not hide farther ones. Hits arrive in no
    // useful order and RaycastAll sorts them.
    if (all) {
      hits.push_back({r.m_hitFraction, c, body, normal, triangle});
      return m_closestHitFraction;
    }
    // Only nearer hits come after the first (the fraction shrinks), but an
    // equal one keeps the earlier, as the nearest of a list would.
    if (!found || r.m_hitFraction < nearest.fraction)
      nearest = {r.m_hitFraction, c, body, normal, triangle};
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  const PhysicsImpl& impl;
  QueryFilter filter;
  bool all;
  std::vector<RayHitRecord> hits;  // every hit, when `all`
  bool found = false;              // else the nearest only
  RayHitRecord nearest{};
};

// Keeps the latest accepted hit of a sweep without comparing fractions. That yields the nearest
// because Bullet reports nothing beyond m_closestHitFraction, which each accepted hit pulls in.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(const PhysicsImpl& world, QueryFilter accepts) : impl(world), filter(accepts) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(BodyOfProxy(proxy));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const auto* body = static_cast<const PhysicsBody*>(r.m_hitCollisionObject->getUserPointer());
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = body ? impl.ResolveCollider(*body, part) : nullptr;
    if (!filter.Accepts(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    hitBody = body;
    point = r.m_hitPointLocal;  // Bullet reports the sweep's hit point in world space here
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  const PhysicsImpl& impl;
  QueryFilter filter;
  // Null after the sweep means nothing was hit; SphereCast tests this alone.
  Collider* collider = nullptr;
  const PhysicsBody* hitBody = nullptr;
  // Left unset by btVector3's constructor, so read them only once collider is set.
  btVector3 point, normal;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const PhysicsImpl& world, QueryFilter accepts, const btCollisionObject* shape)
      : impl(world), filter(accepts), probe(shape) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(BodyOfProxy(proxy));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // A positive distance is a gap between two shapes that are merely close. Zero, an exact touch,
    // counts as overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can be on either side of the pair, so the part index has to be taken from the same
    // side as the other object.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other =
        firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    const auto* body = static_cast<const PhysicsBody*>(other->getUserPointer());
    Collider* c = body ? impl.ResolveCollider(*body, firstIsProbe ? i1 : i0) : nullptr;
    // Several contact points can fall on one collider, for example on neighbouring triangles of a
    // mesh, but the caller gets it once. The list is in order of discovery, not of distance.
    if (filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }

  const PhysicsImpl& impl;
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;
};

void FillHit(RaycastHit& hit, const PhysicsBody* body, Collider* c, Vector3 point, Vector3 normal,
             float distance) {
  // Clears whatever the caller's struct held, so FillMeshDetails has to run after this function or
  // its fields would be lost.
  hit = RaycastHit{};
  hit.point = point;
  hit.normal = normal.normalized();
  hit.distance = distance;
  hit.collider = c;
  hit.rigidbody = body ? body->rigidbody : nullptr;
  // A hit on a rigidbody reports the rigidbody's transform, not that of the child collider.
  // Without one, c is dereferenced and must not be null.
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
}

// Triangle, barycentric coordinate and texture coordinate of a mesh hit.
void FillMeshDetails(RaycastHit& hit, int triangle) {
  const auto* collider = dynamic_cast<const MeshCollider*>(hit.collider);
  if (!collider || triangle < 0 || !collider->hasMesh()) return;
  const Mesh& mesh = *collider->sharedMesh();
  // The index comes from the collision shape while the arrays come from the mesh, so both the
  // triangle and its three vertices are checked before use.
  if (triangle >= mesh.triangleCount()) return;
  const uint32_t i0 = mesh.triangles[triangle * 3], i1 = mesh.triangles[triangle * 3 + 1],
                 i2 = mesh.triangles[triangle * 3 + 2];
  const size_t n = mesh.vertices.size();
  if (i0 >= n || i1 >= n || i2 >= n) return;
  // In the mesh's own space, where its vertices are: an affine map keeps
  // barycentric coordinates, and one point goes there for three to come out.
  const Vector3 a = mesh.vertices[i0], b = mesh.vertices[i1], c = mesh.vertices[i2];
  const Vector3 p = collider->transform().InverseTransformPoint(hit.point);
  const Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
  // Solves p = a + v * v0 + w * v1 by taking dot products with v0 and v1. For a = (0,0,0), b =
  // (2,0,0), c = (0,2,0) and p = (0.5,0.5,0): d00 = d11 = 4, d01 = 0, d20 = d21 = 1, denom = 16,
  // so v = w = 4 / 16 = 0.25 and a weighs 0.5.
  const float d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
  const float d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
  const float denom = d00 * d11 - d01 * d01;
  // A triangle without area has no solution. Nothing has been written yet, so the index and the
  // coordinate are set together or not at all.
  if (denom == 0) return;
  const float v = (d11 * d20 - d01 * d21) / denom;
  const float w = (d00 * d21 - d01 * d20) / denom;
  hit.triangleIndex = triangle;
  hit.barycentricCoordinate = {1 - v - w, v, w};
  // Needs one uv per vertex; otherwise textureCoord keeps its default.
  if (mesh.uv.size() == n)
    hit.textureCoord = mesh.uv[i0] * (1 - v - w) + mesh.uv[i1] * v + mesh.uv[i2] * w;
}

// A usable direction and length, or false for a degenerate cast.
bool PrepareCast(Vector3 direction, float maxDistance, Vector3& unit, float& length) {
  // normalized() gives exactly zero for vectors shorter than 1e-5, which is what the next test
  // looks for.
  unit = direction.normalized();
  // Written as !(x > 0) so that NaN is refused along with zero and negative distances.
  if (unit.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  // Keeps the end point finite when the caller passes infinity.
  length = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

// Rays up to this long cast from a body share its region (wheel rays are
// about a metre), and the region reaches this far around the body.
constexpr float kRegionRayLength = 4;
constexpr float kRegionMargin = 2;

// Gathers the objects whose broadphase boxes touch a region. `out` must be set before the test
// runs, and returning true keeps the walk going.
struct ProxyCollector : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>* out;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Bounds are inclusive, so a point on a face is inside.
bool Inside(const btVector3& min, const btVector3& max, const btVector3& p) {
  return p.x() >= min.x() && p.y() >= min.y() && p.z() >= min.z() && p.x() <= max.x() &&
         p.y() <= max.y() && p.z() <= max.z();
}

}  // namespace

// Hands out a cached list of the objects around a body, so that several short rays from it share
// one broadphase search. Null sends the caller to the full world ray test. The pointer refers to a
// slot that a later call may refill, so it should not be kept.
const PhysicsImpl::RayRegion* PhysicsImpl::RegionFor(const Rigidbody* body, const btVector3& from,
                                                     const btVector3& to) {
  for (const RayRegion& r : rayRegions) {
    // A region counts only while both counters still match; after a change its object list may be
    // out of date, and the slot waits to be overwritten.
    if (r.body != body || r.worldChanges != worldChanges || r.syncRuns != syncRuns) continue;
    // A ray that leaves a current region does not rebuild it, which would spend a second slot on
    // the same body.
    return Inside(r.min, r.max, from) && Inside(r.min, r.max, to) ? &r : nullptr;
  }
  const PhysicsBody* owned = body->body_;
  if (!owned || !owned->inWorld || !owned->object) return nullptr;
  // Slots are refilled in turn, so the one written longest ago goes first.
  RayRegion& r = rayRegions[nextRayRegion];
  nextRayRegion = (nextRayRegion + 1) % rayRegions.size();
  btVector3 min, max;
  // The region is the body's box, stretched to both ray ends and then widened by the margin. A box
  // spanning x -1..1 with a ray from x = 0 to 3 becomes -1..3, then -3..5.
  owned->object->getCollisionShape()->getAabb(owned->object->getWorldTransform(), min, max);
  min.setMin(from);
  min.setMin(to);
  max.setMax(from);
  max.setMax(to);
  const btVector3 margin(kRegionMargin, kRegionMargin, kRegionMargin);
  r.body = body;
  r.worldChanges = worldChanges;
  r.syncRuns = syncRuns;
  r.min = min - margin;
  r.max = max + margin;
  r.objects.clear();
  ProxyCollector collector;
  collector.out = &r.objects;
  // Collects objects without filtering, since the next ray of the same body may use another mask
  // or trigger setting. Raycast filters them for each ray.
  broadphase.aabbTest(r.min, r.max, collector);
  return &r;
}

// ---------------------------------------------------------------- world queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, bool hitTriggers, const Rigidbody* ignore) {
  Vector3 unit;
  float length;
  // On every false return `hit` is left as the caller had it.
  if (!PrepareCast(direction, maxDistance, unit, length)) return false;
  // These come before RegionFor and the ray test, so that both work on the state the two calls
  // leave behind.
  impl_->Flush();
  if (impl_->autoSync) impl_->SyncPoses(false);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  RayCollector collector(*impl_, {static_cast<uint32_t>(layerMask), hitTriggers, ignore}, false);
  // Regions are keyed by the ignored body, so a ray without one always takes the full test, as
  // does one longer than kRegionRayLength.
  const PhysicsImpl::RayRegion* region =
      ignore && length <= kRegionRayLength ? impl_->RegionFor(ignore, from, to) : nullptr;
  if (region) {
    // What the broadphase's own ray walk does, over the region's objects:
    // each one whose box the ray's box touches is tested.
    btVector3 rayMin = from, rayMax = from;
    rayMin.setMin(to);
    rayMax.setMax(to);
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    for (btCollisionObject* o : region->objects) {
      btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      if (!proxy || !TestAabbAgainstAabb2(rayMin, rayMax, proxy->m_aabbMin, proxy->m_aabbMax))
        continue;
      // rayTestSingle does not ask this itself, as the world's own rayTest would, so leaving it
      // out would let the ignored body be hit.
      if (!collector.needsCollision(proxy)) continue;
      // Terrain tries its own ray test first and falls back to Bullet's when that returns false.
      // Both report to the same collector.
      if (o->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
          !RaycastTerrain(*o, from, to, collector))
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(),
                                        o->getWorldTransform(), collector);
      // A hit at the very start of the ray cannot be beaten.
      if (collector.m_closestHitFraction == 0) break;
    }
  } else {
    impl_->world.rayTest(from, to, collector);
  }
  if (!collector.found) return false;
  if (hit) {
    const RayHitRecord& best = collector.nearest;
    // A fraction of 0.25 on a 10 m cast gives a distance of 2.5 and a point 2.5 m along the ray.
    FillHit(*hit, best.body, best.collider, origin + unit * (length * best.fraction),
            FromBt(best.normal), length * best.fraction);
    FillMeshDetails(*hit, best.triangle);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, int layerMask, bool hitTriggers,
                                                 const Rigidbody* ignore) {
  std::vector<RaycastHit> result;
  Vector3 unit;
  float length;
  if (!PrepareCast(direction, maxDistance, unit, length)) return result;
  impl_->Flush();
  if (impl_->autoSync) impl_->SyncPoses(false);
  RayCollector collector(*impl_, {static_cast<uint32_t>(layerMask), hitTriggers, ignore}, true);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + unit * length), collector);
  // Must precede the loop below, which keeps the first record of each collider. Being stable, it
  // leaves equal fractions in the order Bullet reported them.
  std::stable_sort(
      collector.hits.begin(), collector.hits.end(),
      [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
  // One hit per collider, its nearest: a closed mesh is hit going in and out.
  std::vector<const Collider*> seen;
  for (const RayHitRecord& r : collector.hits) {
    if (std::find(seen.begin(), seen.end(), r.collider) != seen.end()) continue;
    seen.push_back(r.collider);
    RaycastHit hit;
    FillHit(hit, r.body, r.collider, origin + unit * (length * r.fraction), FromBt(r.normal),
            length * r.fraction);
    FillMeshDetails(hit, r.triangle);
    result.push_back(hit);
  }
  return result;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                              float maxDistance, int layerMask, bool hitTriggers,
                              const Rigidbody* ignore) {
  Vector3 unit;
  float length;
  if (!PrepareCast(direction, maxDistance, unit, length) || !(radius > 0)) return false;
  impl_->Flush();
  if (impl_->autoSync) impl_->SyncPoses(false);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  SweepCollector collector(*impl_, {static_cast<uint32_t>(layerMask), hitTriggers, ignore});
  impl_->world.convexSweepTest(&sphere, from, to, collector);
  if (!collector.collider) return false;
  if (hit) {
    // The distance is how far the sphere's centre travelled, not how far away the point is: a 0.5
    // m sphere meeting a wall 3 m ahead reports about 2.5. Triangle, barycentric and texture
    // fields stay at their defaults.
    FillHit(*hit, collector.hitBody, collector.collider, FromBt(collector.point),
            FromBt(collector.normal), length * collector.m_closestHitFraction);
  }
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   bool hitTriggers, const Rigidbody* ignore) {
  if (!(radius > 0)) return {};
  impl_->Flush();
  if (impl_->autoSync) impl_->SyncPoses(false);
  btSphereShape sphere(radius);
  // A temporary object that is never added to the world. Its address tells the collector which
  // side of each contact to skip.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector collector(*impl_, {static_cast<uint32_t>(layerMask), hitTriggers, ignore},
                             &probe);
  impl_->world.contactTest(&probe, collector);
  return collector.found;
}

// ---------------------------------------------------------------- Physics

Vector3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Without a current world this default is returned, and setGravity has no effect on it.
  return w ? w->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::setGravity(Vector3 g) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->setGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->GetIgnoreLayerCollision(a, b);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool hitTriggers, const Rigidbody* ignore) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Without a current world the answer is false and `hit` is not touched.
  return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, hitTriggers, ignore);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      bool hitTriggers, const Rigidbody* ignore) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // The null hit makes the world skip filling in details when only yes or no is wanted.
  return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, hitTriggers, ignore);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, bool hitTriggers,
                       const Rigidbody* ignore) {
  // The direction goes in unnormalised and its length becomes the range, so (0,0,0) to (3,0,4)
  // casts 5 m. Points closer than 1e-5 never hit, as PrepareCast refuses them.
  const Vector3 d = end - start;
  return Raycast(start, d, hit, d.magnitude(), layerMask, hitTriggers, ignore);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, bool hitTriggers,
                                            const Rigidbody* ignore) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return {};
  return w->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, ignore);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, bool hitTriggers,
                         const Rigidbody* ignore) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, hitTriggers,
                            ignore);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              bool hitTriggers, const Rigidbody* ignore) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return {};
  return w->OverlapSphere(center, radius, layerMask, hitTriggers, ignore);
}

void Physics::Simulate(float step) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Step(step);
}

void Physics::SyncTransforms() {
  // The queries skip SyncPoses while auto sync is off, which leaves it to callers to ask for a
  // sync.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

bool Physics::autoSyncTransforms() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Reads as on when there is no world, and the setter below is then ignored.
  return !w || w->autoSyncTransforms();
}

void Physics::setAutoSyncTransforms(bool value) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->setAutoSyncTransforms(value);
}

}  // namespace vantrel
