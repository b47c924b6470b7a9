// The physics world: building Bullet objects from the components, and the
// fixed step (the contact callbacks are in physics_contacts.cpp).
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace vantrel {

namespace {

// Bodies slower than this (m/s, rad/s) for two seconds fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (w->m_shape && w->m_shape->getUserPointer())
      return static_cast<Collider*>(w->m_shape->getUserPointer());
  return nullptr;
}

// Friction and bounciness of a contact, by the two colliders' rules.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const Collider* c0 = ColliderOfWrapper(w0);
  const Collider* c1 = ColliderOfWrapper(w1);
  if (c0 && c1) {
    cp.m_combinedFriction = CombineMaterial(c0->friction(), c0->frictionCombine(), c1->friction(),
                                            c1->frictionCombine());
    cp.m_combinedRestitution = CombineMaterial(c0->bounciness(), c0->bounceCombine(),
                                               c1->bounciness(), c1->bounceCombine());
  }
  return true;
}

// How far above a terrain a body's box must be for the pair to skip its
// narrow phase: well beyond Bullet's contact margins.
constexpr float kTerrainClearance = 0.1f;

PhysicsBody* BodyOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// Pairs of bodies told to pass through each other skip the narrow phase.
// Their contact points from before are dropped too: the solver would keep
// pushing them apart from a manifold left as it was.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const PhysicsImpl& impl = static_cast<WorldDispatcher&>(dispatcher).impl();
  const PhysicsBody* b0 = BodyOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const PhysicsBody* b1 = BodyOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if (b0 && b1 && b0->rigidbody && b1->rigidbody && !impl.ignoredPairs.empty() &&
      impl.PairIgnored(b0->ownerId, b1->ownerId)) {
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  // A body over a terrain and clear of it by more than a contact's reach
  // meets nothing there: the field's triangles under its box need no walk
  // (a car riding on its wheels). A pair that still holds contact points
  // runs as usual, so that they are refreshed or dropped.
  const btBroadphaseProxy* other = nullptr;
  const btCollisionObject* field = nullptr;
  for (auto [p, q] :
       {std::pair{pair.m_pProxy0, pair.m_pProxy1}, std::pair{pair.m_pProxy1, pair.m_pProxy0}}) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
      field = o;
      other = q;
    }
  }
  if (field && TerrainClearBelow(*field, other->m_aabbMin, other->m_aabbMax, kTerrainClearance)) {
    bool touching = false;
    if (pair.m_algorithm) {
      // Kept between calls: this runs for every body over the ground, each step.
      static thread_local btManifoldArray manifolds;
      manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) touching |= manifolds[i]->getNumContacts() > 0;
    }
    if (!touching) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

std::pair<uint64_t, uint64_t> PairKey(uint64_t a, uint64_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Layer pairs the world ignores never meet in a compound either: Bullet asks
// this for every child shape of a compound body against what it meets.
bool ChildShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* c0 = static_cast<const Collider*>(s0 ? s0->getUserPointer() : nullptr);
  const auto* c1 = static_cast<const Collider*>(s1 ? s1->getUserPointer() : nullptr);
  if (!c0 || !c1) return true;
  return PhysicsImpl::ShapesCollide(*c0, *c1);
}

}  // namespace

float CombineMaterial(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB) {
  switch (std::max(ruleA, ruleB)) {
    case MaterialCombine::Average:
      break;
    case MaterialCombine::Minimum:
      return std::min(a, b);
    case MaterialCombine::Multiply:
      return a * b;
    case MaterialCombine::Maximum:
      return std::max(a, b);
  }
  return 0.5f * (a + b);
}

WorldDispatcher::WorldDispatcher(btCollisionConfiguration* config, const PhysicsImpl& impl)
    : btCollisionDispatcher(config), impl_(impl) {
  setNearCallback(&NearCallback);
}

bool PhysicsImpl::PairIgnored(uint64_t a, uint64_t b) const {
  return ignoredPairs.count(PairKey(a, b)) > 0;
}

void PhysicsImpl::AgeIgnoredPairs(float dt) {
  // A hair of slack, so that a whole number of steps is not rounded up to one more.
  for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
    it->second -= dt;
    it = it->second <= 1e-4f ? ignoredPairs.erase(it) : std::next(it);
  }
}

void PhysicsImpl::IgnorePair(uint64_t a, uint64_t b, float seconds) {
  if (seconds > 0)
    ignoredPairs[PairKey(a, b)] = seconds;
  else
    ignoredPairs.erase(PairKey(a, b));
}

bool PhysicsImpl::ShapesCollide(const Collider& c0, const Collider& c1) {
  if (!c0.world_) return true;
  return c0.world_->impl_->LayersCollide(c0.gameObject().layer(), c1.gameObject().layer());
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const PhysicsBody* b0 = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const PhysicsBody* b1 = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!b0 || !b1) return true;
  if (b0->rigidbody && b0->rigidbody == b1->rigidbody) return false;
  if (!b0->dynamic() && !b1->dynamic()) {
    // Static and kinematic things only meet through a trigger, and a
    // trigger needs a body on one side.
    if (!b0->trigger && !b1->trigger) return false;
    if (!b0->rigidbody && !b1->rigidbody) return false;
  }
  return impl_.Collides(b0->layerBits, b1->layerBits);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsImpl>(engine)) {
  impl_->owner = this;
  PhysicsImpl* impl = impl_.get();
  engine.AddHook(Engine::Hook::FixedStep,
                 [impl] { impl->Step(impl->engine.time().fixedDeltaTime); });
  engine.AddHook(Engine::Hook::BeforeFixedSteps, [impl] { impl->RestorePhysicsPoses(); });
  engine.AddHook(Engine::Hook::AfterFixedSteps,
                 [impl] { impl->WriteInterpolatedPoses(impl->engine.time().fixedStepFraction()); });
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::current();
  return e ? &e->service<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->gravity); }

void PhysicsWorld::setGravity(Vector3 g) {
  impl_->gravity = ToBt(g);
  impl_->world.setGravity(impl_->gravity);
  // Bullet passes the change on to awake bodies only.
  for (auto& body : impl_->bodies) {
    if (!body->dynamic() || !body->inWorld || !body->rigidbody->useGravity()) continue;
    body->rigid()->setGravity(impl_->gravity);
    body->rigid()->activate();
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Debug::LogError("IgnoreLayerCollision: layers are 0 to 31");
    return;
  }
  const uint32_t before = impl_->collideMask[a];
  if (ignore) {
    impl_->collideMask[a] &= ~(1u << b);
    impl_->collideMask[b] &= ~(1u << a);
  } else {
    impl_->collideMask[a] |= 1u << b;
    impl_->collideMask[b] |= 1u << a;
  }
  if (impl_->collideMask[a] != before) impl_->refilterAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->LayersCollide(a, b);
}

bool PhysicsWorld::autoSyncTransforms() const { return impl_->autoSync; }
void PhysicsWorld::setAutoSyncTransforms(bool value) { impl_->autoSync = value; }

uint64_t PhysicsWorld::AddStepListener(std::function<void()> listener) {
  impl_->stepListeners.emplace_back(impl_->nextListenerId, std::move(listener));
  return impl_->nextListenerId++;
}

void PhysicsWorld::RemoveStepListener(uint64_t id) {
  std::erase_if(impl_->stepListeners, [id](const auto& l) { return l.first == id; });
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

void PhysicsWorld::SyncTransforms() {
  impl_->Flush();
  impl_->SyncPoses(false);
}

int PhysicsWorld::objectCount() const { return impl_->world.getNumCollisionObjects(); }

// ---------------------------------------------------------------- PhysicsImpl

PhysicsImpl::PhysicsImpl(Engine& e)
    : engine(e),
      dispatcher(&config, *this),
      world(&dispatcher, &broadphase, &solver, &config),
      filter(*this) {
  collideMask.fill(~0u);
  world.setGravity(gravity);
  // Static objects move only when we move them, and we update their boxes
  // then; the rest is left to Bullet's active-object pass.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Moving boxes are stretched half their size along their motion, so that
  // a driving car re-enters the tree every few steps instead of each one.
  broadphase.setVelocityPrediction(0.5f);
  gContactAddedCallback = &CombineMaterials;
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

PhysicsImpl::~PhysicsImpl() {
  for (auto& body : bodies) {
    RemoveFromWorld(body.get());
    if (body->rigidbody && body->kind == PhysicsBody::Kind::kRigid)
      body->rigidbody->body_ = nullptr;
    if (body->collider) body->collider->body_ = nullptr;
    for (Collider* c : body->children) c->body_ = nullptr;
  }
  for (Rigidbody* rb : dirtyRigidbodies) rb->dirtyQueued_ = false;
  for (Collider* c : dirtyColliders) c->dirtyQueued_ = false;
  bodies.clear();
}

bool PhysicsImpl::Collides(uint32_t layersA, uint32_t layersB) const {
  for (uint32_t bits = layersA; bits; bits &= bits - 1) {
    const int a = std::countr_zero(bits);
    if (collideMask[a] & layersB) return true;
  }
  return false;
}

void PhysicsImpl::QueueRigidbody(Rigidbody* rb) {
  if (rb->dirtyQueued_) return;
  rb->dirtyQueued_ = true;
  dirtyRigidbodies.push_back(rb);
}

void PhysicsImpl::QueueCollider(Collider* c) {
  if (c->dirtyQueued_) return;
  c->dirtyQueued_ = true;
  dirtyColliders.push_back(c);
}

void PhysicsImpl::QueueRebuild(PhysicsBody* body) {
  if (body->rebuildQueued) return;
  body->rebuildQueued = true;
  rebuilds.push_back(body);
}

btTransform PhysicsImpl::ColliderPose(const Collider& c) const {
  const Transform& t = c.transform();
  return MakeTransform(t.position(), t.rotation()) *
         btTransform(ToBt(c.built_.rotation.normalized()), ToBt(c.built_.offset));
}

btTransform PhysicsImpl::BodyObjectPose(const PhysicsBody& body) const {
  const btTransform& t = body.object->getWorldTransform();
  return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * ToBt(body.builtCom));
}

Collider* PhysicsImpl::ResolveCollider(const PhysicsBody& body, int index) const {
  if (body.kind != PhysicsBody::Kind::kRigid) return body.collider;
  if (index >= 0 && index < static_cast<int>(body.children.size())) return body.children[index];
  return body.children.empty() ? nullptr : body.children.front();
}

uint32_t PhysicsImpl::CurrentLayerBits(const PhysicsBody& body) const {
  auto bit = [](const Collider* c) { return 1u << (c->gameObject().layer() & 31); };
  if (body.kind != PhysicsBody::Kind::kRigid) return body.collider ? bit(body.collider) : 0;
  uint32_t bits = 0;
  for (const Collider* c : body.children) bits |= bit(c);
  return bits;
}

PhysicsBody* PhysicsImpl::NewBody(PhysicsBody::Kind kind) {
  auto body = std::make_unique<PhysicsBody>();
  body->kind = kind;
  body->index = bodies.size();
  bodies.push_back(std::move(body));
  listsStale = true;
  return bodies.back().get();
}

void PhysicsImpl::DeleteBody(PhysicsBody* body) {
  RemoveFromWorld(body);
  if (body->rebuildQueued) std::erase(rebuilds, body);
  if (body->owner) std::erase(body->owner->attached, body);
  const size_t i = body->index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  listsStale = true;
}

void PhysicsImpl::AddToWorld(PhysicsBody* body) {
  if (body->inWorld) return;
  body->layerBits = CurrentLayerBits(*body);
  btCollisionObject* o = body->object.get();
  if (body->kind == PhysicsBody::Kind::kRigid) {
    btRigidBody* b = body->rigid();
    world.addRigidBody(b);
    if (body->builtDynamic) {
      if (b->getFlags() & BT_DISABLE_WORLD_GRAVITY)
        b->setGravity(btVector3(0, 0, 0));
      else
        b->setGravity(gravity);
    } else {
      // A kinematic body may sleep: Bullet lets it once it has stood still
      // for its deactivation time, and then skips its per-step pose and
      // bounds work (a city's few hundred standing props cost more than the
      // rest of its physics otherwise). Moving it wakes it (SyncRigid).
      b->forceActivationState(ACTIVE_TAG);
    }
  } else {
    world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Attached objects move with their body; static ones sleep so that a
    // sleeping body resting on them costs nothing.
    o->forceActivationState(body->kind == PhysicsBody::Kind::kAttached ? DISABLE_DEACTIVATION
                                                                       : ISLAND_SLEEPING);
  }
  body->inWorld = true;
  ++worldChanges;
  listsStale = true;
  readded.insert(body->ownerId);
}

void PhysicsImpl::RemoveFromWorld(PhysicsBody* body) {
  if (!body->inWorld) return;
  if (body->kind == PhysicsBody::Kind::kRigid) {
    world.removeRigidBody(body->rigid());
  } else {
    world.removeCollisionObject(body->object.get());
  }
  body->inWorld = false;
  ++worldChanges;
  listsStale = true;
}

void PhysicsImpl::RefilterAll() {
  refilterAll = false;
  for (auto& body : bodies) {
    if (!body->inWorld) continue;
    RemoveFromWorld(body.get());
    AddToWorld(body.get());
  }
}

// ---------------------------------------------------------------- building

void PhysicsImpl::ForgetRigidbody(Rigidbody* rb) {
  if (rb->dirtyQueued_) {
    std::erase(dirtyRigidbodies, rb);
    rb->dirtyQueued_ = false;
  }
  PhysicsBody* body = rb->body_;
  if (!body) return;
  if (body->built && body->builtDynamic) {
    rb->velocity_ = FromBt(body->rigid()->getLinearVelocity());
    rb->angularVelocity_ = FromBt(body->rigid()->getAngularVelocity());
  }
  // Its colliders leave with it and look for a new home at the next flush:
  // a Rigidbody higher up, the static world, or nowhere.
  for (Collider* c : body->children) {
    c->body_ = nullptr;
    QueueCollider(c);
  }
  body->children.clear();
  const std::vector<PhysicsBody*> attached = body->attached;
  for (PhysicsBody* a : attached) {
    Collider* c = a->collider;
    c->body_ = nullptr;
    DeleteBody(a);
    QueueCollider(c);
  }
  rb->body_ = nullptr;
  DeleteBody(body);
}

void PhysicsImpl::ForgetCollider(Collider* c) {
  if (c->dirtyQueued_) {
    std::erase(dirtyColliders, c);
    c->dirtyQueued_ = false;
  }
  Unbind(c);
}

void PhysicsImpl::Unbind(Collider* c) {
  PhysicsBody* body = c->body_;
  if (!body) return;
  c->body_ = nullptr;
  if (body->kind == PhysicsBody::Kind::kRigid) {
    // The compound still points at the collider's shape, which may go with
    // the collider: the body leaves the world with an empty shape until the
    // rebuild, which comes before anything can look at it.
    std::erase(body->children, c);
    RemoveFromWorld(body);
    body->compound = std::make_unique<btCompoundShape>();
    body->rigid()->setCollisionShape(body->compound.get());
    QueueRebuild(body);
  } else {
    DeleteBody(body);
  }
}

void PhysicsImpl::RefreshRigidbody(Rigidbody* rb) {
  if (!rb->isActiveAndEnabled()) {
    ForgetRigidbody(rb);
    return;
  }
  rb->world_ = owner;
  if (!rb->body_) {
    PhysicsBody* body = NewBody(PhysicsBody::Kind::kRigid);
    body->rigidbody = rb;
    rb->transform().Watch(kBodyChannel);
    body->ownerId = rb->instanceId();
    body->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, body->compound.get());
    info.m_linearDamping = info.m_angularDamping = 0;
    body->object = std::make_unique<btRigidBody>(info);
    body->object->setUserPointer(body);
    rb->body_ = body;
    QueueRebuild(body);
  }
  for (Collider* c : rb->gameObject().GetComponentsInChildren<Collider>())
    if (c->attachedRigidbody() == rb) QueueCollider(c);
}

void PhysicsImpl::BuildShape(Collider* c) {
  c->built_ = c->BuildShape(c->transform().lossyScale());
  if (c->built_.shape) c->built_.shape->setUserPointer(c);
}

void PhysicsImpl::Rebind(Collider* c) {
  Unbind(c);
  c->world_ = owner;
  if (!c->isActiveAndEnabled()) return;
  Rigidbody* rb = c->attachedRigidbody();
  if (rb && !rb->body_) return;  // its body is switched off, and so is it
  BuildShape(c);
  if (!c->built_.shape) return;
  const int baseFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                        (c->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  if (rb && !c->isTrigger_ && !c->built_.concave) {
    rb->body_->children.push_back(c);
    c->body_ = rb->body_;
    QueueRebuild(rb->body_);
    return;
  }
  if (rb && c->built_.concave && !rb->isKinematic_ && !c->warnedConcave_) {
    c->warnedConcave_ = true;
    Debug::LogWarning("mesh collider of " + c->name() +
                      " on a moving body collides but does not shape the body's motion");
  }
  const btTransform pose = ColliderPose(*c);
  PhysicsBody* body = NewBody(rb ? PhysicsBody::Kind::kAttached : PhysicsBody::Kind::kStatic);
  body->collider = c;
  body->trigger = c->isTrigger_;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c->built_.shape.get());
  object->setUserPointer(body);
  object->setFriction(c->friction());
  object->setWorldTransform(pose);
  object->setInterpolationWorldTransform(pose);
  if (rb) {
    body->rigidbody = rb;
    body->owner = rb->body_;
    body->ownerId = rb->instanceId();
    const Transform& rt = rb->transform();
    body->relative = MakeTransform(rt.position(), rt.rotation()).inverse() * pose;
    object->setCollisionFlags(baseFlags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->body_->attached.push_back(body);
  } else {
    body->ownerId = c->instanceId();
    body->shapeOffset = btTransform(ToBt(c->built_.rotation.normalized()), ToBt(c->built_.offset));
    body->staticTransform = &c->transform();
    c->transform().Watch(kStaticChannel);
    body->seenChange = body->staticTransform->changeCount();
    body->lastPosition = c->transform().position();
    body->lastRotation = c->transform().rotation();
    object->setCollisionFlags(baseFlags | btCollisionObject::CF_STATIC_OBJECT);
  }
  body->object = std::move(object);
  c->body_ = body;
  AddToWorld(body);
}

namespace {

struct ChildPlacement {
  btTransform local;  // in the body object's frame
  float volume;
  btCollisionShape* shape;
};

// Diagonal inertia about `com`: each child's own inertia turned into the
// body's axes plus its parallel-axis term, with the mass shared by volume.
Vector3 CompoundInertia(const std::vector<ChildPlacement>& children, const btVector3& com,
                        float mass) {
  float total = 0;
  for (const auto& c : children) total += c.volume;
  if (total <= 0) return Vector3{1, 1, 1} * (mass / 6);  // a unit cube's
  btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const auto& c : children) {
    const float m = mass * c.volume / total;
    btVector3 own;
    c.shape->calculateLocalInertia(m, own);
    const btMatrix3x3& r = c.local.getBasis();
    btMatrix3x3 rotated = r.scaled(own) * r.transpose();
    const btVector3 d = c.local.getOrigin() - com;
    const float dd = d.length2();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) rotated[i][j] += m * ((i == j ? dd : 0) - d[i] * d[j]);
    for (int i = 0; i < 3; ++i) sum[i] += rotated[i];
  }
  return {sum[0][0], sum[1][1], sum[2][2]};
}

}  // namespace

void PhysicsImpl::RebuildRigid(PhysicsBody* body) {
  Rigidbody* rb = body->rigidbody;
  btRigidBody* b = body->rigid();
  // The Bullet body keeps its velocity while out of the world; before its
  // first build, or after being kinematic, the Rigidbody's own value counts.
  const bool wasDynamic = body->built && body->builtDynamic;
  btVector3 v = wasDynamic ? b->getLinearVelocity() : ToBt(rb->velocity_);
  btVector3 w = wasDynamic ? b->getAngularVelocity() : ToBt(rb->angularVelocity_);
  // An interpolated body whose Transform holds the blended pose is rebuilt
  // where the physics has it (even when a collider change took it out of
  // the world); its colliders are placed relative to the Transform, which
  // they hang from.
  const bool keepPhysicsPose = body->built && body->showsBlend && body->transformUntouched();
  const btTransform physicsPose = keepPhysicsPose ? BodyObjectPose(*body) : btTransform();
  RemoveFromWorld(body);

  const Transform& t = rb->transform();
  const Vector3 objectPosition = t.position();
  const Quaternion objectRotation = t.rotation();
  const btTransform objectPose = MakeTransform(objectPosition, objectRotation);
  const btTransform toLocal = objectPose.inverse();
  std::vector<ChildPlacement> placements;
  placements.reserve(body->children.size());
  btVector3 weighted(0, 0, 0);
  float totalVolume = 0;
  for (Collider* c : body->children) {
    ChildPlacement p{toLocal * ColliderPose(*c), c->built_.volume, c->built_.shape.get()};
    weighted += p.local.getOrigin() * p.volume;
    totalVolume += p.volume;
    placements.push_back(p);
  }
  if (!rb->explicitCenterOfMass_)
    rb->centerOfMass_ = totalVolume > 0 ? FromBt(weighted / totalVolume) : Vector3::zero();
  const btVector3 com = ToBt(rb->centerOfMass_);
  body->builtCom = rb->centerOfMass_;

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(placements.size()));
  for (const auto& p : placements) {
    btTransform local = p.local;
    local.setOrigin(local.getOrigin() - com);
    compound->addChildShape(local, p.shape);
  }
  b->setCollisionShape(compound.get());
  body->compound = std::move(compound);

  rb->inertia_ = CompoundInertia(placements, com, rb->mass_);
  const bool dynamic = !rb->isKinematic_;
  int flags = b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (dynamic) {
    b->setMassProps(rb->mass_, ToBt(rb->inertia_));
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  } else {
    b->setMassProps(0, btVector3(0, 0, 0));
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    v = w = btVector3(0, 0, 0);
    rb->velocity_ = rb->angularVelocity_ = Vector3::zero();
  }
  b->setCollisionFlags(flags);
  b->setDamping(0, 0);
  b->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b->setAngularFactor(AngularFactor(*rb));
  b->setFlags(rb->useGravity_ ? b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Both poses: a kinematic body's velocity comes from their difference.
  const btTransform pose =
      (keepPhysicsPose ? physicsPose : objectPose) * btTransform(btQuaternion::getIdentity(), com);
  b->setCenterOfMassTransform(pose);
  b->setInterpolationWorldTransform(pose);
  b->updateInertiaTensor();
  ++worldChanges;
  body->lastPosition = objectPosition;
  body->lastRotation = objectRotation;
  body->seenChange = kUnseenChange;  // the next sync compares the poses
  body->built = true;
  body->builtDynamic = dynamic;
  AddToWorld(body);
  b->setLinearVelocity(v);
  b->setAngularVelocity(rb->freezeRotation_ ? btVector3(0, 0, 0) : w * AngularFactor(*rb));
  if (dynamic) {
    b->forceActivationState(ACTIVE_TAG);
    b->setDeactivationTime(0);
  }
  if (!keepPhysicsPose) {
    body->showsBlend = false;
    ResetInterpolation(body);
  }
}

void PhysicsImpl::Flush() {
  if (flushing) return;
  flushing = true;
  while (!dirtyRigidbodies.empty() || !dirtyColliders.empty()) {
    std::vector<Rigidbody*> rbs;
    rbs.swap(dirtyRigidbodies);
    for (Rigidbody* rb : rbs) rb->dirtyQueued_ = false;
    for (Rigidbody* rb : rbs) RefreshRigidbody(rb);
    std::vector<Collider*> colliders;
    colliders.swap(dirtyColliders);
    for (Collider* c : colliders) c->dirtyQueued_ = false;
    for (Collider* c : colliders) Rebind(c);
  }
  std::vector<PhysicsBody*> pending;
  pending.swap(rebuilds);
  for (PhysicsBody* body : pending) body->rebuildQueued = false;
  for (PhysicsBody* body : pending) RebuildRigid(body);
  if (refilterAll) RefilterAll();
  flushing = false;
}

// ---------------------------------------------------------------- stepping

void PhysicsImpl::RefreshLists() {
  listsStale = false;
  movers.clear();
  staticWatch.clear();
  for (auto& owned : bodies) {
    PhysicsBody* body = owned.get();
    if (body->kind != PhysicsBody::Kind::kStatic) {
      movers.push_back(body);
    } else if (body->inWorld) {
      staticWatch.push_back({body->staticTransform, body->seenChange});
    }
  }
}

const std::vector<PhysicsBody*>& PhysicsImpl::Movers() {
  if (listsStale) RefreshLists();
  return movers;
}

void PhysicsImpl::SyncStatic(PhysicsBody* body) {
  const Transform& t = *body->staticTransform;
  const uint64_t change = t.changeCount();
  if (change == body->seenChange) return;
  body->seenChange = change;
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  if (p == body->lastPosition && q == body->lastRotation) return;
  btCollisionObject* o = body->object.get();
  const btTransform pose = MakeTransform(p, q) * body->shapeOffset;
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);
  world.updateSingleAabb(o);
  body->lastPosition = p;
  body->lastRotation = q;
}

void PhysicsImpl::SyncRigid(PhysicsBody* body, bool applyMoves) {
  Rigidbody* rb = body->rigidbody;
  Transform& t = rb->transform();
  const bool movesAsked = applyMoves && (rb->hasMovePosition_ || rb->hasMoveRotation_);
  // Most bodies at a step (the props at rest) neither moved nor were moved:
  // their Transform's change count says so without reading the pose.
  if (!movesAsked && !body->showsBlend && t.changeCount() == body->seenChange) return;
  bool moved = false;
  // A step starts from the physics pose, not from a blend the Transform shows.
  if (applyMoves) RestorePhysicsPose(body);
  if (movesAsked) {
    if (rb->hasMovePosition_) t.setPosition(rb->movePosition_);
    if (rb->hasMoveRotation_) t.setRotation(rb->moveRotation_);
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    moved = true;
  }
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  if (p == body->lastPosition && q == body->lastRotation) {
    body->seenChange = t.changeCount();
    return;
  }
  btRigidBody* b = body->rigid();
  const btTransform pose =
      MakeTransform(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(body->builtCom));
  if (body->builtDynamic) {
    b->setCenterOfMassTransform(pose);  // a teleport keeps the velocity
    b->activate(true);
  } else {
    // MovePosition lets Bullet derive the kinematic velocity from the
    // step's motion, so the body pushes; a Transform change teleports.
    b->setWorldTransform(pose);
    if (!moved) b->setInterpolationWorldTransform(pose);
    b->activate(true);
  }
  world.updateSingleAabb(b);
  body->lastPosition = p;
  body->lastRotation = q;
  body->showsBlend = false;
  // A teleport shows at once: no blending from where the body was.
  if (!moved) ResetInterpolation(body);
  body->seenChange = t.changeCount();
}

void PhysicsImpl::SyncPoses(bool applyMoves) {
  // A step's sync also applies the moves asked for since, so it always runs.
  // Other transforms (a camera, a drawn wheel, a shadow) may move as they
  // like: only the ones the world mirrors count.
  const uint64_t staticMoves = Transform::watchedChangeCount(kStaticChannel);
  const uint64_t bodyMoves = Transform::watchedChangeCount(kBodyChannel);
  if (!applyMoves && syncedWorldChanges == worldChanges && syncedStaticMoves == staticMoves &&
      syncedBodyMoves == bodyMoves && syncedLayerChanges == GameObject::layerChangeCount())
    return;
  if (listsStale) RefreshLists();
  ++syncRuns;
  const bool layersChanged = syncedLayerChanges != GameObject::layerChangeCount();
  // The city's thousands of static colliders hardly ever move: their
  // channel says whether any of them may have, and then a look at their
  // change counts says whether any did. Only then, or after a layer change,
  // does the sync walk every object, in the world's own order.
  bool staticsMoved = false;
  if (syncedStaticMoves != staticMoves)
    for (const StaticWatch& w : staticWatch)
      if (w.transform->changeCount() != w.seen) {
        staticsMoved = true;
        break;
      }
  if (layersChanged || staticsMoved) {
    for (auto& owned : bodies) {
      PhysicsBody* body = owned.get();
      if (!body->inWorld) continue;
      if (layersChanged && CurrentLayerBits(*body) != body->layerBits) {
        // A new layer means new pairs: the broadphase decides them on entry.
        RemoveFromWorld(body);
        AddToWorld(body);
      }
      if (body->kind == PhysicsBody::Kind::kStatic) {
        SyncStatic(body);
      } else if (body->kind == PhysicsBody::Kind::kRigid) {
        SyncRigid(body, applyMoves);
      }  // attached objects follow their bodies below
    }
    listsStale = true;  // the watch holds the counts seen before
  } else if (applyMoves || syncedBodyMoves != bodyMoves || syncedWorldChanges != worldChanges) {
    for (PhysicsBody* body : movers)
      if (body->inWorld && body->kind == PhysicsBody::Kind::kRigid) SyncRigid(body, applyMoves);
  }
  for (PhysicsBody* body : Movers()) {
    if (body->kind != PhysicsBody::Kind::kAttached || !body->inWorld || !body->owner) continue;
    const btTransform pose = BodyObjectPose(*body->owner) * body->relative;
    body->object->setWorldTransform(pose);
    body->object->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(body->object.get());
  }
  // Every pose the sync depends on has been read, so any later change to
  // one of them moves the transforms' count.
  syncedWorldChanges = worldChanges;
  syncedStaticMoves = Transform::watchedChangeCount(kStaticChannel);
  syncedBodyMoves = Transform::watchedChangeCount(kBodyChannel);
  syncedLayerChanges = GameObject::layerChangeCount();
}

void PhysicsImpl::Step(float dt) {
  if (!(dt > 0)) return;
  if (stepping) {
    Debug::LogWarning("a physics step cannot run inside another");
    return;
  }
  stepping = true;
  Flush();
  // Interpolated bodies blend from where this step starts (a teleport in
  // SyncPoses starts them afresh from where it puts them).
  for (PhysicsBody* body : Movers()) {
    if (!body->interpolated()) continue;
    const btTransform pose = BodyObjectPose(*body);
    body->previousPosition = FromBt(pose.getOrigin());
    body->previousRotation = FromBt(pose.getRotation());
  }
  SyncPoses(true);
  for (PhysicsBody* body : Movers()) {
    if (body->kind != PhysicsBody::Kind::kRigid) continue;
    Rigidbody* rb = body->rigidbody;
    btRigidBody* b = body->rigid();
    if (body->inWorld && body->builtDynamic) {
      if (rb->force_.sqrMagnitude() > 0) b->applyCentralForce(ToBt(rb->force_));
      if (rb->torque_.sqrMagnitude() > 0) b->applyTorque(ToBt(rb->torque_));
      body->preStepVelocity = b->getLinearVelocity();
    }
    rb->force_ = rb->torque_ = Vector3::zero();
  }
  world.stepSimulation(dt, 0);
  ++worldChanges;
  AgeIgnoredPairs(dt);

  for (PhysicsBody* body : Movers()) {
    if (!body->dynamic() || !body->inWorld) continue;
    btRigidBody* b = body->rigid();
    if (!b->isActive()) continue;
    Rigidbody* rb = body->rigidbody;
    btVector3 v = b->getLinearVelocity() * std::max(0.0f, 1 - rb->drag_ * dt);
    btVector3 w = b->getAngularVelocity() * std::max(0.0f, 1 - rb->angularDrag_ * dt);
    const float spin = w.length();
    if (spin > rb->maxAngularVelocity_) w *= rb->maxAngularVelocity_ / spin;
    b->setLinearVelocity(v);
    b->setAngularVelocity(w);
    const btTransform pose = BodyObjectPose(*body);
    Transform& t = rb->transform();
    t.setPosition(FromBt(pose.getOrigin()));
    t.setRotation(FromBt(pose.getRotation()));
    body->lastPosition = t.position();
    body->lastRotation = t.rotation();
    body->showsBlend = false;
  }

  std::vector<uint64_t> ids;
  for (const auto& [id, fn] : stepListeners) ids.push_back(id);
  for (uint64_t id : ids) {
    auto it = std::find_if(stepListeners.begin(), stepListeners.end(),
                           [id](const auto& l) { return l.first == id; });
    if (it == stepListeners.end() || !it->second) continue;
    auto fn = it->second;
    CallGuarded("physics step listener", fn);
  }

  DispatchContacts();
  stepping = false;
  Flush();  // what the callbacks changed
}

// ---------------------------------------------------------------- interpolation

bool PhysicsBody::transformUntouched() const {
  const Transform& t = rigidbody->transform();
  return t.position() == lastPosition && t.rotation() == lastRotation;
}

void PhysicsImpl::ResetInterpolation(PhysicsBody* body) {
  if (body->kind != PhysicsBody::Kind::kRigid || !body->built) return;
  const btTransform pose = BodyObjectPose(*body);
  body->previousPosition = FromBt(pose.getOrigin());
  body->previousRotation = FromBt(pose.getRotation());
}

void PhysicsImpl::RestorePhysicsPose(PhysicsBody* body) {
  // Not `interpolated()`: a body on its way out of the world (its colliders
  // switched off before it) still has its pose.
  if (!body->showsBlend || body->kind != PhysicsBody::Kind::kRigid || !body->built ||
      !body->transformUntouched())
    return;
  body->showsBlend = false;
  const btTransform pose = BodyObjectPose(*body);
  Transform& t = body->rigidbody->transform();
  t.setPosition(FromBt(pose.getOrigin()));
  t.setRotation(FromBt(pose.getRotation()));
  body->lastPosition = t.position();
  body->lastRotation = t.rotation();
}

void PhysicsImpl::RestorePhysicsPoses() {
  for (PhysicsBody* body : Movers()) RestorePhysicsPose(body);
}

void PhysicsImpl::WriteInterpolatedPoses(float fraction) {
  for (PhysicsBody* body : Movers()) {
    // A Transform that game code has moved keeps that pose: the teleport
    // reaches the body at the next sync, which starts the blending afresh.
    if (!body->interpolated() || !body->transformUntouched()) continue;
    const btTransform pose = BodyObjectPose(*body);
    const Vector3 p =
        Vector3::LerpUnclamped(body->previousPosition, FromBt(pose.getOrigin()), fraction);
    const Quaternion q =
        Quaternion::Slerp(body->previousRotation, FromBt(pose.getRotation()), fraction);
    Transform& t = body->rigidbody->transform();
    t.setPosition(p);
    t.setRotation(q);
    body->lastPosition = t.position();
    body->lastRotation = t.rotation();
    body->showsBlend = true;
  }
}

}  // namespace vantrel
