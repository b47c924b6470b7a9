// A prop that stands still, held kinematic (asleep, costing the solver
// nothing), until the player's car runs into it: then its body becomes
// dynamic, so the prop falls and tumbles, and stays so.
//
// For the step of the contact the car meets a kinematic body, as heavy as
// the world: a prop for the player's car to drive through is tagged
// "RigidKine", which the car's own contact handling (CarPhysics) answers by
// keeping its speed and knocking the prop away.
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

class BeginKine : public Component {
 public:
  // The player's car's layer.
  static constexpr int kPlayerLayer = 8;
  // How far below its stand a released prop may fall, metres.
  static constexpr float kFallLimit = 50;

  bool released() const { return released_; }
  // Where the prop stood when the scene started.
  Vector3 stand() const { return stand_; }

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void Release();

  bool released_ = false;
  Vector3 stand_;
};

}  // namespace vantrel
