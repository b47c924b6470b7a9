// SearchLight: the AI helicopter's searchlight. Each frame it finds the
// ground (or roof) below the helicopter, straight down or toward its
// target, and stretches its beam to it, with the lit spot lying there. The
// ground is looked for every few frames (a long cast through the city);
// the beam follows the helicopter every frame.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class SearchLight : public Component {
 public:
  // The beam, a cone of unit height hanging from this object, and the spot.
  Ref<Transform> beam;
  Ref<Transform> spot;
  float maxReach = 120;
  // What the beam follows, when set: it shines from the helicopter onto
  // it, wherever the helicopter lags; unset, straight down.
  Ref<Transform> target;
  // Layers the beam stops on (every layer but the helicopter's and the
  // player's car: it lights the car rather than stopping on it).
  int layerMask = ~((1 << 8) | (1 << 2));

  void LateUpdate() override;
  // Length of the beam in the last frame (maxReach when nothing was hit).
  float reach() const { return reach_; }

 private:
  static constexpr int kCastEvery = 3;
  float reach_ = 0;
  int framesToCast_ = 0;
};

}  // namespace vantrel
