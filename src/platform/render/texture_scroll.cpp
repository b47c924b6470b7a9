/*
 * Adds speed times frame time to a material's offset each update; a missing material or a zero,
 * negative or NaN step changes nothing.
 */
#include "platform/render/texture_scroll.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/render/material.h"

namespace vantrel {

void TextureScroll::Advance(float dt) {
  if (!material || !(dt > 0)) return;
  Vector2& o = material->mainTextureOffset;
  o.x = Mathf::Repeat(o.x + speed.x * dt, 1.0f);
  o.y = Mathf::Repeat(o.y + speed.y * dt, 1.0f);
}

void TextureScroll::Update() { Advance(Time::deltaTime()); }

}  // namespace vantrel
