// Internals shared by the physics sources: the Bullet world, the record of
// each Bullet object and the conversions. Not for use outside platform/physics*.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/physics/physics.h"

namespace vantrel {

class Engine;

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vector3 p, Quaternion q) {
  return btTransform(ToBt(q.normalized()), ToBt(p));
}

// One Bullet collision object and what it stands for:
//  - kRigid: a Rigidbody; its convex colliders are the children of a compound
//    shape whose origin is the body's centre of mass;
//  - kStatic: one collider with no Rigidbody above it;
//  - kAttached: one collider of a Rigidbody that cannot be a compound child
//    (a trigger, or a concave mesh), as its own object following the body.
// No Transform's change count reaches it.
constexpr uint64_t kUnseenChange = ~uint64_t{0};

struct PhysicsBody {
  enum class Kind { kRigid, kStatic, kAttached };

  Kind kind = Kind::kStatic;
  Rigidbody* rigidbody = nullptr;             // kRigid: the body; kAttached: the body it follows
  Collider* collider = nullptr;               // kStatic, kAttached
  std::vector<Collider*> children;            // kRigid: compound children by child index
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for kRigid
  std::unique_ptr<btCompoundShape> compound;  // kRigid
  std::vector<PhysicsBody*> attached;         // kRigid: the kAttached objects following it
  PhysicsBody* owner = nullptr;               // kAttached: the kRigid object it follows
  btTransform relative =
      btTransform::getIdentity();  // kAttached: shape pose in the body object's frame
  btTransform shapeOffset =
      btTransform::getIdentity();  // kStatic: shape pose in the object's frame
  uint64_t ownerId = 0;            // the Rigidbody's instance id, else the collider's
  uint32_t layerBits = 0;          // layers of the colliders in this object
  bool trigger = false;
  bool inWorld = false;
  bool rebuildQueued = false;
  bool built = false;         // kRigid: built at least once, so Bullet holds its state
  bool builtDynamic = false;  // kRigid: last built as a dynamic body
  size_t index = 0;           // in PhysicsImpl::bodies
  Vector3 builtCom;           // kRigid: centre of mass the compound was built around
  // kStatic: the collider's Transform and its change count when last read;
  // an unchanged count means an unchanged pose. kRigid: the count of the
  // body's Transform at the last sync (kUnseenChange: compare the poses).
  const Transform* staticTransform = nullptr;
  uint64_t seenChange = 0;
  // The Transform pose last pushed or written, to notice scripts moving it.
  Vector3 lastPosition;
  Quaternion lastRotation;
  // kRigid with interpolation: the object's pose at the start of the last
  // step (or where it was last teleported); the blending runs from there to
  // the present physics pose.
  Vector3 previousPosition;
  Quaternion previousRotation;
  bool showsBlend = false;  // the world wrote a blended pose into the Transform
  btVector3 preStepVelocity = btVector3(0, 0, 0);

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  bool dynamic() const { return kind == Kind::kRigid && builtDynamic; }
  // A built rigid body in the world whose Transform is interpolated.
  bool interpolated() const {
    return kind == Kind::kRigid && built && inWorld &&
           rigidbody->interpolation() == RigidbodyInterpolation::Interpolate;
  }
  // The Transform still holds the pose the world last gave it.
  bool transformUntouched() const;
};

// Touching pairs: collisions by owner pair, triggers by collider pair.
struct TouchKey {
  uint64_t a = 0, b = 0;
  bool trigger = false;
  friend bool operator<(const TouchKey& x, const TouchKey& y) {
    if (x.trigger != y.trigger) return x.trigger < y.trigger;
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
  }
};

// One side of a touching pair, as references that read as null once gone.
struct TouchSide {
  uint64_t owner = 0;        // PhysicsBody::ownerId
  Ref<Collider> collider;    // the first collider of this side that touched
  Ref<Rigidbody> rigidbody;  // its body (or the body a trigger follows)
  bool hasRigidbody = false;
  Vector3 velocity;  // before the solver
};

struct TouchState {
  TouchSide side[2];
  std::vector<ContactPoint> contacts;  // from side 0's point of view
  Vector3 impulse;                     // applied to side 0
  bool graced = false;                 // kept one step without a contact (see DispatchContacts)
};

// The dispatcher, with a way back to the world that owns it for the near
// callback (pairs told to ignore each other for a while).
class WorldDispatcher : public btCollisionDispatcher {
 public:
  WorldDispatcher(btCollisionConfiguration* config, const PhysicsImpl& impl);
  const PhysicsImpl& impl() const { return impl_; }

 private:
  const PhysicsImpl& impl_;
};

class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const PhysicsImpl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const PhysicsImpl& impl_;
};

// The transform watch channels of the world's mirror (Transform::Watch).
constexpr int kStaticChannel = 0;
constexpr int kBodyChannel = 1;

struct PhysicsImpl {
  explicit PhysicsImpl(Engine& engine);
  ~PhysicsImpl();

  // ---- bookkeeping (physics_world.cpp)
  void QueueRigidbody(Rigidbody* rb);
  void QueueCollider(Collider* c);
  void QueueRebuild(PhysicsBody* body);
  void ForgetRigidbody(Rigidbody* rb);  // removes now: it is being disabled or destroyed
  void ForgetCollider(Collider* c);
  void Flush();
  void SyncPoses(bool applyMoves);
  void SyncStatic(PhysicsBody* body);
  void SyncRigid(PhysicsBody* body, bool applyMoves);
  // The rigid and attached objects, in the order of `bodies`.
  const std::vector<PhysicsBody*>& Movers();
  void RefreshLists();
  void Step(float dt);
  // ---- interpolation (physics_world.cpp)
  // Starts the blending afresh at the body's present physics pose.
  void ResetInterpolation(PhysicsBody* body);
  // Puts an interpolated body's Transform back on its physics pose, unless
  // game code has moved it since the world last wrote it.
  void RestorePhysicsPose(PhysicsBody* body);
  void RestorePhysicsPoses();  // every interpolated body (before the fixed steps)
  // Writes the blended pose into every interpolated body's Transform that
  // game code has not moved (after the fixed steps).
  void WriteInterpolatedPoses(float fraction);
  bool Collides(uint32_t layersA, uint32_t layersB) const;
  bool LayersCollide(int a, int b) const { return (collideMask[a & 31] >> (b & 31)) & 1u; }
  static bool ShapesCollide(const Collider& c0, const Collider& c1);
  // Which world axes the body may turn about: none when its rotation is
  // frozen, all but the vertical one when only that is.
  static btVector3 AngularFactor(const Rigidbody& rb) {
    if (rb.freezeRotation_) return btVector3(0, 0, 0);
    return btVector3(1, rb.freezeRotationY_ ? 0 : 1, 1);
  }

  // Pose of a collider's shape in the world, from its Transform.
  btTransform ColliderPose(const Collider& c) const;
  // Pose of a rigid body's object (not its centre of mass) from Bullet.
  btTransform BodyObjectPose(const PhysicsBody& body) const;
  // The collider a contact or query refers to: `index` is a compound child.
  Collider* ResolveCollider(const PhysicsBody& body, int index) const;

  PhysicsBody* NewBody(PhysicsBody::Kind kind);
  void DeleteBody(PhysicsBody* body);
  void AddToWorld(PhysicsBody* body);
  void RemoveFromWorld(PhysicsBody* body);
  void RefreshRigidbody(Rigidbody* rb);
  void Rebind(Collider* c);
  void Unbind(Collider* c);
  void BuildShape(Collider* c);
  void RebuildRigid(PhysicsBody* body);
  void RefilterAll();
  uint32_t CurrentLayerBits(const PhysicsBody& body) const;
  void DispatchContacts();

  Engine& engine;
  PhysicsWorld* owner = nullptr;
  btDefaultCollisionConfiguration config;
  WorldDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  OverlapFilter filter;
  btVector3 gravity = btVector3(0, -9.81f, 0);

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // Views of `bodies` rebuilt after objects come, go, enter or leave the
  // world: what moves on its own, and the static objects in the world with
  // the change count of their Transform when last read.
  struct StaticWatch {
    const Transform* transform;
    uint64_t seen;
  };
  std::vector<PhysicsBody*> movers;
  std::vector<StaticWatch> staticWatch;
  bool listsStale = true;
  std::vector<Rigidbody*> dirtyRigidbodies;
  std::vector<Collider*> dirtyColliders;
  std::vector<PhysicsBody*> rebuilds;
  std::array<uint32_t, 32> collideMask;  // bit b of collideMask[a]: layers a and b collide
  bool refilterAll = false;
  // What the last full SyncPoses saw: while no mirrored transform, layer or
  // Bullet object changed since, a query's sync has nothing to do (wheels cast
  // several rays in a row between steps).
  uint64_t worldChanges = 0;  // objects entering or leaving, steps, rebuilds
  uint64_t syncedWorldChanges = ~uint64_t{0};
  uint64_t syncedStaticMoves = ~uint64_t{0};  // the static colliders' watch channel
  uint64_t syncedBodyMoves = ~uint64_t{0};    // the bodies' one
  uint64_t syncedLayerChanges = ~uint64_t{0};
  uint64_t syncRuns = 0;  // syncs that did work: any of them may have moved an object
  // Short rays cast from a body (its wheels) in a row share one broadphase
  // lookup of the box around it, good until anything in the world moves.
  struct RayRegion {
    const Rigidbody* body = nullptr;
    uint64_t worldChanges = 0;
    uint64_t syncRuns = 0;
    btVector3 min, max;
    std::vector<btCollisionObject*> objects;
  };
  std::array<RayRegion, 8> rayRegions;
  size_t nextRayRegion = 0;
  // The region around `body` that holds the segment from..to, looked up now
  // if this body has none yet for the world as it stands; null when the
  // segment lies outside the one it has.
  const RayRegion* RegionFor(const Rigidbody* body, const btVector3& from, const btVector3& to);
  bool autoSync = true;
  bool flushing = false;
  bool stepping = false;
  std::vector<std::pair<uint64_t, std::function<void()>>> stepListeners;
  uint64_t nextListenerId = 1;
  std::map<TouchKey, TouchState> touching;
  std::set<uint64_t> readded;  // owners (re)entering the world since the last dispatch
  // Rigidbody pairs (instance ids, smaller first) that pass through each
  // other, with the simulated seconds left.
  std::map<std::pair<uint64_t, uint64_t>, float> ignoredPairs;
  bool PairIgnored(uint64_t a, uint64_t b) const;
  void IgnorePair(uint64_t a, uint64_t b, float seconds);
  void AgeIgnoredPairs(float dt);
};

// Bullet's ray test of the terrain `field` for a short world-space segment,
// reported into `result` as Bullet reports it; false (nothing reported)
// when the field is not a terrain or the segment too long for it.
bool RaycastTerrain(const btCollisionObject& field, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result);
// True when the terrain `field` lies lower than `clearance` below the box
// (in world space) everywhere under its footprint: nothing of the box can
// touch the ground there. False when the field cannot say (not a terrain).
bool TerrainClearBelow(const btCollisionObject& field, const btVector3& aabbMin,
                       const btVector3& aabbMax, float clearance);

}  // namespace vantrel
