/*
 * Holds the GLSL text of the world, sky, shadow and full-screen passes, and assembles the world
 * program's sources. The two world bodies have no version line and depend on the macros MODE,
 * SHADOWED and HAS_TEX, so they compile only behind the text that Prelude writes. The sky, shadow
 * and screen sources are complete and go to the driver as they stand. Both stages of a world
 * program must be made with the same shadowed value, since the vertex stage fills vShadow only
 * when SHADOWED is 1 and the fragment stage then relies on it.
 */
#include "desktop/world_shaders.h"

#include <string>

namespace vantrel::shaders {

// From screen colours to linear light and back through the tone curve. The
// curve is a rational fit of a film response: a gentle toe, a long
// shoulder that brings bright sunlit walls and the sun's glints to near
// white without clipping them flat. The screen's response is taken as a
// square rather than sRGB's 2.2 power: the difference hardly shows, and a
// software rasteriser computes a square root far faster than a power.
#define VANTREL_GLSL_TONE                                                     \
  "vec3 ToLinear(vec3 c) { return c * c; }\n"                                 \
  "vec3 ToScreen(vec3 light) {\n"                                             \
  "  vec3 x = max(light, vec3(0.0));\n"                                       \
  "  vec3 film = (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);\n" \
  "  return sqrt(clamp(film, 0.0, 1.0));\n"                                   \
  "}\n"

// UVs are scaled by xy, then moved by zw: (0.5, 0.25) under (2, 2, 0.1, 0) gives (1.1, 0.5). The
// shadow position keeps only xyz with no divide by w, so uShadowMatrix must be affine, as for an
// orthographic light, and must already map into the 0 to 1 range that SunShadow tests. A zero
// normal gets no offset, because dividing by its length would give NaN. vShadow is written even
// without shadows, so the outputs match the fragment inputs in each variant.
const char* const kWorldVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUVTransform;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vShadow;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
  vUV = aUV * uUVTransform.xy + uUVTransform.zw;
  vColor = aColor;
  // The shadow map is looked up a little off the surface along its normal,
  // which keeps lit faces from shadowing themselves (acne) without the
  // large depth bias that would detach shadows from their casters.
  vShadow = vec3(0.0);
#if SHADOWED
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

// Modes 6 and 7 return before lighting and fog; modes 1 and 3 skip lighting. Splat weights are
// divided by their sum, so 0.6 and 0.2 count as 0.75 and 0.25, and a nearly empty splat falls back
// to layer 0. A point light of range 10 gives a quarter of its strength at distance 5, before the
// angle counts. Fog from 100 to 300 has f = 0.5 at 200 and mixes in 0.75. Additive surfaces skip
// fog, which would add its colour even where they are black, and carry their alpha in the colour.
// Positions outside the shadow map count as lit.
const char* const kWorldFragmentBody = VANTREL_GLSL_TONE R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vShadow;
out vec4 oColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform samplerCube uCube;
uniform float uSmooth;
uniform float uMetal;
uniform bool uSimple;
uniform vec3 uSunDir;
uniform vec3 uSunColor;   // linear
uniform vec3 uAmbient;    // linear
uniform vec3 uCamPos;
uniform bool uFog;
uniform vec3 uFogColor;   // as the sky shows it
uniform vec2 uFogRange;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];  // linear
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform sampler2D uSplat;
uniform float uLayerTiling;
uniform vec4 uTerrainRect;  // world x, z of the corner and the size
uniform bool uReceiveShadow;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // texel size, strength, fade start, fade end

// One filtered comparison, three quarters of a texel off towards one of the
// four corners, by the pixel's place in a 2 x 2 block: each lookup is itself
// a bilinear blend of four depth tests, and the block together sees a
// footprint of three texels, so the edge ramps instead of stepping. (Four
// lookups in every pixel cost the software renderer an eighth of a frame.)
float SunShadow() {
#if !SHADOWED
  return 1.0;
#else
  if (!uReceiveShadow) return 1.0;
  vec3 c = vShadow;
  if (c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float t = uShadowParams.x * 0.75;
  ivec2 pixel = ivec2(gl_FragCoord.xy) & 1;
  vec2 o = vec2(pixel.x == 0 ? -t : t, pixel.y == 0 ? -t : t);
  float lit = texture(uShadowMap, vec3(c.xy + o, c.z));
  float fade = smoothstep(uShadowParams.z, uShadowParams.w, length(vWorld - uCamPos));
  return mix(1.0, mix(1.0, lit, uShadowParams.y), 1.0 - fade);
#endif
}

void main() {
  vec4 base = uColor * vColor;
  if (MODE == 5) {
    vec2 t = vWorld.xz / uLayerTiling;
    vec4 w = texture(uSplat, (vWorld.xz - uTerrainRect.xy) / uTerrainRect.zw);
    float sum = w.r + w.g + w.b + w.a;
    if (sum < 0.001) { w = vec4(1.0, 0.0, 0.0, 0.0); sum = 1.0; }
    base = (texture(uLayer0, t) * w.r + texture(uLayer1, t) * w.g + texture(uLayer2, t) * w.b +
            texture(uLayer3, t) * w.a) / sum;
    base.a = 1.0;
  } else if (HAS_TEX) {
    base *= texture(uTex, vUV);
  }
  if (MODE == 6) {
    if (!HAS_TEX) base.a *= smoothstep(1.0, 0.15, length(vUV * 2.0 - 1.0));
    oColor = base;
    return;
  }
  if (MODE == 7) {
    float d = length(vUV * 2.0 - 1.0);
    float glow = exp(-d * d * 5.0) * (1.0 - smoothstep(0.8, 1.0, d));
    oColor = vec4(base.rgb * base.a * glow, 1.0);
    return;
  }
  vec3 color = base.rgb;
  if (MODE == 0 || MODE == 2 || MODE == 4 || MODE == 5) {
    vec3 albedo = ToLinear(base.rgb);
    vec3 n = normalize(vNormal);
    vec3 toSun = -uSunDir;
    float ndl = max(dot(n, toSun), 0.0);
    float shadow = ndl > 0.0 ? SunShadow() : 1.0;
    // The sky lights faces turned up more than those turned down.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * (ndl * shadow);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPos[i].xyz - vWorld;
      float dist = max(length(d), 0.001);
      float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, d / dist), 0.0) * fall * fall;
    }
    vec3 lit = albedo * light;
    if (MODE == 4) {
      vec3 v = normalize(vWorld - uCamPos);
      vec3 r = reflect(v, n);
      vec3 env = ToLinear(texture(uCube, r).rgb);
      float fresnel = pow(1.0 - max(dot(-v, n), 0.0), 3.0);
      float k = clamp((mix(0.15, 0.9, uMetal) + fresnel * 0.5) * uSmooth, 0.0, 1.0);
      // The reflection dims in the car's own shadow as the sky it mirrors
      // is still there: only the sun's share goes.
      lit = mix(lit, env * (uAmbient + uSunColor * (0.35 + 0.45 * shadow)), k);
      if (!uSimple) {
        vec3 h = normalize(toSun - v);
        lit += uSunColor * shadow * pow(max(dot(n, h), 0.0), 8.0 + 120.0 * uSmooth) * uSmooth;
      }
    }
    color = ToScreen(lit);
  }
  if (uFog && MODE != 3) {
    float dist = length(vWorld - uCamPos);
    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f * (2.0 - f));
  }
  if (MODE == 3) {
    oColor = vec4(color * base.a, 1.0);
  } else {
    oColor = vec4(color, MODE == 2 ? base.a : 1.0);
  }
}
)";

// Makes one triangle from gl_VertexID alone: vertices 0, 1 and 2 land on (-1, -1), (3, -1) and
// (-1, 3), which covers the whole screen without a diagonal seam. The draw must therefore issue
// three vertices starting at 0, and needs no vertex attributes. With z equal to w the depth is
// exactly 1, so against a buffer cleared to 1 a strict less-than test would discard the sky;
// less-or-equal lets it through. vNdc lets the fragment stage unproject each pixel into a view
// direction.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  // At the far plane: drawn behind everything else.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky keeps its colours as the scene gives them (they are screen
// colours already); the sun adds a disc with a soft rim and a wide glow in
// the sun's colour.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 oColor;
uniform mat4 uInvViewProj;
uniform bool uHasSky;
uniform samplerCube uSky;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform bool uFog;
uniform vec3 uFogColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 color;
  float e = dir.y;
  if (uHasSky) {
    color = texture(uSky, dir).rgb;
  } else {
    // Most of the change happens near the horizon, as in a real sky.
    color = e >= 0.0 ? mix(uHorizon, uTop, sqrt(e)) : mix(uHorizon, uGround, sqrt(-e));
  }
  float sun = max(dot(dir, -uSunDir), 0.0);
  float above = smoothstep(-0.02, 0.02, e);
  // About half a degree across, as the sun looks.
  float disc = smoothstep(0.99993, 0.99997, sun);
  // Three powers of one logarithm: a tight halo, a wider one, a haze.
  float l = log2(max(sun, 1e-6));
  float glow = exp2(600.0 * l) * 0.6 + exp2(32.0 * l) * 0.18 + exp2(6.0 * l) * 0.06;
  color += uSunColor * (disc * 1.5 + glow) * above;
  // With fog the horizon disappears into it, as the distant ground does.
  if (uFog) color = mix(color, uFogColor, 1.0 - smoothstep(0.0, 0.2, abs(e)));
  oColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// The position sits at attribute 0 as in the world program, so the same mesh layout feeds both.
// This matrix ends in clip space, -1 to 1, while the world's uShadowMatrix must end in 0 to 1: a
// clip x of -0.5 is looked up at 0.25. The two must describe the same light view, or shadows shift
// away from their casters. The normal offset belongs to the lookup and is not applied here.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// Depth is written by the fixed pipeline, so no colour output is needed. No texture or alpha is
// read either, so a triangle casts its full shape, even where its texture is transparent.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The same three-vertex triangle as the sky's, with UVs running from 0 to 2 so that the visible
// part spans 0 to 1. Its depth is the middle of the range, so a depth test against scene depth
// could reject it. The edge smoothing mixes vUV lookups with texel reads at gl_FragCoord; the two
// name the same pixel only if the viewport starts at the origin and has the picture's size.
const char* const kScreenVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUV = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing on the finished picture: where a pixel's brightness
// differs clearly from its neighbours, find which way the edge runs (from
// the 3x3 brightness gradient), walk along it a few steps each way to see
// how long the step is, and blend the pixel with its neighbour across the
// edge by how far it lies from the step's middle. Short or noisy contrasts
// (below the threshold) are left as they are.
const char* const kEdgeSmoothFragment = R"(#version 330 core
in vec2 vUV;
out vec4 oColor;
uniform sampler2D uPicture;
uniform vec2 uTexel;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(vec2 uv) { return Luma(texture(uPicture, uv).rgb); }
// The neighbours are read whole, by pixel: cheaper than filtered lookups
// on a software renderer, which runs this for every pixel of the frame.
ivec2 gPixel;
ivec2 gLast;
float LumaOf(int dx, int dy) {
  return Luma(texelFetch(uPicture, clamp(gPixel + ivec2(dx, dy), ivec2(0), gLast), 0).rgb);
}
void main() {
  gPixel = ivec2(gl_FragCoord.xy);
  gLast = textureSize(uPicture, 0) - 1;
  vec4 centre = texelFetch(uPicture, gPixel, 0);
  float m = Luma(centre.rgb);
  float n = LumaOf(0, 1);
  float s = LumaOf(0, -1);
  float e = LumaOf(1, 0);
  float w = LumaOf(-1, 0);
  float lo = min(m, min(min(n, s), min(e, w)));
  float hi = max(m, max(max(n, s), max(e, w)));
  float range = hi - lo;
  if (range < max(0.0625, hi * 0.2)) {
    oColor = centre;
    return;
  }
  float ne = LumaOf(1, 1);
  float nw = LumaOf(-1, 1);
  float se = LumaOf(1, -1);
  float sw = LumaOf(-1, -1);
  float changeAcrossRows = abs((nw + 2.0 * n + ne) - (sw + 2.0 * s + se));
  float changeAcrossColumns = abs((ne + 2.0 * e + se) - (nw + 2.0 * w + sw));
  bool runsAlongRows = changeAcrossRows >= changeAcrossColumns;
  vec2 across = runsAlongRows ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0);
  vec2 along = runsAlongRows ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
  float plus = runsAlongRows ? n : e;
  float minus = runsAlongRows ? s : w;
  // The side of the step with the larger difference is the other colour.
  if (abs(minus - m) > abs(plus - m)) {
    across = -across;
    plus = minus;
  }
  // Along the edge: the pair (this row and the one across) keeps its
  // average while the step continues.
  float pairAverage = 0.5 * (m + plus);
  float gradient = abs(plus - m) * 0.25;
  // One filtered lookup half a pixel across reads the pair's average; the
  // steps double, so three each way reach eight pixels along.
  vec2 mid = vUV + across * 0.5;
  float toEndA = 0.0, toEndB = 0.0;
  bool doneA = false, doneB = false;
  for (int i = 1; i <= 3; ++i) {
    float d = float(1 << i);
    if (!doneA) {
      doneA = abs(LumaAt(mid - along * d) - pairAverage) >= gradient;
      toEndA = d;
    }
    if (!doneB) {
      doneB = abs(LumaAt(mid + along * d) - pairAverage) >= gradient;
      toEndB = d;
    }
  }
  float span = toEndA + toEndB;
  float nearest = min(toEndA, toEndB);
  float stepBlend = 0.5 - nearest / max(span, 1.0);
  // Single pixels that stand out against all their neighbours blend too.
  float average = (2.0 * (n + s + e + w) + (ne + nw + se + sw)) / 12.0;
  float lone = clamp(abs(average - m) / range, 0.0, 1.0);
  lone = lone * lone * (3.0 - 2.0 * lone);
  float blend = max(max(stepBlend, 0.0), lone * lone * 0.75);
  oColor = texture(uPicture, vUV + across * blend);
}
)";

#undef VANTREL_GLSL_TONE

namespace {
std::string Prelude(int mode, bool shadowed, bool textured) {
  // GLSL accepts only blanks and comments ahead of the version line, so nothing may be added
  // before this.
  std::string s = "#version 330 core\n";
  // The fragment body compares MODE with bare numbers, so changing a value of the Mode enum means
  // changing the GLSL too. For kCar this writes MODE 4, and tests such as MODE == 4 become
  // constants the driver can fold away.
  s += "#define MODE " + std::to_string(mode) + "\n";
  // Defined in both cases because the bodies test it with #if, where GLSL does not allow an
  // undefined name.
  s += shadowed ? "#define SHADOWED 1\n" : "#define SHADOWED 0\n";
  // Written as true or false, not 1 or 0: the body uses it in an ordinary if, and GLSL does not
  // convert an integer to bool there. Both branches must therefore still compile.
  s += textured ? "#define HAS_TEX true\n" : "#define HAS_TEX false\n";
  return s;
}
}  // namespace

// The vertex body reads only SHADOWED, so the mode and texture flag passed on are mere fillers and
// one text serves all the modes.
std::string WorldVertexSource(bool shadowed) {
  return Prelude(kLit, shadowed, false) + kWorldVertexBody;
}

// Uses the variant as given: {kCar, true, false} yields MODE 4, SHADOWED 1 and HAS_TEX false.
// Dropping meaningless flags is left to the caller.
std::string WorldFragmentSource(const WorldVariant& variant) {
  return Prelude(variant.mode, variant.shadowed, variant.textured) + kWorldFragmentBody;
}

}  // namespace vantrel::shaders
