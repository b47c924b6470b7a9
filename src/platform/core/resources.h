// Named resources: prefab factories ("car/Car1", "UI/MainPanel",
// "mission/M1-prefab") and shared assets (textures, sounds) by type.
// Content code registers them once at start; the table is process-wide.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/math/math.h"

namespace vantrel {

class GameObject;
class Transform;

class Resources {
 public:
  // Builds the prefab's object tree and returns its root (created in the
  // current scene, at the origin, unparented).
  using PrefabFactory = std::function<GameObject*()>;

  static void RegisterPrefab(const std::string& name, PrefabFactory factory);
  static bool HasPrefab(const std::string& name);
  static std::vector<std::string> PrefabNames();

  // Creates the prefab at a pose, under an optional parent. The components
  // of the whole tree wake (Awake, OnEnable) only once it is complete.
  // Returns nullptr, with a log line, when no prefab has that name.
  static GameObject* Instantiate(const std::string& name, Vector3 position = Vector3::zero(),
                                 Quaternion rotation = Quaternion::identity(),
                                 Transform* parent = nullptr);

  template <class T>
  static void RegisterAsset(const std::string& name, std::shared_ptr<T> asset) {
    Assets()[{std::type_index(typeid(T)), name}] = std::move(asset);
  }
  // nullptr when no asset of that type has that name.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    auto it = Assets().find({std::type_index(typeid(T)), name});
    if (it == Assets().end()) return nullptr;
    return std::any_cast<std::shared_ptr<T>>(it->second);
  }

 private:
  static std::map<std::pair<std::type_index, std::string>, std::any>& Assets();
};

}  // namespace vantrel
