// FindBonus: the message of a collected pickup ("You found 10 000 Coins !",
// "(Bonus : n / 10)"), which removes itself kLifetime seconds after it
// starts.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class Text;

class FindBonus : public Component {
 public:
  static constexpr float kLifetime = 8.0f;

  Ref<Text> txtText;
  Ref<Text> txtText2;

  void Start() override;
};

}  // namespace vantrel
