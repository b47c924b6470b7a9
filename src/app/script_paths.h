// The paths that `get` and `expect` read (scene, time, config.FIELD,
// pref.KEY, brawn.FIELD, object.NAME, log, sounds, ...). Each root word has
// a reader; subsystems add theirs as they arrive.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace vantrel {

struct PathValue {
  nlohmann::json value;
  std::string error;  // non-empty when the path cannot be read
  static PathValue Ok(nlohmann::json v) { return {std::move(v), {}}; }
  static PathValue Fail(std::string e) { return {nullptr, std::move(e)}; }
};

// Reads the part after "root." (empty for a bare root such as "scene").
using PathReader = std::function<PathValue(const std::string& rest)>;

void RegisterPathRoot(const std::string& root, PathReader reader);
PathValue ReadPath(const std::string& path);

// Registers the readers of the engine and the game state.
void RegisterCorePaths();

}  // namespace vantrel
