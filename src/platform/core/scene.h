// Scenes registered by name and built by content code.
//
// A scene is a function that creates its objects; the engine runs it inside
// a build scope, so every object of the scene is created (and awake) before
// any of them starts. Loading destroys every object not kept across loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

using SceneBuilder = std::function<void()>;

// The process-wide table of scenes; content code fills it once at start.
class SceneRegistry {
 public:
  static void Register(const std::string& name, SceneBuilder build);
  static const SceneBuilder* Find(const std::string& name);
  static std::vector<std::string> Names();
};

// A scene load in the background. Its activation can be held back: the
// load then stays at progress 0.9 until allowSceneActivation is set, and
// reaches 1 (isDone) only when the scene becomes active.
//
// A load never leaves a scene half active: it is cancelled (progress kept,
// never done) when its last holder lets go of it while activation is still
// held, and when another scene load comes first, whether that load is
// asked for in the same frame or activates while this one still waits.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool isCancelled() const { return cancelled_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  friend class Engine;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool cancelled_ = false;
  int framesLeft_ = 2;  // a short, visible load
};

class SceneManager {
 public:
  // Loads the scene at the end of this frame, as a game's scene change does.
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::string activeSceneName();
  static bool Exists(const std::string& name) { return SceneRegistry::Find(name) != nullptr; }
};

}  // namespace vantrel
