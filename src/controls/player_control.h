// A walking character moved with the keyboard axes, for looking about a
// scene on foot: it follows the ground in front of it, and left shift runs
// for the frame it goes down.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class PlayerControl : public Component {
 public:
  float speed = 10;
  float walk = 1;
  float run = 1.5f;

  void Start() override;
  void Update() override;
};

}  // namespace vantrel
