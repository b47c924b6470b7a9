// The scene components of the promotional reward panels: each shows its
// panel at the scene's first frame. No scene of the game holds them yet;
// they are ready for a promotional scene of the operations service.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

// Shows the lucky bag (FDPanel).
class FDScene : public Component {
 public:
  void Start() override;
};

// Shows the lucky-bag rain (FDYPanel).
class FDYScene : public Component {
 public:
  void Start() override;
};

}  // namespace vantrel
