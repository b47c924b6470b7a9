// The GLSL sources of the world renderer: the lit mesh program (all the
// material modes, sun shadows, fog), the sky, the shadow caster and the
// full-screen edge smoothing used where the context offers no
// multisampling.
//
// Colours are written by artists as they look on screen. The lit modes
// take them to linear light, light them there, compress the result with a
// filmic tone curve and write screen colours again, so that the
// framebuffers stay plain 8-bit and the UI drawn over them is untouched. Fog is mixed
// after the tone curve, towards the same colour the sky shows at the
// horizon, so that distant buildings fade exactly into it.
#pragma once

#include <string>

namespace vantrel::shaders {

// Shader modes of the world program.
enum Mode : int {
  kLit = 0,
  kUnlit = 1,
  kTransparent = 2,
  kAdditive = 3,
  kCar = 4,
  kTerrain = 5,
  kParticle = 6,
  kFlare = 7,
};

// The world program is compiled per variant: the material mode, whether
// the sun's shadow map is read and whether the main texture is sampled are
// fixed in each. On the software renderer one program for all modes, chosen
// between by uniforms, shaded a frame about a third slower: it pays for
// the branches it does not take.
struct WorldVariant {
  Mode mode = kLit;
  bool shadowed = false;
  bool textured = false;
};
std::string WorldVertexSource(bool shadowed);
std::string WorldFragmentSource(const WorldVariant& variant);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kScreenVertex;
extern const char* const kEdgeSmoothFragment;

}  // namespace vantrel::shaders
