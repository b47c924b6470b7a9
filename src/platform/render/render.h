// The rendering data of the engine layer: everything a back end draws and
// everything game code sets about how the world looks. Nothing here talks to
// a graphics API; the desktop back end reads these objects each frame, and
// the headless build runs them without drawing.
//
// The parts live in their own headers, all included here:
//   geometry.h   Bounds, Ray, Matrix4x4 (and the clip-space convention)
//   mesh.h       Mesh and the Meshes builders (and the winding convention)
//   material.h   Material, Cubemap
//   camera.h     Camera, RenderTexture
//   renderer.h   MeshFilter, Renderer, MeshRenderer, LODGroup, VisibleRenderers
//   particles.h  ParticleEmitter
// and below: lights, lens flares and the scene-wide render settings.
//
// Threading: main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/geometry.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"

namespace vantrel {

class Light : public Component {
 public:
  Light();
  ~Light() override;

  // A directional light shines along its transform's forward axis from
  // infinitely far away; a point light shines from its position up to range.
  enum class Type { Directional, Point };
  Type type = Type::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;  // metres, point lights only
  // Shadows are drawn for the sun (the first enabled directional light)
  // when it casts them; with no directional light at all, the back end's
  // default sun does.
  bool castShadows = false;

  Vector3 direction() const { return transform().forward(); }

  // Every live light in creation order, enabled or not.
  static const std::vector<Light*>& all();
};

// A glow drawn as an additive camera-facing square at the object's position
// (the police lights). It fades in and out at fadeSpeed per second as it
// comes into and out of sight, and is drawn only by cameras that carry an
// enabled FlareLayer.
class LensFlare : public Component {
 public:
  LensFlare();
  ~LensFlare() override;

  Color color = Color::white();
  float brightness = 1;
  float fadeSpeed = 3;

  static const std::vector<LensFlare*>& all();
};

// Put on a camera object to have that camera draw lens flares; switching it
// off hides them in that view (the interior camera).
class FlareLayer : public Component {};

// Scene-wide looks; a scene sets what it needs after loading.
class RenderSettings {
  // One list of defaults for the fields and Reset().
  struct Defaults {
    static constexpr Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr Color ambientLight{0.21f, 0.23f, 0.26f, 1};
    static constexpr Color skyTop{0.25f, 0.45f, 0.80f, 1};
    static constexpr Color skyHorizon{0.75f, 0.82f, 0.90f, 1};
    static constexpr Color skyGround{0.35f, 0.33f, 0.30f, 1};
  };

 public:
  // Linear fog from fogStartDistance to fogEndDistance (metres from the
  // camera); an end of 0 ends the fog at the camera's far plane.
  static inline bool fog = false;
  static inline Color fogColor = Defaults::fogColor;
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 0;
  static inline Color ambientLight = Defaults::ambientLight;
  // The gradient sky drawn when no sky box is set.
  static inline Color skyTop = Defaults::skyTop;
  static inline Color skyHorizon = Defaults::skyHorizon;
  static inline Color skyGround = Defaults::skyGround;
  static inline std::shared_ptr<Cubemap> skybox;

  // Where the fog is complete for `camera`.
  static float FogEnd(const Camera& camera);
  // Back to the defaults above, for a new session or test.
  static void Reset();
};

}  // namespace vantrel
