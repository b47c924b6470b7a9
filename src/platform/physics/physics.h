// Rigid bodies, colliders, layers, ray and sphere casts, and contact and
// trigger callbacks, on Bullet.
//
// A GameObject with a Rigidbody, together with the colliders on it and on its
// children (down to the next Rigidbody), is one body; colliders with no
// Rigidbody above them are static and follow their Transform when it moves.
// Bodies are built lazily: adding or changing a component marks it, and the
// world builds what changed before the next fixed step or query, so a prefab
// may be assembled in any order. A disabled collider, a disabled Rigidbody or
// an inactive object leaves the world at once and comes back when enabled.
//
// Each fixed step (after FixedUpdate) the world pushes static and kinematic
// poses from their Transforms, steps Bullet by exactly one fixed step,
// applies drag, writes dynamic poses back to the Transforms, runs the step
// listeners and then sends OnCollisionEnter/Stay/Exit and
// OnTriggerEnter/Stay/Exit. Changes made from those callbacks (kinematic
// flag, new colliders) take effect when the callbacks are done.
//
// Interpolation (Rigidbody::setInterpolation): the physics runs at the
// fixed step, frames come at any rate. An interpolated body's Transform is
// its physics pose during the fixed steps (FixedUpdate and the physics
// callbacks see exactly what they would without interpolation); after the
// frame's steps, before Update, the world writes into it the pose blended
// between the last two steps by how far the frame has come towards the next
// (Time::fixedStepFraction): position lerp, rotation slerp. So Update,
// LateUpdate and the renderer see a pose that moves every frame, at most one
// step behind the physics. Rigidbody::position()/rotation() stay the physics
// pose. A pose set from game code (the Transform, or Rigidbody::setPosition
// and setRotation) teleports the body as it does without interpolation and
// starts the blending afresh from there, so nothing smears across a
// teleport; MovePosition and MoveRotation of a kinematic body are motion,
// and blend.
//
// Conventions: left-handed, +Y up, metres, seconds; angular velocities are
// in radians per second about world axes, as the rigid-body maths wants.
//
// Threading: main thread only; nothing here may be called from inside a
// Bullet callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/geometry.h"
#include "platform/math/math.h"
#include "platform/render/mesh.h"

class btCollisionShape;

namespace vantrel {

class Engine;
class Rigidbody;
class PhysicsWorld;
struct PhysicsBody;
struct PhysicsImpl;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// How a body's Transform follows its physics pose between fixed steps: None
// writes the pose of each step (the Transform holds still between steps);
// Interpolate blends the last two steps every frame (see above).
enum class RigidbodyInterpolation { None, Interpolate };

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  // negative while the shapes overlap
};

// What a body receives in OnCollisionEnter/Stay/Exit: the OTHER side of the
// contact. `gameObject` and `transform` are those of the other body (its
// Rigidbody's object, or the collider's own object for a static collider);
// `collider` is the other collider that touched. The pointers are valid for
// the duration of the callback only.
struct Collision {
  GameObject* gameObject = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a static collider
  Transform* transform = nullptr;
  // Other body's velocity minus this body's, both taken before the solver
  // resolved this step's contact, so that an impact reads at its full speed.
  Vector3 relativeVelocity;
  // Empty in OnCollisionExit, and in the rare Stay of a body rebuilt while
  // resting against another (its contact is found again a step later).
  std::vector<ContactPoint> contacts;
  Vector3 impulse;  // total impulse the solver applied to this body this step

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached Rigidbody, if any
  Transform* transform = nullptr;  // the Rigidbody's transform, else the collider's
  // Mesh colliders only (ray casts): the triangle hit, the barycentric
  // coordinate of the point in it and, when the mesh has them, the
  // interpolated texture coordinates. triangleIndex is -1 otherwise.
  int triangleIndex = -1;
  Vector3 barycentricCoordinate;
  Vector2 textureCoord;
};

// A physics body, with the fields the game logic expects of one. Drag is
// applied after each step as v *= max(0, 1 - drag * step) (and the same for
// the angular velocity with angularDrag); the angular speed is then capped at
// maxAngularVelocity, as the engine the game was written for does.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);  // at least 1e-7
  float drag() const { return drag_; }
  void setDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  // Reads back at once; the body itself changes at the next safe point (the
  // next query or fixed step, or right after the contact callbacks).
  void setIsKinematic(bool value);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool value);
  // Freezes the turning about the world's vertical axis only: the body may
  // still tip and roll, but never spins round flat.
  bool freezeRotationY() const { return freezeRotationY_; }
  void setFreezeRotationY(bool value);
  float maxAngularVelocity() const { return maxAngularVelocity_; }  // rad/s, default 7
  void setMaxAngularVelocity(float value) { maxAngularVelocity_ = value < 0 ? 0 : value; }
  // None by default. Switching it on starts the blending at the present
  // pose; switching it off puts the Transform back on the physics pose.
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void setInterpolation(RigidbodyInterpolation mode);

  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vector3 w);

  // Local centre of mass: the volume-weighted centre of the body's colliders
  // until set explicitly.
  Vector3 centerOfMass() const;
  void setCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Diagonal of the inertia tensor about the centre of mass, in the body's
  // axes, derived from the colliders and the mass.
  Vector3 inertiaTensor() const;

  // The body's pose (its object's world pose) in the physics world: with
  // interpolation on, the pose of the last step, which the Transform
  // reaches only at the next step. Setting teleports the body (keeping the
  // physics value of the part not set).
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  // Moves a kinematic body to the pose at the next fixed step, so that it
  // pushes what it meets; a dynamic body is teleported there.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  // Velocity of the body's material at a world point.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // For the next `seconds` of simulated time this body and `other` pass
  // through each other: no contact response and no contact callbacks between
  // them, while each still collides with everything else. A later call for
  // the same pair replaces the time left; zero ends it at once.
  void IgnoreCollisionsWith(const Rigidbody& other, float seconds);
  bool IsIgnoringCollisionsWith(const Rigidbody& other) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsImpl;
  void MarkRebuild();
  PhysicsWorld* world() const;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  bool freezeRotationY_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  bool explicitCenterOfMass_ = false;
  Vector3 centerOfMass_;
  Vector3 inertia_{1.0f / 6, 1.0f / 6, 1.0f / 6};
  // Kept while the body has no Bullet counterpart (not built yet, or a
  // kinematic body about to become dynamic).
  Vector3 velocity_, angularVelocity_;
  // Forces of this step, applied when the world steps.
  Vector3 force_, torque_;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;
  bool dirtyQueued_ = false;
};

// How two colliders in contact combine their friction or bounciness. When
// the two ask for different rules, the later one in this list wins, so that
// one surface (a car's slippery body) can impose its rule on every other.
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

// The combined value of a contact between materials `a` and `b`.
float CombineMaterial(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB);

// Base of every collider shape. Friction and bounciness combine by the
// colliders' rules, the average of the two unless one asks otherwise.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool value);
  float friction() const { return friction_; }
  void setFriction(float value) { friction_ = value < 0 ? 0 : value; }
  float bounciness() const { return bounciness_; }
  void setBounciness(float value) { bounciness_ = Mathf::Clamp01(value); }
  MaterialCombine frictionCombine() const { return frictionCombine_; }
  void setFrictionCombine(MaterialCombine rule) { frictionCombine_ = rule; }
  MaterialCombine bounceCombine() const { return bounceCombine_; }
  void setBounceCombine(MaterialCombine rule) { bounceCombine_ = rule; }

  // The nearest Rigidbody on this object or above it (even a disabled one,
  // which keeps this collider out of the world), or null.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider as it stands now; a collider that is
  // not in the world gives a zero box at its object's position.
  Bounds bounds() const;
  // The point of the collider nearest to `position` (the position itself when
  // inside). Exact for boxes, spheres and capsules; the bounds otherwise.
  Vector3 ClosestPoint(Vector3 position) const;
  // Rebuilds the collider from its object's current place in the tree and
  // scale: needed after reparenting it or rescaling it, which the world
  // cannot notice by itself.
  void Refresh() { MarkChanged(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;

  // The Bullet shape for the object's world scale, and where it sits in the
  // object's frame (scaled). The shape's deleter keeps alive whatever data
  // the shape points into.
  struct Shape {
    std::shared_ptr<btCollisionShape> shape;
    Vector3 offset;
    Quaternion rotation;
    float volume = 0;      // weights the centre of mass and inertia of a body
    bool concave = false;  // meshes and height fields: never part of a moving body's mass
  };
  virtual Shape BuildShape(Vector3 scale) const = 0;
  // Closest point in the object's unscaled local frame, if the shape can say.
  virtual bool ClosestPointLocal(Vector3 local, Vector3 scale, Vector3& out) const;
  // Subclasses call this when a field the shape depends on changes.
  void MarkChanged();

 private:
  friend struct PhysicsImpl;
  PhysicsWorld* world() const;

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  MaterialCombine frictionCombine_ = MaterialCombine::Average;
  MaterialCombine bounceCombine_ = MaterialCombine::Average;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;  // the Bullet object this collider is part of
  Shape built_;
  bool dirtyQueued_ = false;
  bool warnedConcave_ = false;
};

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  Vector3 size() const { return size_; }
  void setSize(Vector3 s);

 protected:
  Shape BuildShape(Vector3 scale) const override;
  bool ClosestPointLocal(Vector3 local, Vector3 scale, Vector3& out) const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  Shape BuildShape(Vector3 scale) const override;
  bool ClosestPointLocal(Vector3 local, Vector3 scale, Vector3& out) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

// A capsule along local X (direction 0), Y (1, the default) or Z (2); the
// height includes both end caps.
class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int axis);

 protected:
  Shape BuildShape(Vector3 scale) const override;
  bool ClosestPointLocal(Vector3 local, Vector3 scale, Vector3& out) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A triangle mesh for static scenery (or a kinematic body). On a dynamic
// body it collides but does not count towards the body's mass, with a
// warning in the log. The mesh is read when the collider is built: after
// editing a mesh in place, call Refresh().
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<Mesh> mesh);
  bool hasMesh() const { return mesh_ && mesh_->triangleCount() > 0; }

 protected:
  Shape BuildShape(Vector3 scale) const override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

// Static facade of the current engine's physics world.
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = Mathf::Infinity;

  static Vector3 gravity();
  static void setGravity(Vector3 g);
  // Layers a and b (0..31) pass through each other, and trigger nothing.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Casts against colliders whose object's layer is in `layerMask`. Trigger
  // colliders count only with `hitTriggers`; colliders of `ignore` (a body
  // and everything attached to it) never count. Directions need not be unit
  // length; a zero direction hits nothing.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kAllLayers,
                      bool hitTriggers = false, const Rigidbody* ignore = nullptr);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, bool hitTriggers = false,
                      const Rigidbody* ignore = nullptr);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = kAllLayers,
                       bool hitTriggers = false, const Rigidbody* ignore = nullptr);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                            float maxDistance = kInfinity,
                                            int layerMask = kAllLayers, bool hitTriggers = false,
                                            const Rigidbody* ignore = nullptr);
  // Sweeps a sphere; hit.distance is how far its centre travelled.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kAllLayers,
                         bool hitTriggers = false, const Rigidbody* ignore = nullptr);
  // Colliders overlapping the sphere, each once.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                              int layerMask = kAllLayers, bool hitTriggers = false,
                                              const Rigidbody* ignore = nullptr);

  // Runs one step of `step` seconds now, as a fixed step would (for tests
  // and tools; the engine steps the world by itself).
  static void Simulate(float step);
  // Pushes Transform poses of static and kinematic colliders into the world.
  // Queries do this by themselves while autoSyncTransforms is on (default).
  static void SyncTransforms();
  static bool autoSyncTransforms();
  static void setAutoSyncTransforms(bool value);
};

// The per-engine physics world (engine.service<PhysicsWorld>()). It registers
// its fixed-step hook when created; components create it on first use.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world (created on first use), or null without an
  // engine.
  static PhysicsWorld* Current();

  Vector3 gravity() const;
  void setGravity(Vector3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool autoSyncTransforms() const;
  void setAutoSyncTransforms(bool value);

  // Called every step after the solver and the pose write-back, before the
  // contact callbacks: the place for code that corrects velocities (a speed
  // cap). Returns an id for RemoveStepListener. Listeners may add or remove
  // listeners; changes apply from the next step.
  uint64_t AddStepListener(std::function<void()> listener);
  void RemoveStepListener(uint64_t id);

  // One whole fixed step of `dt` seconds (what the engine hook runs).
  void Step(float dt);
  // Builds pending bodies and pushes static and kinematic poses.
  void SyncTransforms();

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               bool hitTriggers, const Rigidbody* ignore);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     int layerMask, bool hitTriggers, const Rigidbody* ignore);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                  float maxDistance, int layerMask, bool hitTriggers, const Rigidbody* ignore);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                       bool hitTriggers, const Rigidbody* ignore);

  // Bullet collision objects in the world (diagnostics and tests).
  int objectCount() const;

 private:
  friend class Rigidbody;
  friend class Collider;
  friend struct PhysicsImpl;
  std::unique_ptr<PhysicsImpl> impl_;
};

}  // namespace vantrel
