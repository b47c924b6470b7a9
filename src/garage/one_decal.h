// OneDecal: one button of the paint view's decal list; a press chooses its
// decal on the menu of the scene object "PAINT".
#pragma once

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace vantrel {

class OneDecal : public Component {
 public:
  int ID = 0;  // index of the decal in the menu's list
  Ref<Image> imgDecal;

  void OnClickDecal();
};

}  // namespace vantrel
