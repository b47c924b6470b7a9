// Scene objects: GameObject, Component, Transform and Ref<T>.
//
// The engine owns every GameObject; a GameObject owns its components. Game
// code never deletes either: Destroy() marks them and the engine removes them
// at the end of the frame. Everything else refers to objects through Ref<T>,
// a weak reference that reads as null once its object is gone, so no one
// holds a raw pointer to something it does not own across frames.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/math.h"

namespace vantrel {

class GameObject;
class Transform;
class Component;
class Collider;
struct Collision;
class Routine;
class Engine;

// Common base of GameObject and Component: a name, an id, and the token
// that Ref<T> watches.
class Object {
 public:
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t instanceId() const { return id_; }
  const std::weak_ptr<const void> lifeToken() const { return token_; }
  virtual const std::string& name() const = 0;

  // Marks `obj` (a GameObject or a Component) for removal at the end of the
  // frame, or after `delay` seconds of scaled time.
  static void Destroy(Object* obj, float delay = 0.0f);
  static void DontDestroyOnLoad(GameObject* obj);

 protected:
  Object();

 private:
  uint64_t id_;
  std::shared_ptr<const void> token_;
};

// Stops the game with a message that names the type (mangled, as typeid
// gives it; demangled for the message) of a Ref reached through after its
// object is gone.
[[noreturn]] void StopOnDanglingRef(const char* mangledTypeName);

// A weak reference to an Object that reads as null once the object has been
// destroyed. T may be incomplete where a Ref<T> is only declared.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : ptr_(obj) {
    if (obj) {
      base_ = static_cast<const Object*>(obj);
      token_ = base_->lifeToken();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  // The referenced object seen as its base, usable where T is incomplete.
  const Object* object() const { return token_.expired() ? nullptr : base_; }
  // Reaching through a Ref whose object is gone (or that was never set) is a
  // fault of the caller: it stops the game with the type named, rather than
  // reading through a null pointer. Code that may meet a gone object checks
  // get() or the Ref itself first.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  void reset() {
    ptr_ = nullptr;
    base_ = nullptr;
    token_.reset();
  }

 private:
  T* Checked() const {
    T* object = get();
    if (!object) StopOnDanglingRef(typeid(T).name());
    return object;
  }

  T* ptr_ = nullptr;
  const Object* base_ = nullptr;
  std::weak_ptr<const void> token_;
};

// Base of every behaviour attached to a GameObject. The engine calls the
// lifecycle callbacks in this order: Awake and OnEnable when the object is
// created (or first activated), Start before its first Update, then every
// frame FixedUpdate (per 0.02 s fixed step, with contact and trigger
// callbacks), Update, scheduled calls and routines, LateUpdate and OnGUI.
// OnDisable and OnDestroy run when it is switched off or removed.
//
// Exceptions never cross a callback: the engine logs one that escapes and
// goes on with the next component.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Runs `fn` after `delay` seconds of scaled time, under `name` so that
  // CancelInvoke(name) can withdraw it. Dropped if this component is destroyed.
  void Invoke(const std::string& name, std::function<void()> fn, float delay);
  void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  // Starts a routine now: it runs up to its first wait. Routines stop when
  // this component is destroyed or its object is switched off. Returns an id
  // for StopCoroutine, or 0 when the routine could not start.
  uint64_t StartCoroutine(Routine routine);
  void StopCoroutine(uint64_t id);
  void StopAllCoroutines();

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine stops calling these four on a class that leaves them as they
  // are here (empty): the first call tells it so.
  virtual void FixedUpdate() { reachedEmptyCallback_ = true; }
  virtual void Update() { reachedEmptyCallback_ = true; }
  virtual void LateUpdate() { reachedEmptyCallback_ = true; }
  virtual void OnGUI() { reachedEmptyCallback_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics callbacks, dispatched after each fixed step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Transform;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  bool isTransform_ = false;
  bool reachedEmptyCallback_ = false;
  // Where this component sits in the engine's list for each dispatched
  // callback, -1 when not listed.
  int32_t dispatchSlot_[4] = {-1, -1, -1, -1};
};

// Position, rotation and scale relative to a parent, and the object tree.
class Transform final : public Component {
 public:
  Transform() { markTransform(); }

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q;
    Changed();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }

  // A number that is different every time it is read after this transform's
  // world pose may have changed: after its own position, rotation, scale or
  // parent changed, or any of its parents' did. Code that mirrors the pose
  // elsewhere (the physics, draw lists) keeps the number it last read and
  // re-reads the pose only when it differs. Reading it costs nothing while
  // nothing changed.
  uint64_t changeCount() const {
    if (stale_) Refresh();
    return changeCount_;
  }
  // The same for many transforms at once, those marked on one of a few
  // channels: it moves whenever a marked transform whose world pose was read
  // since its last change changes again. A mirror marks the transforms it
  // reads (the physics: its static colliders on one channel, its bodies on
  // another) and, while a channel's count stays the same, knows that none
  // of those moved, whatever else did. A mark stays
  // for the transform's life: one left on costs at most a needless re-read.
  static constexpr int kWatchChannels = 2;
  void Watch(int channel) { watched_ |= static_cast<uint8_t>(1u << channel); }
  static uint64_t watchedChangeCount(int channel) { return watchedChanges_[channel]; }

  Vector3 position() const;
  void setPosition(Vector3 world);
  Quaternion rotation() const;
  void setRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
  }

  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  Transform* parent() const { return parent_; }
  // Keeps the world pose when `worldPositionStays`, else keeps the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  const std::vector<Transform*>& children() const { return children_; }

 private:
  friend class GameObject;
  friend class Engine;
  void markTransform();
  // The local pose or the parent changed: the world pose cached here and
  // below is stale. A stale transform's children are all stale, so the walk
  // down stops at the first one already marked.
  void Changed() {
    if (!stale_) MarkStale();
  }
  void MarkStale();
  void CountWatched() {
    if (!watched_) return;
    for (int c = 0; c < kWatchChannels; ++c)
      if (watched_ & (1u << c)) ++watchedChanges_[c];
  }
  // Recomputes the cached world pose (the parents' first) and counts the change.
  void Refresh() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // World pose cache, valid while not stale: exactly the values the parent
  // chain gives, computed the same way, so cached and fresh reads agree bit
  // for bit.
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable bool stale_ = true;
  uint8_t watched_ = 0;  // bit per watch channel
  inline static uint64_t watchedChanges_[kWatchChannels] = {};
  mutable uint64_t changeCount_ = 0;
};

// A transform's object-to-world matrix, parents included (non-uniform scale
// under rotated parents is kept exactly, as TransformPoint does).
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

class GameObject final : public Object {
 public:
  // Creates an active object in the current scene, optionally under a
  // parent. Its Transform is its first component.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++layerChanges_;
  }
  // Counts layer changes of every object, so that code that keeps layers
  // elsewhere (the physics' collision filter) re-reads them only after one.
  static uint64_t layerChangeCount() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool destroyed() const { return destroyed_; }
  bool persistent() const;  // kept across scene loads

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  // Adds a component. Its Awake and OnEnable run now when the object is
  // active, or when the enclosing build (scene load, prefab instantiation)
  // finishes, so that the builder can fill its fields first.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active, live object of that name (a path "a/b" searches below
  // a root named "a").
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Object;
  friend class Component;
  friend class Transform;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* child : transform_->children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  inline static uint64_t layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

// Every live component of type T in the loaded scenes, in creation order.
// Only components of active objects are returned unless `includeInactive`.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

// Implementation detail of FindObjectsOfType: visits every live component.
void ForEachLiveComponent(const std::function<void(Component&)>& visit);

// Implementation detail of FindObjectsOfType: the live components of one
// type, each as the pointer `cast` made of it, in creation order. The engine
// keeps the list of each type asked for until a component comes or goes, so
// that a search every frame costs no type test of every component.
using ComponentCast = void* (*)(Component*);
void CollectComponentsOfType(const std::type_info& type, ComponentCast cast, bool includeInactive,
                             std::vector<void*>& out);
template <class T>
void* CastComponent(Component* c) {
  return const_cast<void*>(static_cast<const void*>(dynamic_cast<T*>(c)));
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<void*> raw;
  CollectComponentsOfType(typeid(T), &CastComponent<T>, includeInactive, raw);
  std::vector<T*> found;
  found.reserve(raw.size());
  for (void* p : raw) found.push_back(static_cast<T*>(p));
  return found;
}

}  // namespace vantrel
