// An extra pull downwards on a prop's body, on top of the world's gravity,
// so that light scenery knocked into the air comes down quickly instead of
// floating like paper.
//
// Threading: main thread only; acts in FixedUpdate.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class AddGravity : public Component {
 public:
  // The extra acceleration, m/s² straight down.
  static constexpr float kExtraPull = 8;

  // Every physics step, unless the body is kinematic (or missing).
  void FixedUpdate() override;
};

}  // namespace vantrel
