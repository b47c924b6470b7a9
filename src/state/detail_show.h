// DetailShow: removes its listed detail objects at creation and offers the
// two fixed lighting modes (per-vertex for low quality, forward otherwise),
// both without per-pixel lights.
#pragma once

#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class DetailShow : public Component {
 public:
  std::vector<Ref<GameObject>> objects;

  void Awake() override;
  void setLowQuality();
  void setHighQuality();
};

}  // namespace vantrel
