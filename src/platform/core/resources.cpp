/*
 * Holds the process-wide tables of prefab factories and typed assets, and builds prefabs by
 * running the factory found under a name, then placing the root it returns.
 */
#include "platform/core/resources.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace vantrel {

namespace {
std::map<std::string, Resources::PrefabFactory>& Prefabs() {
  static std::map<std::string, Resources::PrefabFactory> prefabs;
  return prefabs;
}
}  // namespace

std::map<std::pair<std::type_index, std::string>, std::any>& Resources::Assets() {
  static std::map<std::pair<std::type_index, std::string>, std::any> assets;
  return assets;
}

void Resources::RegisterPrefab(const std::string& name, PrefabFactory factory) {
  Prefabs()[name] = std::move(factory);
}

bool Resources::HasPrefab(const std::string& name) { return Prefabs().count(name) > 0; }

std::vector<std::string> Resources::PrefabNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Prefabs()) names.push_back(name);
  return names;
}

GameObject* Resources::Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                                   Transform* parent) {
  auto it = Prefabs().find(name);
  if (it == Prefabs().end()) {
    Debug::LogError("no resource named \"" + name + "\"");
    return nullptr;
  }
  if (!Engine::current()) return nullptr;
  GameObject* root = nullptr;
  {
    // The parent and pose are set before this scope closes, so that components waking at its end
    // already see them.
    Engine::BuildScope scope;
    CallGuarded("prefab build", [&] { root = it->second(); });
    if (root) {
      // Parenting comes before the pose because the local pose is kept here: a root set to x = 2
      // first would land at 7 under an unrotated, unscaled parent at x = 5.
      if (parent) root->transform().SetParent(parent, false);
      root->transform().setPosition(position);
      root->transform().setRotation(rotation);
    }
  }
  return root;
}

}  // namespace vantrel
