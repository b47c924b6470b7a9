// FadeIn: the full-screen black fade of the resource "Fade", created when a
// mission is chosen from the mission list. It darkens to black in 1 / 1.6 s
// and, once black, goes as soon as the game has left the mission's
// preparation (the mission was launched or given up), so the drive is seen
// again.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class Image;

class FadeIn : public Component {
 public:
  static constexpr const char* kResourceName = "Fade";
  static constexpr float kRate = 1.6f;

  Ref<Image> img;
  float count = 0;

  void Update() override;
};

}  // namespace vantrel
