// The sun's shadow map: one square depth picture seen from the sun, fitted
// around the part of the view nearest the camera (where the car is), and
// the filtered depth comparison the world program samples it with.
//
// The fit covers the sphere around the view's frustum from its near plane
// out to the shadow distance. The sphere depends only on the lens and the
// distance, so the map's texels keep their size as the camera turns, and
// its centre moves in whole texels, so that shadow edges stay still
// instead of crawling while the car drives. Towards the sun the box reaches
// far past the sphere, so that tall buildings outside it still shade the
// street inside.
//
// Threading: main thread only, with the window's GL context current (the
// fit itself is plain arithmetic).
#pragma once

#include <epoxy/gl.h>

#include "platform/math/geometry.h"

namespace vantrel {

struct ShadowFit {
  Matrix4x4 lightView;       // world to the sun's view (looking along its rays)
  Matrix4x4 viewProjection;  // world to the sun's clip space
  Matrix4x4 toTexture;       // world to map coordinates and depth, 0..1
  Vector3 centre;            // of the covered sphere
  float radius = 0;          // of the covered sphere, metres
  float depthRange = 0;      // metres along the sun covered by the map
  float texelSize = 0;       // metres per texel
  float distance = 0;        // how far from the camera shadows reach

  // Whether something inside `bounds` can throw a shadow into the covered
  // sphere (it lies within the box seen by the sun).
  bool Covers(const Bounds& bounds) const;
};

// Fits a map of `size` texels a side for a perspective view at `eye`
// looking along `forward` (vertical field of view `fovDegrees`, width over
// height `aspect`) over the depths `nearPlane` to `distance`, lit by a sun
// shining along `sunDirection`.
ShadowFit FitSunShadow(Vector3 eye, Vector3 forward, float fovDegrees, float aspect,
                       float nearPlane, float distance, Vector3 sunDirection, int size);

// How far towards the sun, past the covered sphere, casters are looked for.
constexpr float kShadowCasterReach = 150;

// The GL side: the depth texture and its framebuffer, made again when the
// size changes. A driver that refuses the size (over its largest texture,
// or an incomplete framebuffer) leaves the map off; the world is then drawn
// unshadowed rather than dark.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Readies a map of about `size` texels (clamped to what the driver
  // offers); false when there is none to draw into.
  bool Ensure(int size);
  // Binds the map's framebuffer, clears it and sets the viewport and the
  // depth offset for the casters.
  void BeginCasters();
  // Leaves the casters' state behind (the caller binds its own target).
  void EndCasters();
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  void Release();
  GLuint fbo_ = 0, texture_ = 0;
  int size_ = 0;
  int refusedSize_ = 0;  // the last size the driver refused, not tried again
};

}  // namespace vantrel
