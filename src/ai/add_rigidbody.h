// A prop with no physics body of its own until the player's car drives into
// its trigger volume: then it gets one (so it is knocked away and tumbles)
// and is removed 5 s later, once it has done its show. Until then it costs
// the physics nothing but a static shape.
//
// The object carries a solid collider and a trigger one (a little larger,
// so that the car reaches it first). Only colliders on the player's layer
// count; the object gets one body, however often it is touched.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Collider;

class AddRigidbody : public Component {
 public:
  // The player's car's layer.
  static constexpr int kPlayerLayer = 8;
  // How long the knocked prop stays before it is removed, seconds.
  static constexpr float kLifetime = 5;

  float Masse = 100;  // mass of the body it gets, kg

  // Where the prop stood when the scene started.
  Vector3 stand() const { return stand_; }

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Vector3 stand_;
};

}  // namespace vantrel
