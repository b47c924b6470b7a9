// The retained-mode UI toolkit (being written; more declarations follow).
#pragma once

#include "platform/object.h"

namespace vantrel {

// Group opacity and interaction switch for an object and its children.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace vantrel
