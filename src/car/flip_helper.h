// FlipHelper: puts the player's car back on its wheels once it has lain on
// its roof or its side for longer than MaxFlippedTime while driving: two
// metres up, level, facing the way it faced.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class FlipHelper : public Component {
 public:
  float MaxFlippedTime = 1.5f;  // seconds
  float m_LastTimeUp = 0;
  Ref<Transform> thisTransform;

  void Awake() override;
  void Update() override;
};

}  // namespace vantrel
