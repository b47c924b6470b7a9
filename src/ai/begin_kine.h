// A prop that stands still, held kinematic (asleep, costing the solver
// nothing), until the player's car runs into it: then its body becomes
// dynamic, so the prop falls and tumbles, and stays so.
//
// The car releases it on contact with the prop's solid collider, or, when
// the prop carries a trigger shell a little larger than that collider, on
// entering the shell: the prop is then loose a step before the car touches
// it, and the car meets a cone rather than, for one step, a wall as heavy
// as the world.
//
// A released prop that leaves the world (through a gap, off the edge, into
// deep water) is switched off once it has fallen kFallLimit below where it
// stood, so that nothing keeps simulating it for ever.
//
// Threading: main thread only.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Collider;

class BeginKine : public Component {
 public:
  // The player's car's layer.
  static constexpr int kPlayerLayer = 8;
  // How far below its stand a released prop may fall, metres.
  static constexpr float kFallLimit = 50;

  bool released() const { return released_; }

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Release();

  bool released_ = false;
  float standY_ = 0;
};

}  // namespace vantrel
