/*
 * Maps scene names to builder functions and passes load requests on to the current engine, which
 * does the loading. Names are checked against the table first, so an unknown one is logged and
 * leaves the engine untouched.
 */
#include "platform/core/scene.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vantrel {

namespace {
std::map<std::string, SceneBuilder>& Table() {
  static std::map<std::string, SceneBuilder> table;
  return table;
}

}  // namespace

void SceneRegistry::Register(const std::string& name, SceneBuilder build) {
  Table()[name] = std::move(build);
}

const SceneBuilder* SceneRegistry::Find(const std::string& name) {
  auto it = Table().find(name);
  // Points into the map, whose entries do not move when others are added; registering the same
  // name again replaces the builder behind this pointer.
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, build] : Table()) names.push_back(name);
  return names;
}

void SceneManager::LoadScene(const std::string& name) {
  Engine* e = Engine::current();
  if (!e) return;
  if (!SceneRegistry::Find(name)) {
    Debug::LogError("no scene named \"" + name + "\"");
    return;
  }
  e->RequestSceneLoad(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  Engine* e = Engine::current();
  if (!e || !SceneRegistry::Find(name)) {
    Debug::LogError("no scene named \"" + name + "\"");
    // The operation never reaches the engine, so it stays at progress 0, neither done nor
    // cancelled.
    return op;
  }
  e->StartAsyncLoad(op);
  return op;
}

std::string SceneManager::activeSceneName() {
  Engine* e = Engine::current();
  return e ? e->activeSceneName() : std::string();
}

}  // namespace vantrel
