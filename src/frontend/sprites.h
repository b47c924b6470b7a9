// Pictures drawn by code: rounded panels, circles, icons. Each is made once
// and shared.
#pragma once

#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace vantrel {

// Known names: "panel" (rounded rectangle), "circle", "coin", "bolt"
// (stamina), "lock", "star", "check", "gift", "car", "wheel", "box",
// "gradient". Any other name gives a plain white square.
std::shared_ptr<Sprite> GeneratedSprite(const std::string& name);

}  // namespace vantrel
