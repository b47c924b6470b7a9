/*
 * Raises the image's opacity frame by frame to 1, and only from then on watches the game step to
 * remove its object.
 */
#include "missions/fade_in.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "state/config.h"

namespace vantrel {

void FadeIn::Update() {
  if (count < 1) {
    count = std::min(1.0f, count + Time::deltaTime() * kRate);
    if (Image* image = img.get()) image->color = Color(0, 0, 0, count);
    return;
  }
  if (Config::Step != Config::stepLoadingMission) Object::Destroy(&gameObject());
}

}  // namespace vantrel
