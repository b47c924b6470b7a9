// The OpenGL renderer of the world: every enabled camera in depth order,
// each clearing its rect to the sky or its colour, then opaque meshes and
// terrains, transparent and additive meshes back to front, particles and
// lens flares as camera-facing squares. Lighting is one directional sun
// (the first enabled directional Light, else a default one) plus up to four
// point lights, over the scene's ambient colour, computed in linear light
// and brought to the screen through a tone curve (world_shaders.h); linear
// fog ends at the camera's far plane unless the scene sets an end. Car
// paint reflects its "_Cube" cube map, or a reflection generated from the
// sky colours.
//
// The screen's cameras draw the sun's shadows (shadow_map.h: the map sized
// by Camera::shadowMapSize, fitted to the view out to
// Camera::shadowDistance) and are smoothed on their way into the frame
// (scene_target.h); Features switch both off.
//
// Cameras with a render texture draw into an off-screen buffer and leave
// their picture in RenderTexture::readback after each render; Camera::Render
// reaches this renderer through Camera::SetImmediateRenderer.
//
// When a scene has no enabled camera drawing to the screen, a default view
// looks at the object tagged "Player" from behind and above (or at the
// origin), so a scene under construction still shows what it holds.
//
// Threading: main thread only, with the window's GL context current.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl_resources.h"
#include "desktop/scene_target.h"
#include "desktop/shadow_map.h"
#include "desktop/world_programs.h"
#include "platform/render/render.h"

namespace vantrel {

class Terrain;
class TerrainData;

// What one view of the world needs, whether it comes from a camera or is
// the default view.
struct RenderView {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  Vector3 right, up, forward;
  float nearPlane = 0.3f;
  float farPlane = 1000;
  const Camera* camera = nullptr;  // null for the default view
  bool drawFlares = true;
  bool clearSky = true;
  Color background;
  int x = 0, y = 0, width = 1, height = 1;  // viewport in target pixels
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders; false with `error` set when the driver refuses.
  bool Init(std::string& error);

  // Draws every camera (render textures first, then the screen's cameras)
  // into the framebuffer `screenFbo` of width x height pixels.
  void RenderFrame(GLuint screenFbo, int width, int height);
  // Draws one camera now, into its render texture or into the screen
  // framebuffer last given to RenderFrame.
  void RenderCamera(const Camera& camera);

  // Extra world passes drawn after the particles in every view, for
  // objects whose pictures need more than this renderer knows (the LED
  // signs' text, which the front end writes with the UI's font).
  using WorldPass = std::function<void(SceneRenderer&, const RenderView&)>;
  void AddWorldPass(WorldPass pass) { worldPasses_.push_back(std::move(pass)); }

  // Draws camera-facing squares (world centres and sizes) for world passes.
  struct Billboard {
    Vector3 center;
    float size = 1;
    Color color;
  };
  void DrawBillboards(const RenderView& view, const std::vector<Billboard>& quads, bool additive,
                      const std::shared_ptr<Texture2D>& texture, int mode);

  // Draws textured quads lying in the world (corners in order round the
  // quad), unlit, both sides, for world passes such as LED signs.
  struct WorldQuad {
    Vector3 corners[4];
    std::shared_ptr<Texture2D> texture;
    Color color = Color::white();
  };
  void DrawWorldQuads(const RenderView& view, const std::vector<WorldQuad>& quads);

  GlCache& cache() { return cache_; }
  int drawCallsLastFrame() const { return drawCalls_; }
  // Of those, the shadow casters' draws.
  int shadowDrawCallsLastFrame() const { return shadowDrawCalls_; }

  // The costly parts of the look, each of which can be switched off (to
  // measure them, or on a machine too slow for them).
  struct Features {
    bool shadows = true;  // the sun's shadow map
    Antialiasing antialiasing = Antialiasing::Auto;
  };
  void SetFeatures(const Features& features) { features_ = features; }
  const Features& features() const { return features_; }
  // How the last frame's edges were smoothed.
  SceneTarget::Smoothing smoothing() const { return target_.smoothing(); }

 private:
  struct TargetBuffer {
    std::weak_ptr<RenderTexture> owner;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct TerrainMesh {
    std::weak_ptr<TerrainData> owner;
    std::shared_ptr<Mesh> mesh;
    uint64_t signature = 0;
    std::vector<std::shared_ptr<Texture2D>> layers;
    std::shared_ptr<Texture2D> splat;
  };

  RenderView ViewOf(const Camera& camera, int targetWidth, int targetHeight) const;
  RenderView DefaultView(int width, int height) const;
  // `onScreen`: a view of the window (shadowed), not of a render texture.
  void DrawView(const RenderView& view, GLuint fbo, bool onScreen);
  // Draws the casters into the sun's map for this view; false when the
  // view goes without shadows.
  bool DrawShadowMap(const RenderView& view);
  void DrawSky(const RenderView& view);
  WorldPrograms::ViewUniforms ViewUniformsOf(const RenderView& view, bool shadowed) const;
  void DrawRenderers(const RenderView& view, const std::vector<const Renderer*>& renderers);
  void DrawTerrains(const RenderView& view);
  void DrawParticles(const RenderView& view);
  void DrawFlares(const RenderView& view);
  TargetBuffer& BufferFor(const std::shared_ptr<RenderTexture>& texture);
  void ReadBack(RenderTexture& texture, TargetBuffer& buffer);
  TerrainMesh& MeshFor(const Terrain& terrain);
  std::shared_ptr<Cubemap> DefaultReflection();

  WorldPrograms world_;
  GlProgram sky_, shadow_;
  ShadowMap shadowMap_;
  ShadowFit shadowFit_;
  SceneTarget target_;
  Features features_;
  GLuint sceneFbo_ = 0;  // where the screen's views draw during RenderFrame
  GlCache cache_;
  GLuint emptyVao_ = 0;
  GLuint dynamicVao_ = 0, dynamicVbo_ = 0;
  std::map<const void*, TargetBuffer> targets_;
  std::map<const void*, TerrainMesh> terrains_;
  std::map<const LensFlare*, float> flareFade_;
  double lastFlareTime_ = -1;
  std::shared_ptr<Cubemap> defaultReflection_;
  uint64_t defaultReflectionKey_ = 0;
  std::vector<WorldPass> worldPasses_;
  GLuint screenFbo_ = 0;
  int screenWidth_ = 1, screenHeight_ = 1;
  int drawCalls_ = 0;
  int shadowDrawCalls_ = 0;
  int frame_ = 0;
};

// Where the sun shines: along the first enabled directional light, else
// from the default sun high in the south-west.
Vector3 SunDirection();

// Registers generated reflection cube maps "renderer/cuberenderer0" to
// "renderer/cuberenderer3" (sky, sunset, night city, studio) for the car
// paint, where content has not registered its own.
void RegisterGeneratedReflections();

}  // namespace vantrel
