// The engine: owns the scene objects and runs the frame loop.
//
// One Engine exists at a time (the game's, or a test's); the static facades
// (Time, SceneManager, GameObject::Find, Input, ...) reach it through
// Engine::current(). Frame order:
//   1. Start for components that have not started yet;
//   2. fixed steps of 0.02 s scaled time: FixedUpdate, then the physics hooks
//      (which dispatch contact and trigger callbacks), bracketed by the
//      BeforeFixedSteps and AfterFixedSteps hooks (the physics puts the
//      interpolated bodies on their physics pose before the steps and on
//      the pose blended between the last two steps after them);
//   3. Update;
//   4. scheduled calls (Invoke) and routines;
//   5. LateUpdate;
//   6. GUI passes (OnGUI between the GUI hooks);
//   7. end of frame: destruction, a requested scene load, input reset.
// Awake and OnEnable run at instantiation (after the enclosing build).
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/schedule.h"
#include "platform/core/time.h"

namespace vantrel {

class AsyncOperation;

class Engine {
 public:
  Engine();
  ~Engine();  // destroys every object, running OnDisable and OnDestroy
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();

  // Runs one frame of `unscaledDelta` seconds.
  void RunFrame(float unscaledDelta);

  // Replaces the loaded scene now (between frames): destroys every object
  // not kept across loads and builds the named scene. False, with a log
  // line, when no scene has that name.
  [[nodiscard]] bool LoadSceneNow(const std::string& name);
  // Loads the scene at the end of the current frame, as a game would.
  void RequestSceneLoad(const std::string& name);
  // Advances a background load once per frame; it activates (loads at the
  // end of a frame) once its activation is allowed.
  void StartAsyncLoad(std::shared_ptr<AsyncOperation> op);
  const std::string& activeSceneName() const { return activeScene_; }
  // Called after every scene load, before the new scene's first frame.
  // Returns an id for RemoveSceneLoadedListener.
  uint64_t AddSceneLoadedListener(std::function<void(const std::string&)> listener);
  void RemoveSceneLoadedListener(uint64_t id);

  // The application goes to the background (true) or returns (false).
  void SetApplicationPaused(bool paused);
  // Sends OnApplicationQuit and runs the persistence hook. Idempotent.
  void Quit();
  // What the process keeps on disk, committed when the application goes to
  // the background and at quit (the preference store registers its commit
  // when it is first used). One hook for the whole process.
  static void SetPersistenceHook(std::function<void()> hook);
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  enum class Hook {
    FixedStep,
    BeforeUpdate,
    AfterUpdate,
    BeforeGui,
    AfterGui,
    EndOfFrame,
    BeforeFixedSteps,  // every frame, before its fixed steps (even when none runs)
    AfterFixedSteps,   // every frame, after its fixed steps, before Update
  };
  static constexpr int kHookCount = 8;
  // Registers a callback of the engine's own services (physics step, GUI
  // pass bracketing, renderer). Runs in registration order.
  void AddHook(Hook hook, std::function<void()> fn);

  // A per-engine service of the engine layer (tweens, UI events, physics),
  // created on first use as T(Engine&) and destroyed with the engine, after
  // every object. A service registers the hooks it needs when created.
  template <class T>
  T& service() {
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot])
      return *static_cast<T*>(serviceSlots_[slot]);
    auto created = std::make_shared<T>(*this);
    T& ref = *created;
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = created.get();
    serviceOrder_.push_back(std::move(created));
    return ref;
  }
  template <class T>
  T* findService() {
    const size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
  }

  TimeState& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  InputState& input() { return input_; }

  // Live components in creation order (destroyed ones are skipped).
  void ForEachLiveComponent(const std::function<void(Component&)>& visit) const;
  // Live objects in creation order.
  void ForEachLiveObject(const std::function<void(GameObject&)>& visit) const;
  // The first live object for which `match` holds, in creation order; null
  // if none. `match` must not create or destroy objects.
  GameObject* FirstLiveObject(const std::function<bool(GameObject&)>& match) const;
  // See CollectComponentsOfType (object.h).
  void CollectOfType(const std::type_info& type, ComponentCast cast, bool includeInactive,
                     std::vector<void*>& out);
  size_t objectCount() const { return objects_.size(); }

  // Holds back Awake/OnEnable of the components added while it is open and
  // runs them, in creation order, when it closes, so that a builder can fill
  // fields first. Scopes nest: each flushes its own components, so an object
  // instantiated inside an Awake is ready when Instantiate returns.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

 private:
  friend class GameObject;
  friend class Component;
  friend class Object;
  friend class Transform;

  GameObject* NewObject(const std::string& name, Transform* parent);
  void RegisterComponent(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void MarkDestroyed(Object* obj);
  void DestroyNow(GameObject* go);
  void RemoveComponentNow(Component* c);
  void EndOfFrame();
  void RunPendingStarts();
  void RunHooks(Hook hook, const char* what);
  static void RunPersistenceHook();
  void RunFixedSteps();
  // The callbacks dispatched every frame or step, by their list.
  enum Callback { kFixedUpdate, kUpdate, kLateUpdate, kOnGUI, kCallbackCount };
  void Dispatch(Callback which, void (Component::*callback)());
  void Unlist(Component* c);
  void CompactDispatchLists();
  void SetActiveRecursive(GameObject& go);
  void DestroyAllObjects(bool keepPersistent);

  static Engine* current_;

  TimeState time_;
  Scheduler scheduler_;
  InputState input_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // For each dispatched callback, the components that may do something in
  // it, in creation order (null = removed). A class whose callback turns out
  // to be the empty default leaves that list and is not listed again.
  std::vector<Component*> dispatchLists_[kCallbackCount];
  std::unordered_map<const std::type_info*, uint8_t> emptyCallbacks_;  // bit per Callback
  // Components of each type searched for, as of `membership`; the count
  // moves whenever a component or object comes or goes.
  struct TypeList {
    uint64_t membership = ~uint64_t{0};
    std::vector<std::pair<Component*, void*>> items;
  };
  std::unordered_map<const std::type_info*, TypeList> typeLists_;
  uint64_t membership_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<std::vector<Component*>> buildBatches_;
  std::vector<Object*> pendingDestroy_;
  std::string activeScene_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  std::vector<std::pair<uint64_t, std::function<void(const std::string&)>>> sceneLoadedListeners_;
  uint64_t nextListenerId_ = 1;
  std::vector<std::function<void()>> hooks_[kHookCount];
  // Each service type gets a slot number on first use, so that finding a
  // service (the physics on every ray) is an index, not a hash of its name.
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = nextServiceSlot_++;
    return slot;
  }
  inline static size_t nextServiceSlot_ = 0;
  std::vector<void*> serviceSlots_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  bool quitDone_ = false;
  bool quitRequested_ = false;
  bool compactBehaviours_ = false;
};

// Calls `fn` and logs, instead of propagating, any exception it throws:
// one faulty component must not stop the game.
void CallGuarded(const char* what, const std::function<void()>& fn);

}  // namespace vantrel
