// CameraCulling: gives the main camera fixed cull distances for the scenery
// layers (13 small, 14 medium, 15 large) at scene start, for scenes that
// carry no quality manager.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class CameraCulling : public Component {
 public:
  static constexpr float kSmall = 100, kMedium = 200, kLarge = 400;
  void Start() override;
};

}  // namespace vantrel
