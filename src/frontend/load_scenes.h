// The loading steps between the home, the game and the garage. Each is the
// component of its loading scene: at the scene's first frame it restores
// normal time, clears every panel but the loading bar, and lets the bar
// load its target scene.
#pragma once

#include <functional>

#include "platform/core/object.h"

namespace vantrel {

class LoadingStep : public Component {
 public:
  void Start() override;
  // The scene the step leads to.
  virtual const char* target() const = 0;

 protected:
  // What the bar runs once it is full: the load of the target. It outlives
  // this component's scene, so it holds only plain values.
  virtual std::function<void()> Action() const;
};

// Before the game: "GameScene", with the level about to be played logged.
class LoadScene : public LoadingStep {
 public:
  const char* target() const override { return "GameScene"; }

 protected:
  std::function<void()> Action() const override;
};

class LoadGarageScene : public LoadingStep {
 public:
  const char* target() const override { return "GarageScene"; }
};

class LoadHomeScene : public LoadingStep {
 public:
  const char* target() const override { return "MainMenu"; }
};

}  // namespace vantrel
