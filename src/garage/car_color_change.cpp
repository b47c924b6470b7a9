/*
 * Sets a stock texture as the main texture of a renderer's own material, on the body or on the
 * four tires in turn.
 */
#include "garage/car_color_change.h"

#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace vantrel {

void CarColorChange::Apply(const Ref<Transform>& target,
                           const std::shared_ptr<Texture2D>& texture) {
  Transform* t = target.get();
  // A part that resolves to null is skipped, so the remaining tires still change.
  if (!t) return;
  if (Renderer* renderer = t->gameObject().GetComponent<Renderer>())
    renderer->ownMaterial()->mainTexture = texture;
}

void CarColorChange::Body(const std::shared_ptr<Texture2D>& texture) { Apply(Car, texture); }

void CarColorChange::Tires(const std::shared_ptr<Texture2D>& texture) {
  for (const Ref<Transform>* tire : {&TireFL, &TireFR, &TireRL, &TireRR}) Apply(*tire, texture);
}

}  // namespace vantrel
