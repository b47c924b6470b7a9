#include "car/light_bar_lens.h"

#include "platform/render/render.h"

namespace vantrel {

Color LightBarLens::Shade(Color color, float brightness, float maxBright, bool lit) {
  const float k = lit && maxBright > 0 ? Mathf::Clamp01(brightness / maxBright) : 0.0f;
  // Off, the lens keeps a dark tint of its colour; lit it goes past it
  // towards white, as a bright lamp behind coloured glass does.
  const Color dim = color * 0.3f;
  const Color full = Color::Lerp(color, Color::white(), 0.35f);
  Color c = Color::Lerp(dim, full, k);
  c.a = 1;
  return c;
}

void LightBarLens::LateUpdate() {
  Renderer* renderer = GetComponent<Renderer>();
  if (!renderer) return;
  const LensFlare* f = flare.get();
  renderer->ownMaterial()->color =
      Shade(color, f ? f->brightness : 0, maxBright, f && f->isActiveAndEnabled());
}

}  // namespace vantrel
