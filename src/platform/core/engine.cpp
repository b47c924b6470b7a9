#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vantrel {

Engine* Engine::current_ = nullptr;

void CallGuarded(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " failed with an unknown exception");
  }
}

namespace {
template <class F>
void Guard(Component* c, const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(callback) + " of " + c->name() + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(callback) + " of " + c->name() + " failed");
  }
}
}  // namespace

Engine::Engine() {
  assert(current_ == nullptr && "only one Engine at a time");
  current_ = this;
}

Engine::~Engine() {
  DestroyAllObjects(false);
  scheduler_.Clear();
  // Services go after the objects that used them, newest first.
  serviceSlots_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  if (current_ == this) current_ = nullptr;
}

Engine* Engine::current() { return current_; }

void Engine::RunHooks(Hook hook, const char* what) {
  // By index: a hook may create a service that registers hooks of its own;
  // those run from the next time on.
  auto& list = hooks_[static_cast<int>(hook)];
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    auto fn = list[i];
    CallGuarded(what, fn);
  }
}

void Engine::AddHook(Hook hook, std::function<void()> fn) {
  hooks_[static_cast<int>(hook)].push_back(std::move(fn));
}

uint64_t Engine::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
  sceneLoadedListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Engine::RemoveSceneLoadedListener(uint64_t id) {
  for (auto& [lid, fn] : sceneLoadedListeners_)
    if (lid == id) fn = nullptr;
}

// ---------------------------------------------------------------- building

Engine::BuildScope::BuildScope() {
  if (Engine* e = Engine::current()) e->buildBatches_.emplace_back();
}

Engine::BuildScope::~BuildScope() {
  Engine* e = Engine::current();
  if (!e || e->buildBatches_.empty()) return;
  std::vector<Component*> batch = std::move(e->buildBatches_.back());
  e->buildBatches_.pop_back();
  // A component may be destroyed by an earlier one's Awake; its token tells.
  std::vector<std::weak_ptr<const void>> tokens;
  tokens.reserve(batch.size());
  for (Component* c : batch) tokens.push_back(c->lifeToken());
  for (size_t i = 0; i < batch.size(); ++i) {
    if (tokens[i].expired()) continue;
    e->Activate(batch[i]);
  }
}

GameObject* Engine::NewObject(const std::string& name, Transform* parent) {
  ++membership_;
  auto go = std::unique_ptr<GameObject>(new GameObject());
  GameObject* raw = go.get();
  raw->name_ = name;
  objects_.push_back(std::move(go));
  auto transform = std::make_unique<Transform>();
  raw->transform_ = transform.get();
  transform->gameObject_ = raw;
  transform->awoken_ = true;
  transform->started_ = true;
  raw->components_.push_back(std::move(transform));
  if (parent) {
    raw->transform_->SetParent(parent, false);
  }
  return raw;
}

void Engine::RegisterComponent(Component* c) {
  ++membership_;
  const auto known = emptyCallbacks_.find(&typeid(*c));
  const uint8_t empty = known == emptyCallbacks_.end() ? 0 : known->second;
  for (int i = 0; i < kCallbackCount; ++i) {
    if (empty & (1u << i)) continue;
    c->dispatchSlot_[i] = static_cast<int32_t>(dispatchLists_[i].size());
    dispatchLists_[i].push_back(c);
  }
  if (!buildBatches_.empty()) {
    buildBatches_.back().push_back(c);
  } else {
    Activate(c);
  }
}

// Awake on first activation, then OnEnable when enabled.
void Engine::Activate(Component* c) {
  if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Guard(c, "Awake", [&] { c->Awake(); });
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    startQueue_.push_back(c);
  }
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    Guard(c, "OnEnable", [&] { c->OnEnable(); });
  }
}

void Engine::Deactivate(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
  }
}

// ---------------------------------------------------------------- frame

void Engine::RunPendingStarts() {
  if (startQueue_.empty()) return;
  // The queue also holds the components of switched-off objects, which wait
  // for as long as those stay off (hidden scenery): while none of them can
  // start, this runs several times a frame for nothing.
  const bool anyReady = std::any_of(startQueue_.begin(), startQueue_.end(), [](Component* c) {
    return c->destroyed_ || c->started_ || c->isActiveAndEnabled();
  });
  if (!anyReady) return;
  std::vector<Component*> queue;
  queue.swap(startQueue_);
  std::vector<std::weak_ptr<const void>> tokens;
  tokens.reserve(queue.size());
  for (Component* c : queue) tokens.push_back(c->lifeToken());
  for (size_t i = 0; i < queue.size(); ++i) {
    if (tokens[i].expired()) continue;
    Component* c = queue[i];
    if (c->destroyed_ || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      startQueue_.push_back(c);  // starts when it is switched on
      continue;
    }
    c->started_ = true;
    Guard(c, "Start", [&] { c->Start(); });
  }
}

void Engine::Dispatch(Callback which, void (Component::*callback)()) {
  std::vector<Component*>& list = dispatchLists_[which];
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_)
      continue;
    c->reachedEmptyCallback_ = false;
    try {
      (c->*callback)();
    } catch (const std::exception& e) {
      Debug::LogError("callback of " + c->name() + " failed: " + e.what());
    } catch (...) {
      Debug::LogError("callback of " + c->name() + " failed");
    }
    // The callback may have replaced the scene, and this component with it.
    if (list.size() <= i || list[i] != c || !c->reachedEmptyCallback_) continue;
    // Its class leaves this callback empty: no component of it needs it,
    // including those listed before (switched off so far, or not started).
    c->reachedEmptyCallback_ = false;
    const std::type_info& type = typeid(*c);
    emptyCallbacks_[&type] |= static_cast<uint8_t>(1u << which);
    for (Component*& other : list)
      if (other && typeid(*other) == type) {
        other->dispatchSlot_[which] = -1;
        other = nullptr;
      }
    compactBehaviours_ = true;
  }
}

void Engine::Unlist(Component* c) {
  for (int i = 0; i < kCallbackCount; ++i) {
    const int32_t slot = c->dispatchSlot_[i];
    if (slot < 0) continue;
    dispatchLists_[i][static_cast<size_t>(slot)] = nullptr;
    c->dispatchSlot_[i] = -1;
    compactBehaviours_ = true;
  }
}

void Engine::RunFixedSteps() {
  time_.fixedAccumulator += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // A tolerance keeps 1/60 s frames from losing a step to rounding.
  while (step > 0 && time_.fixedAccumulator + 1e-9 >= step) {
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    RunPendingStarts();
    Dispatch(kFixedUpdate, &Component::FixedUpdate);
    RunHooks(Hook::FixedStep, "physics step");
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
  }
}

void Engine::RunFrame(float unscaledDelta) {
  if (!(unscaledDelta >= 0)) unscaledDelta = 0;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = unscaledDelta;
  time_.unscaledTime += unscaledDelta;
  const float simulated = std::min(unscaledDelta, time_.maximumDeltaTime);
  time_.deltaTime = simulated * time_.timeScale;
  time_.time += time_.deltaTime;

  RunPendingStarts();
  RunHooks(Hook::BeforeFixedSteps, "physics interpolation");
  RunFixedSteps();
  RunHooks(Hook::AfterFixedSteps, "physics interpolation");
  RunPendingStarts();
  RunHooks(Hook::BeforeUpdate, "input events");
  Dispatch(kUpdate, &Component::Update);
  RunHooks(Hook::AfterUpdate, "animation");
  scheduler_.Tick(time_.time, time_.unscaledTime, time_.frameCount);
  Dispatch(kLateUpdate, &Component::LateUpdate);
  RunHooks(Hook::BeforeGui, "GUI pass");
  Dispatch(kOnGUI, &Component::OnGUI);
  RunHooks(Hook::AfterGui, "GUI pass");
  EndOfFrame();
}

void Engine::EndOfFrame() {
  RunHooks(Hook::EndOfFrame, "end of frame");
  // Destruction may queue more destruction (OnDestroy destroying others).
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    std::vector<std::weak_ptr<const void>> tokens;
    for (Object* o : batch) tokens.push_back(o->lifeToken());
    for (size_t i = 0; i < batch.size(); ++i) {
      if (tokens[i].expired()) continue;  // went with its parent
      if (auto* go = dynamic_cast<GameObject*>(batch[i])) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(batch[i])) {
        RemoveComponentNow(c);
      }
    }
  }
  if (compactBehaviours_) CompactDispatchLists();
  // A scene asked for directly this frame supersedes every background load
  // still waiting; so does a held load nobody holds any more (its owner is
  // gone and nobody could ever let it activate).
  for (auto& op : asyncLoads_) {
    if (hasPendingScene_ || (op.use_count() == 1 && !op->allowSceneActivation)) {
      op->cancelled_ = true;
      continue;
    }
    if (op->framesLeft_ > 0) {
      --op->framesLeft_;
      op->progress_ = op->framesLeft_ > 0 ? 0.5f : 0.9f;
    }
    if (op->framesLeft_ == 0 && op->allowSceneActivation && !op->done_) {
      op->progress_ = 1.0f;
      op->done_ = true;
      RequestSceneLoad(op->scene_);
    }
  }
  std::erase_if(asyncLoads_, [](const auto& op) { return op->done_ || op->cancelled_; });
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    // An unknown name is logged by the load itself and the scene stays.
    (void)LoadSceneNow(pendingScene_);
  }
  input_.EndFrame();
}

// ---------------------------------------------------------------- destruction

void Engine::CompactDispatchLists() {
  for (int i = 0; i < kCallbackCount; ++i) {
    std::vector<Component*>& list = dispatchLists_[i];
    std::erase(list, nullptr);
    for (size_t slot = 0; slot < list.size(); ++slot)
      list[slot]->dispatchSlot_[i] = static_cast<int32_t>(slot);
  }
  compactBehaviours_ = false;
}

void Engine::MarkDestroyed(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->destroyed_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
      g.destroyed_ = true;
      for (Transform* child : g.transform_->children_) mark(child->gameObject());
    };
    mark(*go);
    pendingDestroy_.push_back(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (c->isTransform_) {
      Debug::LogError("a Transform cannot be destroyed; destroy its GameObject instead");
      return;
    }
    if (c->destroyed_) return;
    c->destroyed_ = true;
    pendingDestroy_.push_back(c);
  }
}

void Engine::RemoveComponentNow(Component* c) {
  ++membership_;
  GameObject* go = c->gameObject_;
  Deactivate(c);
  if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  scheduler_.Forget(c);
  Unlist(c);
  std::erase(startQueue_, c);
  auto& list = go->components_;
  auto owned = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (owned != list.end()) list.erase(owned);
  ++membership_;  // again: OnDestroy may have searched while it was still there
}

void Engine::DestroyNow(GameObject* go) {
  ++membership_;
  // Collect the subtree, parent first.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject&)> collect = [&](GameObject& g) {
    g.destroyed_ = true;
    subtree.push_back(&g);
    for (Transform* child : g.transform_->children_) collect(child->gameObject());
  };
  collect(*go);
  std::vector<Component*> all;
  for (GameObject* g : subtree)
    for (auto& c : g->components_)
      if (!c->isTransform_) all.push_back(c.get());
  for (Component* c : all) c->destroyed_ = true;
  for (Component* c : all) Deactivate(c);
  for (Component* c : all)
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  for (Component* c : all) {
    scheduler_.Forget(c);
    Unlist(c);
  }
  std::erase_if(startQueue_,
                [&](Component* c) { return std::find(all.begin(), all.end(), c) != all.end(); });
  if (Transform* parent = go->transform_->parent_) std::erase(parent->children_, go->transform_);
  go->transform_->parent_ = nullptr;
  go->transform_->Changed();
  // Free children before parents is not needed: each object owns only its
  // components, the engine owns the objects.
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& owned) {
    return std::find(subtree.begin(), subtree.end(), owned.get()) != subtree.end();
  });
  ++membership_;  // again: OnDestroy may have searched while they were still there
}

void Engine::DestroyAllObjects(bool keepPersistent) {
  std::vector<GameObject*> roots;
  for (auto& go : objects_)
    if (!go->transform_->parent_ && !(keepPersistent && go->persistent_)) roots.push_back(go.get());
  for (GameObject* root : roots) DestroyNow(root);
  CompactDispatchLists();
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadSceneNow(const std::string& name) {
  const SceneBuilder* builder = SceneRegistry::Find(name);
  if (!builder) {
    Debug::LogError("no scene named \"" + name + "\"");
    return false;
  }
  // Whatever a scene left for destruction goes now, with the scene.
  pendingDestroy_.clear();
  DestroyAllObjects(true);
  // A background load started for the scene that goes now would otherwise
  // activate over the new one later.
  for (auto& op : asyncLoads_) op->cancelled_ = true;
  asyncLoads_.clear();
  activeScene_ = name;
  {
    BuildScope scope;
    CallGuarded("scene build", [&] { (*builder)(); });
  }
  const size_t count = sceneLoadedListeners_.size();
  for (size_t i = 0; i < count; ++i) {
    auto listener = sceneLoadedListeners_[i].second;
    if (listener) CallGuarded("scene loaded", [&] { listener(name); });
  }
  std::erase_if(sceneLoadedListeners_, [](const auto& l) { return !l.second; });
  return true;
}

void Engine::StartAsyncLoad(std::shared_ptr<AsyncOperation> op) {
  asyncLoads_.push_back(std::move(op));
}

void Engine::RequestSceneLoad(const std::string& name) {
  pendingScene_ = name;
  hasPendingScene_ = true;
}

// ---------------------------------------------------------------- application

void Engine::SetApplicationPaused(bool paused) {
  ForEachLiveComponent([&](Component& c) {
    Guard(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  });
  // Going to the background is the last moment a phone guarantees us.
  if (paused) RunPersistenceHook();
}

void Engine::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  ForEachLiveComponent(
      [&](Component& c) { Guard(&c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
  RunPersistenceHook();
}

namespace {
std::function<void()>& PersistenceHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void Engine::SetPersistenceHook(std::function<void()> hook) { PersistenceHook() = std::move(hook); }

void Engine::RunPersistenceHook() {
  if (const auto& hook = PersistenceHook()) CallGuarded("persistence hook", hook);
}

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& visit) const {
  // Snapshot: a visitor may create or destroy objects.
  std::vector<std::pair<Component*, std::weak_ptr<const void>>> all;
  for (const auto& go : objects_) {
    if (go->destroyed_) continue;
    for (const auto& c : go->components_)
      if (!c->destroyed_) all.emplace_back(c.get(), c->lifeToken());
  }
  for (auto& [c, token] : all)
    if (!token.expired() && !c->destroyed_) visit(*c);
}

void Engine::CollectOfType(const std::type_info& type, ComponentCast cast, bool includeInactive,
                           std::vector<void*>& out) {
  TypeList& list = typeLists_[&type];
  if (list.membership != membership_) {
    // Whether a class is (derived from) the type is a fact of the classes:
    // each is tried once, so that a list rebuilt after a component came or
    // went costs no failed cast (a walk up the class tree comparing names)
    // per component.
    static std::unordered_map<const std::type_info*,
                              std::unordered_map<const std::type_info*, bool>>
        castable;
    auto& matches = castable[&type];
    list.items.clear();
    for (const auto& go : objects_)
      for (const auto& c : go->components_) {
        Component* component = c.get();
        const auto [known, fresh] = matches.try_emplace(&typeid(*component), false);
        if (fresh) known->second = cast(component) != nullptr;
        if (known->second) list.items.emplace_back(component, cast(component));
      }
    list.membership = membership_;
  }
  for (const auto& [c, p] : list.items) {
    if (c->destroyed_ || c->gameObject_->destroyed_) continue;
    if (!includeInactive && !c->gameObject_->activeInHierarchy_) continue;
    out.push_back(p);
  }
}

GameObject* Engine::FirstLiveObject(const std::function<bool(GameObject&)>& match) const {
  for (const auto& go : objects_)
    if (!go->destroyed_ && match(*go)) return go.get();
  return nullptr;
}

void Engine::ForEachLiveObject(const std::function<void(GameObject&)>& visit) const {
  std::vector<std::pair<GameObject*, std::weak_ptr<const void>>> all;
  for (const auto& go : objects_)
    if (!go->destroyed_) all.emplace_back(go.get(), go->lifeToken());
  for (auto& [go, token] : all)
    if (!token.expired() && !go->destroyed_) visit(*go);
}

void ForEachLiveComponent(const std::function<void(Component&)>& visit) {
  if (Engine* e = Engine::current()) e->ForEachLiveComponent(visit);
}

void CollectComponentsOfType(const std::type_info& type, ComponentCast cast, bool includeInactive,
                             std::vector<void*>& out) {
  if (Engine* e = Engine::current()) e->CollectOfType(type, cast, includeInactive, out);
}

}  // namespace vantrel
