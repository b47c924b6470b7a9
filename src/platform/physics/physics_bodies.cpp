// Rigidbody and the collider components: their fields, the Bullet shapes
// they build and the requests they pass to the world.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace vantrel {

namespace {

// Settings live in component fields, so a setter works before any Bullet body exists. Velocity,
// gravity and rotation freezes also go straight to the live btRigidBody, while mass, kinematic
// state, centre of mass and collider changes are queued on the world's PhysicsImpl. Enabling ties
// a component to the current world and queues it; disabling or destroying it makes that world
// forget it. Getters read Bullet once a body is built and fall back to the fields or the Transform
// before that, some flushing queued work first. BuildShape turns a collider's fields and scale
// into a Bullet shape, and ClosestPointLocal answers from the same scaled dimensions.
constexpr float kMinExtent = 1e-4f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// World inertia applied to a vector: R * diag(I) * R^T * v.
Vector3 MulInertia(Quaternion r, Vector3 inertia, Vector3 v) {
  // In the body's own frame the inertia is diagonal, so a per-axis product is enough before
  // rotating back.
  Vector3 local = Quaternion::Inverse(r) * v;
  return r * Vector3::Scale(inertia, local);
}
// Reverse of MulInertia. An axis with zero inertia gives 0 instead of a division by zero:
// unrotated, inertia (2, 0, 4) and v (6, 5, 8) give (3, 0, 2).
Vector3 MulInverseInertia(Quaternion r, Vector3 inertia, Vector3 v) {
  Vector3 local = Quaternion::Inverse(r) * v;
  auto inv = [](float i) { return i > 0 ? 1 / i : 0.0f; };
  return r * Vector3{local.x * inv(inertia.x), local.y * inv(inertia.y), local.z * inv(inertia.z)};
}

// The shared_ptr is made from the T pointer, so it deletes the shape as its concrete type.
template <class T>
std::shared_ptr<btCollisionShape> Own(T* shape) {
  return std::shared_ptr<btCollisionShape>(shape);
}

}  // namespace

// ---------------------------------------------------------------- Rigidbody

Rigidbody::Rigidbody() = default;

// world_ stays set after OnDisable and OnDestroy, so ForgetRigidbody can run several times for one
// component and has to tolerate that.
Rigidbody::~Rigidbody() {
  if (world_) world_->impl_->ForgetRigidbody(this);
}

PhysicsWorld* Rigidbody::world() const { return world_ ? world_ : PhysicsWorld::Current(); }

void Rigidbody::OnEnable() {
  world_ = PhysicsWorld::Current();
  if (world_) world_->impl_->QueueRigidbody(this);
}

void Rigidbody::OnDisable() {
  if (!world_) return;
  // Out of the world, the Transform is the body's pose again: the physics
  // one, not a blend.
  if (body_) world_->impl_->RestorePhysicsPose(body_);
  // Comes after the restore, which still needs the body record that this removes.
  world_->impl_->ForgetRigidbody(this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->impl_->ForgetRigidbody(this);
}

// Without a body there is nothing to queue; the changed field simply waits on the component.
void Rigidbody::MarkRebuild() {
  if (world_ && body_) world_->impl_->QueueRebuild(body_);
}

void Rigidbody::setMass(float mass) {
  // The floor keeps the mass above zero because AddForce and AddForceAtPosition divide by it;
  // setMass(0) stores 1e-7.
  mass = std::max(mass, 1e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  MarkRebuild();
}

// Applied to the live body without a rebuild. The flag matters as well as the vector: without it
// Bullet would hand the world's gravity back to the body, for instance when it is added to the
// world again.
void Rigidbody::setUseGravity(bool value) {
  useGravity_ = value;
  if (!body_ || !world_) return;
  btRigidBody* b = body_->rigid();
  if (value) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(world_->impl_->gravity);
    // A sleeping body would otherwise hang where it is until something else woke it.
    b->activate();
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::setIsKinematic(bool value) {
  if (value == isKinematic_) return;
  isKinematic_ = value;
  MarkRebuild();
}

void Rigidbody::setInterpolation(RigidbodyInterpolation mode) {
  if (mode == interpolation_) return;
  // Runs before interpolation_ changes, because PhysicsBody::interpolated() reads the mode and the
  // body must still count as interpolated here.
  if (mode == RigidbodyInterpolation::None && world_ && body_)
    world_->impl_->RestorePhysicsPose(body_);
  interpolation_ = mode;
  // Blending has to start from the present pose, not from a previous pose left over from an
  // earlier spell of interpolation.
  if (mode == RigidbodyInterpolation::Interpolate && world_ && body_)
    world_->impl_->ResetInterpolation(body_);
}

void Rigidbody::setFreezeRotation(bool value) {
  freezeRotation_ = value;
  if (!body_) return;
  body_->rigid()->setAngularFactor(PhysicsImpl::AngularFactor(*this));
  // The angular factor limits what forces and the solver add but does not remove spin the body
  // already has, so that is cleared here.
  if (value) setAngularVelocity(Vector3::zero());
}

void Rigidbody::setFreezeRotationY(bool value) {
  freezeRotationY_ = value;
  if (!body_) return;
  body_->rigid()->setAngularFactor(PhysicsImpl::AngularFactor(*this));
  // Looks like a no-op, but setAngularVelocity drops the y part while freezeRotationY_ is set: (3,
  // 2, 1) becomes (3, 0, 1). The field must therefore be set first.
  if (value) setAngularVelocity(angularVelocity());
}

Vector3 Rigidbody::velocity() const {
  if (body_ && body_->built) return FromBt(body_->rigid()->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
  velocity_ = v;
  if (!body_) return;
  body_->rigid()->setLinearVelocity(ToBt(v));
  // Bullet does not wake a body when its velocity is set. A zero velocity leaves a sleeper asleep.
  if (body_->builtDynamic && v.sqrMagnitude() > 0) body_->rigid()->activate();
}

Vector3 Rigidbody::angularVelocity() const {
  if (body_ && body_->built) return FromBt(body_->rigid()->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (freezeRotationY_) w.y = 0;
  angularVelocity_ = w;
  if (!body_) return;
  body_->rigid()->setAngularVelocity(ToBt(w));
  if (body_->builtDynamic && w.sqrMagnitude() > 0) body_->rigid()->activate();
}

// An automatic centre can be out of date while collider changes are queued, so they are flushed
// first. An explicit one needs no flush.
Vector3 Rigidbody::centerOfMass() const {
  if (!explicitCenterOfMass_)
    if (PhysicsWorld* w = world()) w->impl_->Flush();
  return centerOfMass_;
}

void Rigidbody::setCenterOfMass(Vector3 local) {
  explicitCenterOfMass_ = true;
  centerOfMass_ = local;
  MarkRebuild();
}

void Rigidbody::ResetCenterOfMass() {
  explicitCenterOfMass_ = false;
  MarkRebuild();
}

// Bullet's body origin is the centre of mass, but while a rebuild is queued it is still the old
// one. The sum below then uses the new local centre: position (0, 1, 0), no rotation and centre
// (0, 0.5, 0) give (0, 1.5, 0).
Vector3 Rigidbody::worldCenterOfMass() const {
  if (body_ && body_->built && !body_->rebuildQueued)
    return FromBt(body_->rigid()->getCenterOfMassPosition());
  return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
  if (PhysicsWorld* w = world()) w->impl_->Flush();
  return inertia_;
}

// Reads the physics pose, which can differ from the Transform while that shows an interpolated
// blend. BodyObjectPose gives the object's origin, not the centre of mass.
Vector3 Rigidbody::position() const {
  if (body_ && body_->built) return FromBt(world_->impl_->BodyObjectPose(*body_).getOrigin());
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  if (body_ && body_->built) return FromBt(world_->impl_->BodyObjectPose(*body_).getRotation());
  return transform().rotation();
}

void Rigidbody::setPosition(Vector3 p) {
  // An interpolated body keeps its physics rotation, not the blended one.
  if (world_ && body_) world_->impl_->RestorePhysicsPose(body_);
  transform().setPosition(p);
  // Syncs at once, so Bullet has the new pose before later queries; applyMoves is false because
  // this is a teleport.
  if (world_) world_->impl_->SyncPoses(false);
}

void Rigidbody::setRotation(Quaternion q) {
  // Without this, the blended position would stay in the Transform and be synced together with the
  // new rotation.
  if (world_ && body_) world_->impl_->RestorePhysicsPose(body_);
  transform().setRotation(q);
  if (world_) world_->impl_->SyncPoses(false);
}

// Records a target and moves nothing yet; a second call before the target is used replaces the
// first.
void Rigidbody::MovePosition(Vector3 p) {
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
  hasMoveRotation_ = true;
  moveRotation_ = q;
}

// Force and Acceleration collect in force_, while Impulse and VelocityChange alter the velocity at
// once. With mass 2 and an argument of 10, Force adds 10 to force_, Acceleration adds 20, Impulse
// changes the velocity by 5 and VelocityChange by 10. Kinematic bodies ignore the call.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      force_ += force * mass_;
      break;
    case ForceMode::Impulse:
      setVelocity(velocity() + force / mass_);
      return;
    case ForceMode::VelocityChange:
      setVelocity(velocity() + force);
      return;
  }
  // Reached by the collecting modes; the other two return early because setVelocity does its own
  // waking.
  WakeUp();
}

void Rigidbody::IgnoreCollisionsWith(const Rigidbody& other, float seconds) {
  PhysicsWorld* w = world();
  if (w && &other != this) w->impl_->IgnorePair(instanceId(), other.instanceId(), seconds);
}

bool Rigidbody::IsIgnoringCollisionsWith(const Rigidbody& other) const {
  const PhysicsWorld* w = world();
  return w && w->impl_->PairIgnored(instanceId(), other.instanceId());
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

// Follows AddForce with inertia in place of mass. For an unrotated body with inertia 2 on each
// axis and a torque of 4, Force adds 4 to torque_, Acceleration adds 8, Impulse changes the spin
// by 2 and VelocityChange by 4.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic_ || freezeRotation_) return;
  const Vector3 inertia = inertiaTensor();
  const Quaternion r = rotation();
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      torque_ += MulInertia(r, inertia, torque);
      break;
    case ForceMode::Impulse:
      setAngularVelocity(angularVelocity() + MulInverseInertia(r, inertia, torque));
      return;
    case ForceMode::VelocityChange:
      setAngularVelocity(angularVelocity() + torque);
      return;
  }
  WakeUp();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (isKinematic_) return;
  // Torque depends on the offset from the centre of mass, not from the object's origin. An arm of
  // (1, 0, 0) with force (0, 0, 3) gives torque (0, -3, 0); a force through the centre gives none.
  const Vector3 arm = worldPoint - worldCenterOfMass();
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      const Vector3 f = mode == ForceMode::Force ? force : force * mass_;
      force_ += f;
      if (!freezeRotation_) torque_ += Vector3::Cross(arm, f);
      WakeUp();
      return;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // VelocityChange is turned into an impulse, so the linear part comes out as the given change
      // while the spin still depends on mass and inertia.
      const Vector3 impulse = mode == ForceMode::Impulse ? force : force * mass_;
      setVelocity(velocity() + impulse / mass_);
      if (!freezeRotation_)
        setAngularVelocity(angularVelocity() + MulInverseInertia(rotation(), inertiaTensor(),
                                                                 Vector3::Cross(arm, impulse)));
      return;
    }
  }
}

// Adds the spin's share, w x r: a spin of (0, 2, 0) at an offset of (3, 0, 0) contributes (0, 0,
// -6).
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

// Clears the stored velocities even without a body. Bullet's are zeroed too, so that the body does
// not resume its old motion on waking.
void Rigidbody::Sleep() {
  velocity_ = angularVelocity_ = Vector3::zero();
  if (!body_ || !body_->builtDynamic) return;
  btRigidBody* b = body_->rigid();
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // activate also resets Bullet's deactivation timer, so the body must be quiet for the full
  // period again before it sleeps.
  if (body_ && body_->builtDynamic) body_->rigid()->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return body_ && body_->inWorld && body_->builtDynamic &&
         body_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------- Collider

Collider::~Collider() {
  if (world_) world_->impl_->ForgetCollider(this);
}

PhysicsWorld* Collider::world() const { return world_ ? world_ : PhysicsWorld::Current(); }

void Collider::OnEnable() {
  world_ = PhysicsWorld::Current();
  if (world_) world_->impl_->QueueCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->impl_->ForgetCollider(this);
}

void Collider::OnDestroy() {
  if (world_) world_->impl_->ForgetCollider(this);
}

// A disabled collider is skipped because OnEnable queues it again, with whatever its fields hold
// by then.
void Collider::MarkChanged() {
  if (world_ && isActiveAndEnabled()) world_->impl_->QueueCollider(this);
}

void Collider::setIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  MarkChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody>();
}

// Flushes first so the shape matches the fields. The result is the world-aligned box as centre and
// full size: lo (0, 0, 0) and hi (2, 4, 6) give (1, 2, 3) and (2, 4, 6). Without a world, body or
// shape it is an empty box at the Transform's position.
Bounds Collider::bounds() const {
  PhysicsWorld* w = world();
  if (w) w->impl_->Flush();
  if (!w || !body_ || !built_.shape) return {transform().position(), Vector3::zero()};
  btVector3 lo, hi;
  built_.shape->getAabb(w->impl_->ColliderPose(*this), lo, hi);
  return {FromBt((lo + hi) * 0.5f), FromBt(hi - lo)};
}

// False means the shape has no exact answer, and ClosestPoint then clamps to the bounds.
bool Collider::ClosestPointLocal(Vector3, Vector3, Vector3&) const { return false; }

Vector3 Collider::ClosestPoint(Vector3 position) const {
  const Transform& t = transform();
  const Quaternion rot = t.rotation();
  const Vector3 origin = t.position();
  // Removes position and rotation but not scale, so distances stay in world units; the shape
  // scales its own dimensions instead.
  Vector3 local = Quaternion::Inverse(rot) * (position - origin);
  Vector3 out;
  if (ClosestPointLocal(local, t.lossyScale(), out)) return origin + rot * out;
  const Bounds b = bounds();
  const Vector3 lo = b.min(), hi = b.max();
  return {std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y),
          std::clamp(position.z, lo.z, hi.z)};
}

// ---------------------------------------------------------------- shapes

void BoxCollider::setCenter(Vector3 c) {
  center_ = c;
  MarkChanged();
}

void BoxCollider::setSize(Vector3 s) {
  size_ = s;
  MarkChanged();
}

// Absolute values let negative sizes and mirrored scales through, and kMinExtent gives a flat box
// some thickness. Size (1, 2, 0) with scale (-2, 1, 1) gives half extents (1, 1, 0.0001).
Collider::Shape BoxCollider::BuildShape(Vector3 scale) const {
  Vector3 half = Abs(Vector3::Scale(size_, scale)) * 0.5f;
  half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
  auto* box = new btBoxShape(ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  const float smallest = std::min({half.x, half.y, half.z});
  // A smallest half extent of 1 gets the 0.04 cap, one of 0.1 gets 0.025.
  box->setMargin(std::min(0.04f, smallest * 0.25f));
  Shape s;
  s.shape = Own(box);
  // The offset keeps the sign of the scale, so a mirrored object mirrors the collider's centre
  // too.
  s.offset = Vector3::Scale(center_, scale);
  s.volume = 8 * half.x * half.y * half.z;
  return s;
}

bool BoxCollider::ClosestPointLocal(Vector3 local, Vector3 scale, Vector3& out) const {
  const Vector3 c = Vector3::Scale(center_, scale);
  const Vector3 half = Abs(Vector3::Scale(size_, scale)) * 0.5f;
  const Vector3 d = local - c;
  // A point inside the box passes through the clamp unchanged. With the centre at zero and half
  // extents of 1, (3, 0.5, 0) gives (1, 0.5, 0).
  out = c + Vector3{std::clamp(d.x, -half.x, half.x), std::clamp(d.y, -half.y, half.y),
                    std::clamp(d.z, -half.z, half.z)};
  return true;
}

void SphereCollider::setCenter(Vector3 c) {
  center_ = c;
  MarkChanged();
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  MarkChanged();
}

namespace {
// A sphere cannot stretch, so the largest absolute axis scales the radius: (1, -3, 2) gives 3.
float SphereScale(Vector3 s) { return std::max(MaxAbs(s.x, s.y), std::fabs(s.z)); }

// Points within the radius come back unchanged; others are pulled to the surface along the line to
// the centre, so (4, 0, 0) with radius 2 gives (2, 0, 0).
Vector3 ClampToSphere(Vector3 p, Vector3 c, float r) {
  const Vector3 d = p - c;
  const float len = d.magnitude();
  return len <= r || len == 0 ? p : c + d * (r / len);
}
}  // namespace

Collider::Shape SphereCollider::BuildShape(Vector3 scale) const {
  const float r = std::max(std::fabs(radius_) * SphereScale(scale), kMinExtent);
  Shape s;
  s.shape = Own(new btSphereShape(r));
  s.offset = Vector3::Scale(center_, scale);
  s.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
  return s;
}

bool SphereCollider::ClosestPointLocal(Vector3 local, Vector3 scale, Vector3& out) const {
  out =
      ClampToSphere(local, Vector3::Scale(center_, scale), std::fabs(radius_) * SphereScale(scale));
  return true;
}

void CapsuleCollider::setCenter(Vector3 c) {
  center_ = c;
  MarkChanged();
}
void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  MarkChanged();
}
void CapsuleCollider::setHeight(float h) {
  height_ = h;
  MarkChanged();
}
void CapsuleCollider::setDirection(int axis) {
  // Keeps the axis to 0 (x), 1 (y) or 2 (z), the values the shape code tells apart.
  direction_ = std::clamp(axis, 0, 2);
  MarkChanged();
}

namespace {
// Radius and half length of the straight part of a scaled capsule.
void CapsuleDimensions(float radius, float height, int axis, Vector3 scale, float& r,
                       float& halfSegment) {
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
  const float along = axis == 0 ? sx : axis == 1 ? sy : sz;
  const float across = axis == 0   ? std::max(sy, sz)
                       : axis == 1 ? std::max(sx, sz)
                                   : std::max(sx, sy);
  r = std::max(std::fabs(radius) * across, kMinExtent);
  // The height includes both caps. Radius 0.5, height 2 and scale (1, 2, 1) along y give r 0.5 and
  // a half length of 1.5. A height below the diameter gives 0, which leaves a sphere.
  halfSegment = std::max(0.0f, std::fabs(height) * along * 0.5f - r);
}
}  // namespace

Collider::Shape CapsuleCollider::BuildShape(Vector3 scale) const {
  float r, halfSegment;
  CapsuleDimensions(radius_, height_, direction_, scale, r, halfSegment);
  Shape s;
  // Bullet's capsules take the length between the cap centres, not the total height, hence twice
  // halfSegment.
  if (direction_ == 0) {
    s.shape = Own(new btCapsuleShapeX(r, 2 * halfSegment));
  } else if (direction_ == 2) {
    s.shape = Own(new btCapsuleShapeZ(r, 2 * halfSegment));
  } else {
    s.shape = Own(new btCapsuleShape(r, 2 * halfSegment));
  }
  s.offset = Vector3::Scale(center_, scale);
  s.volume = Mathf::PI * r * r * (2 * halfSegment) + 4.0f / 3.0f * Mathf::PI * r * r * r;
  return s;
}

bool CapsuleCollider::ClosestPointLocal(Vector3 local, Vector3 scale, Vector3& out) const {
  float r, halfSegment;
  CapsuleDimensions(radius_, height_, direction_, scale, r, halfSegment);
  const Vector3 c = Vector3::Scale(center_, scale);
  const Vector3 axis = direction_ == 0   ? Vector3::right()
                       : direction_ == 2 ? Vector3::forward()
                                         : Vector3::up();
  // Finds the nearest point on the capsule's core segment, then treats the rest as a sphere around
  // it. With r 0.5, half length 1.5 and a y axis at zero, (2, 1, 0) gives (0.5, 1, 0).
  const float along = std::clamp(Vector3::Dot(local - c, axis), -halfSegment, halfSegment);
  out = ClampToSphere(local, c + axis * along, r);
  return true;
}

// There is no equality check, so setting the same mesh again also queues the collider, which picks
// up vertices edited in place.
void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  MarkChanged();
}

namespace {
// The arrays a Bullet triangle mesh reads from, kept with the shape.
struct MeshStorage {
  std::vector<float> vertices;
  std::vector<int> indices;
  // Points into the two vectors without copying them, so they must not grow or be reassigned once
  // this is made.
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
};
}  // namespace

Collider::Shape MeshCollider::BuildShape(Vector3 scale) const {
  Shape s;
  // Set before the early returns, so a collider with no usable mesh still reports itself as
  // concave, with a null shape.
  s.concave = true;
  if (!hasMesh()) return s;
  const Mesh& mesh = *mesh_;
  const size_t vertexCount = mesh.vertices.size();
  const size_t indexCount = static_cast<size_t>(mesh.triangleCount()) * 3;
  // Bullet follows the indices without checking them, so a single bad one rejects the whole mesh
  // before any shape is made.
  for (size_t i = 0; i < indexCount; ++i) {
    if (mesh.triangles[i] >= vertexCount) {
      Debug::LogError("mesh collider of " + name() + " has a triangle index out of range");
      return s;
    }
  }
  auto storage = std::make_shared<MeshStorage>();
  storage->vertices.reserve(vertexCount * 3);
  for (Vector3 v : mesh.vertices) {
    // Scale is baked into the copied vertices, so a new scale needs a new shape.
    const Vector3 p = Vector3::Scale(v, scale);
    storage->vertices.insert(storage->vertices.end(), {p.x, p.y, p.z});
  }
  storage->indices.assign(mesh.triangles.begin(), mesh.triangles.begin() + indexCount);
  storage->mesh = std::make_unique<btTriangleIndexVertexArray>(
      mesh.triangleCount(), storage->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(vertexCount), storage->vertices.data(), 3 * static_cast<int>(sizeof(float)));
  auto* shape = new btBvhTriangleMeshShape(storage->mesh.get(), true);
  // The deleter holds the storage, so the arrays outlive the shape that reads them; the shape is
  // deleted first and the storage is released with the deleter.
  s.shape = std::shared_ptr<btCollisionShape>(shape, [storage](btCollisionShape* p) { delete p; });
  return s;
}

}  // namespace vantrel
