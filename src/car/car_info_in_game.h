// The per-car record of the player's car: its identifier (which names its
// painted-texture file) and the body's renderer and material slot.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"

namespace vantrel {

class Renderer;
class Texture2D;

class CarInfoInGame : public Component {
 public:
  std::string ID;
  Ref<Renderer> BodyRenderer;
  int matIndex = 0;

  // A car ID becomes part of a file name only when it is 1 to 32 of
  // [A-Za-z0-9_-].
  static bool IsSafeId(const std::string& id);
  // The painting saved for the car `id` (`<ID>.jpg` in the data folder), or
  // null when there is none, the ID cannot name a file or the file does not
  // decode (logged; the car keeps its stock paint then).
  static std::shared_ptr<Texture2D> LoadPainting(const std::string& id);
};

}  // namespace vantrel
