/*
 * Carries the tree of game objects: each owns its components, and transforms link the objects as
 * parents and children. A move marks a transform and all below it stale, and world position and
 * rotation are worked out again when next read. Changes of active state or parent meet in
 * RefreshActiveInHierarchy, which sets the flags and then has the engine activate or deactivate
 * components. Timers and routines go to the scheduler of the current engine, which each call looks
 * up and checks before use.
 */
#include "platform/core/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vantrel {

namespace {
// Ids start at 1 and count up for the whole process, so the id of a destroyed object is not given
// out again.
uint64_t NextObjectId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

// ---------------------------------------------------------------- Object

Object::Object() : id_(NextObjectId()), token_(std::make_shared<int>(0)) {}

void Object::Destroy(Object* obj, float delay) {
  Engine* e = Engine::current();
  if (!obj || !e) return;
  if (delay > 0) {
    // The object may be gone before the delay ends, and the callback holds only a raw pointer. The
    // weak token tells whether that pointer still leads to a living object, so it must be tested
    // before the pointer is used.
    std::weak_ptr<const void> token = obj->lifeToken();
    e->scheduler().Schedule(
        nullptr, token, "Destroy",
        [obj, token] {
          if (!token.expired() && Engine::current()) Engine::current()->MarkDestroyed(obj);
        },
        delay);
    return;
  }
  e->MarkDestroyed(obj);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // Only whole trees survive a load: keep the root of the given object.
  obj->transform().root().gameObject().persistent_ = true;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

// Attach sets gameObject_ after the component has been built, so these forwards are not for use in
// a component's constructor.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
  // Setting the same value again runs no callbacks, and a transform cannot be disabled.
  if (enabled_ == value || isTransform_) return;
  enabled_ = value;
  Engine* e = Engine::current();
  // On an inactive object only the flag changes; the component is handed to Activate when
  // RefreshActiveInHierarchy turns the object on.
  if (!e || !gameObject_->activeInHierarchy()) return;
  if (value) {
    e->Activate(this);
  } else {
    e->Deactivate(this);
  }
}

void Component::Invoke(const std::string& name, std::function<void()> fn, float delay) {
  if (Engine* e = Engine::current())
    e->scheduler().Schedule(this, lifeToken(), name, std::move(fn), delay);
}

void Component::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay,
                                float rate) {
  // A rate of zero or less becomes 0.0001, so a repeating call is always scheduled with a positive
  // interval.
  if (Engine* e = Engine::current())
    e->scheduler().Schedule(this, lifeToken(), name, std::move(fn), delay,
                            rate > 0 ? rate : 0.0001f);
}

void Component::CancelInvoke() {
  if (Engine* e = Engine::current()) e->scheduler().Cancel(this);
}

void Component::CancelInvoke(const std::string& name) {
  if (Engine* e = Engine::current()) e->scheduler().Cancel(this, name);
}

bool Component::IsInvoking(const std::string& name) const {
  Engine* e = Engine::current();
  return e && e->scheduler().IsScheduled(this, name);
}

bool Component::IsInvoking() const {
  Engine* e = Engine::current();
  return e && e->scheduler().IsScheduled(this);
}

uint64_t Component::StartCoroutine(Routine routine) {
  Engine* e = Engine::current();
  if (!e) return 0;
  // Turning an object off stops the routines of its components, so none may start while it is off.
  // A disabled component on an active object may still start one. An id of 0 means nothing was
  // started.
  if (destroyed_ || !gameObject_->activeInHierarchy()) {
    Debug::LogWarning("routine of " + name() + " not started: its object is inactive");
    return 0;
  }
  return e->scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(uint64_t id) {
  if (Engine* e = Engine::current()) e->scheduler().Stop(id);
}

void Component::StopAllCoroutines() {
  if (Engine* e = Engine::current()) e->scheduler().StopAll(this);
}

// ---------------------------------------------------------------- Transform

void Transform::markTransform() { isTransform_ = true; }

// Scales, rotates and then moves the point, and repeats this up through the parents. With scale 2,
// no rotation and position x = 1, a local x of 3 becomes 1 + 2 * 3 = 7. It uses the local values
// alone, so stale world values do not matter.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in the opposite order, outermost parent first: x = 7 gives (7 - 1) / 2 = 3
// in the example there.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 unrotated = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  // A scale of 0 flattens the axis and its value cannot be recovered; 0 is returned in place of an
  // infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::MarkStale() {
  stale_ = true;
  CountWatched();
  if (children_.empty()) return;  // most moves: a leaf needs no walk
  // Iterative: a scene root may hold thousands of objects. The list is kept
  // between calls, so that moving a car does not allocate.
  static thread_local std::vector<Transform*> pending;
  // The list is shared by all calls on a thread, so CountWatched must not lead back into this
  // function.
  pending.assign(children_.begin(), children_.end());
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    // Everything below a stale transform is already stale, so the walk can skip that branch. The
    // rule holds because Refresh brings the parents up to date before clearing a child's flag.
    if (t->stale_) continue;
    t->stale_ = true;
    t->CountWatched();
    for (Transform* child : t->children_) pending.push_back(child);
  }
}

void Transform::Refresh() const {
  // The parent goes first, since its stored worldRotation_ is read below and would otherwise be
  // out of date.
  if (parent_ && parent_->stale_) parent_->Refresh();
  worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
  stale_ = false;
  // Counts recomputes and not moves: three moves followed by one read add 1 here.
  ++changeCount_;
}

Vector3 Transform::position() const {
  if (stale_) Refresh();
  return worldPosition_;
}

void Transform::setPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed();
}

Quaternion Transform::rotation() const {
  if (stale_) Refresh();
  return worldRotation_;
}

void Transform::setRotation(Quaternion world) {
  // Chosen so that the parent's rotation times the local one gives back `world`.
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
  Changed();
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated child of an unevenly
// scaled parent it is only an approximation. A parent of (2, 2, 2) over (3, 1, 1) gives (6, 2, 2).
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  if (worldSpace) {
    // A turn about the world axes multiplies from the left, one about the object's own axes from
    // the right; swapping them changes the axes used.
    setRotation(r * rotation());
  } else {
    localRotation_ = localRotation_ * r;
    Changed();
  }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 dir = worldTarget - position();
  // A target within about 0.000001 units gives no usable direction, so the rotation stays as it
  // is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walks up from the new parent; meeting this transform, itself included, means a loop, and every
  // walk to the root would then never end.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      Debug::LogError("cannot parent " + name() + " under its own child");
      return;
    }
  }
  // Must be read before parent_ changes, because afterwards they would be worked out through the
  // new parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  Changed();
  // Otherwise the local values are kept, and the object moves to wherever they put it under the
  // new parent.
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    if (parent_) {
      // Divides the old world scale by the parent's: 6 under a parent of 2 becomes a local 3. An
      // axis the parent scales by 0 gets 0.
      Vector3 ps = parent_->lossyScale();
      auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                     safeDiv(worldScale.z, ps.z)};
    } else {
      localScale_ = worldScale;
    }
    Changed();
  }
  // A child of a persistent tree is kept with it.
  GameObject& go = gameObject();
  // An active object moved below an inactive parent turns off here, and one moved out may turn on,
  // with the callbacks that go with it.
  go.RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Takes one path part per level among the direct children: "body/wheel" finds "body", then "wheel"
// inside it. Inactive children match too. Only the first child with a matching name is followed,
// so a second "body" is not searched when the first has no "wheel".
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  while (current) {
    const size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (!child->gameObject().destroyed() && child->name() == part) {
        next = child;
        break;
      }
    if (!next || slash == std::string::npos) return const_cast<Transform*>(next);
    current = next;
    start = slash + 1;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // Clamped after the removal, so the index means the place in the finished list. In A, B, C,
  // moving A to 5 leaves two siblings, clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Engine* e = Engine::current();
  if (!e) {
    Debug::LogError("GameObject::Create(\"" + name + "\") without a running engine");
    return nullptr;
  }
  return e->NewObject(name, parent);
}

GameObject::~GameObject() = default;

// The flag counts only on the root, where DontDestroyOnLoad sets it, so a child's answer changes
// when it moves to another tree.
bool GameObject::persistent() const {
  return const_cast<GameObject*>(this)->transform().root().gameObject().persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner must be set before the component is registered, so that the engine can reach the
  // object through it.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  if (Engine* e = Engine::current()) e->RegisterComponent(raw);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  const Transform* parent = transform_->parent();
  // Below an inactive parent the object stays inactive whatever its own flag says, so no callbacks
  // run until the parent turns on.
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

// Recomputes activeInHierarchy below this object and runs the OnEnable /
// OnDisable (and first Awake) of every component whose state changed. Flags
// change for the whole subtree first, so callbacks see a consistent tree.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  std::vector<GameObject*> turnedOn, turnedOff;
  // A std::function, because the walk has to call itself by name. It visits the whole subtree but
  // collects only objects whose state changed.
  std::function<void(GameObject&, bool)> walk = [&](GameObject& g, bool above) {
    const bool now = above && g.activeSelf_;
    if (now != g.activeInHierarchy_) {
      g.activeInHierarchy_ = now;
      (now ? turnedOn : turnedOff).push_back(&g);
    }
    for (Transform* child : g.transform_->children_) walk(child->gameObject(), now);
  };
  walk(*this, parentActive);
  Engine* e = Engine::current();
  if (!e) return;
  for (GameObject* g : turnedOff)
    for (auto& c : g->components_) {
      if (c->isTransform_) continue;
      e->Deactivate(c.get());
      e->scheduler().StopAll(c.get());
    }
  // Components still waiting for their build keep waiting.
  auto pending = [&](Component* c) {
    for (auto& batch : e->buildBatches_)
      if (std::find(batch.begin(), batch.end(), c) != batch.end()) return true;
    return false;
  };
  for (GameObject* g : turnedOn) {
    // Activate runs callbacks that may add or destroy components, so the walk uses a copy of the
    // list and tests each life token just before use.
    std::vector<std::pair<Component*, std::weak_ptr<const void>>> list;
    for (auto& c : g->components_)
      if (!c->isTransform_) list.emplace_back(c.get(), c->lifeToken());
    for (auto& [c, token] : list)
      if (!token.expired() && !pending(c)) e->Activate(c);
  }
}

GameObject* GameObject::Find(const std::string& name) {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  const size_t slash = name.find('/');
  if (slash == std::string::npos)
    return e->FirstLiveObject(
        [&](GameObject& go) { return go.activeInHierarchy() && go.name() == name; });
  // The first part must name an active object without a parent, and the rest is looked up below
  // it: "Cars/Red/Wheel" searches for "Red/Wheel" under the root "Cars".
  const std::string rootName = name.substr(0, slash);
  const std::string below = name.substr(slash + 1);
  GameObject* found = nullptr;
  e->FirstLiveObject([&](GameObject& go) {
    if (!go.activeInHierarchy() || go.transform().parent() || go.name() != rootName) return false;
    Transform* t = go.transform().Find(below);
    if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    // False lets the search go on to another root of the same name when this one lacks the path.
    return found != nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> found;
  if (Engine* e = Engine::current())
    e->ForEachLiveObject([&](GameObject& go) {
      if (go.activeInHierarchy() && go.tag() == tag) found.push_back(&go);
    });
  return found;
}

// Applied right to left: the local matrix acts first, then each parent's in turn up to the root.
Matrix4x4 LocalToWorldMatrix(const Transform& t) {
  const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? LocalToWorldMatrix(*t.parent()) * local : local;
}

void StopOnDanglingRef(const char* mangledTypeName) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status);
  // Falls back to the raw type name when demangling fails. The demangled text comes from malloc,
  // so it is copied into the string before being freed; freeing null does nothing.
  const std::string type = status == 0 && readable ? readable : mangledTypeName;
  std::free(readable);
  // The log writes errors to standard error as well.
  Debug::LogError("Ref<" + type + "> used after its object was destroyed (or before it was set)");
  // The caller has no object to go on with, so the program ends here, after the message is out.
  std::abort();
}

}  // namespace vantrel
