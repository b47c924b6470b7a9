// An extra pull downwards on a prop's body, on top of the world's gravity,
// so that light scenery knocked into the air comes down quickly instead of
// floating like paper.
//
// Threading: main thread only; acts in FixedUpdate.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class Rigidbody;

class AddGravity : public Component {
 public:
  // The extra acceleration, m/s² straight down.
  static constexpr float kExtraPull = 8;

  // Every physics step, unless the body is kinematic (or missing).
  void FixedUpdate() override;

  // The body is looked up once at start; a body made later (AddRigidbody
  // makes one on contact) is handed over here. A city holds a few hundred
  // props, so a component search per prop and step would cost more than
  // the rest of their physics.
  void Start() override;
  void UseBody(Rigidbody* body);

 private:
  Ref<Rigidbody> body_;
};

}  // namespace vantrel
