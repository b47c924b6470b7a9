// Moves a material's main texture offset at a steady speed, on scaled time,
// so that a surface's picture drifts (water's ripples and sheen). The
// offset wraps at 1 so that it never loses precision in a long run.
//
// Threading: main thread only.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Material;

class TextureScroll : public Component {
 public:
  std::shared_ptr<Material> material;
  Vector2 speed;  // texture widths per second

  // Advances the offset by `dt` seconds; Update calls it with the frame time.
  void Advance(float dt);
  void Update() override;
};

}  // namespace vantrel
