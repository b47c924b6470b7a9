// HeliRotateY and HeliRotateX: rotor spinners of the AI helicopter, turning
// their object about its local vertical (main rotor) or sideways (tail
// rotor) axis at `speed` degrees per second.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class HeliRotateY : public Component {
 public:
  float speed = 400;
  void Update() override;
};

class HeliRotateX : public Component {
 public:
  float speed = 400;
  void Update() override;
};

}  // namespace vantrel
