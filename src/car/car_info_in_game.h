// The per-car record of the player's car: its identifier (which names its
// painted-texture file) and the body's renderer and material slot.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace vantrel {

class Renderer;

class CarInfoInGame : public Component {
 public:
  std::string ID;
  Ref<Renderer> BodyRenderer;
  int matIndex = 0;

  // A car ID becomes part of a file name only when it is 1 to 32 of
  // [A-Za-z0-9_-].
  static bool IsSafeId(const std::string& id);
};

}  // namespace vantrel
