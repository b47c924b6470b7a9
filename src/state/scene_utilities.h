// Small components that scene content attaches to objects.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

// Keeps its object across scene loads.
class DontDestroy : public Component {
 public:
  void Awake() override;
};

// Removes its object `destroyTime` seconds (scaled) after the scene starts.
class DestroyObject : public Component {
 public:
  float destroyTime = 1.0f;
  void Start() override;
};

// Removes its object `timeDestroy` seconds (scaled) after it was created.
class DestroyTime : public Component {
 public:
  float timeDestroy = 3.0f;
  void Awake() override;
};

// Switches its object off after a delay; a new request replaces a pending
// one (short-lived texts that may be shown again before they expire).
class AutoDesactive : public Component {
 public:
  void SetAutoDesactivate(float seconds);
};

}  // namespace vantrel
