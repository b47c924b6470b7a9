/*
 * Keeps lists of the live lights and lens flares, which add themselves on construction and leave
 * on destruction, and resolves and resets the scene-wide render settings.
 */
#include "platform/render/render.h"

#include <algorithm>

namespace vantrel {

namespace {
std::vector<Light*>& Lights() {
  // Built on first use, so construction during static initialisation works too.
  static std::vector<Light*> lights;
  return lights;
}
std::vector<LensFlare*>& Flares() {
  static std::vector<LensFlare*> flares;
  return flares;
}
}  // namespace

Light::Light() { Lights().push_back(this); }
Light::~Light() { std::erase(Lights(), this); }
const std::vector<Light*>& Light::all() { return Lights(); }

LensFlare::LensFlare() { Flares().push_back(this); }
LensFlare::~LensFlare() { std::erase(Flares(), this); }
const std::vector<LensFlare*>& LensFlare::all() { return Flares(); }

float RenderSettings::FogEnd(const Camera& camera) {
  return fogEndDistance > 0 ? fogEndDistance : camera.farClipPlane;
}

// These settings are static and outlive a scene, so a field added to the class needs a line here
// too.
void RenderSettings::Reset() {
  fog = false;
  fogColor = Defaults::fogColor;
  fogStartDistance = 0;
  fogEndDistance = 0;
  ambientLight = Defaults::ambientLight;
  skyTop = Defaults::skyTop;
  skyHorizon = Defaults::skyHorizon;
  skyGround = Defaults::skyGround;
  skybox.reset();
}

}  // namespace vantrel
