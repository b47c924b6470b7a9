/*
 * Draws the world with OpenGL, one view at a time: a view is reduced to a RenderView of matrices,
 * axes and a pixel rectangle, which DrawView then turns into a shadow map, opaque objects,
 * terrain, sky, blended objects, particles, added passes and flares. RenderFrame does render
 * textures first and then the cameras of the screen, with a made-up view when there are none.
 * Meshes, textures, target buffers and terrain meshes are kept between frames, and entries whose
 * owner has expired are dropped from time to time. The steps share GL state, so their order
 * matters, and each one puts back what the next relies on.
 */
#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "desktop/world_shaders.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/terrain.h"
#include "platform/render/surface_textures.h"

namespace vantrel {

using namespace shaders;

namespace {

// This many points make 128 cells along a side.
constexpr int kMaxTerrainSamples = 129;
// How much of the sun a shadow takes away: the sky still lights what lies
// in it, and a little light bounces in from the street.
constexpr float kShadowStrength = 0.92f;
// The scenes' sun and ambient colours are given as screen colours; in
// linear light these gains keep a white wall in the sun just under white
// after the tone curve, and shadowed faces readable.
constexpr float kSunGain = 1.15f;
constexpr float kAmbientGain = 1.45f;

// GL_FALSE means that the sixteen floats are taken column by column as they lie in the matrix,
// without a transpose.
void SetMatrix(GLint location, const Matrix4x4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
}

// Alpha is left out, and `scale` multiplies the three channels, so results may go above 1.
void SetColor3(GLint location, Color c, float scale = 1) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

// The inverse transpose of the upper 3x3, for normals under any scale.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  // Under a scale of (2, 1, 1) a normal's x must be halved, not doubled, to stay square to the
  // surface, and the inverse transpose does that. Lengths are not kept at 1. Translation does not
  // reach the upper 3x3 of the inverse transpose, so the whole 4x4 can be inverted as it is.
  const Matrix4x4 n = model.inverse().transpose();
  // Written column by column, since the callers upload it with GL_FALSE for the transpose flag.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

// Folds one value into a running key. Each result feeds the next call, so the order of the values
// counts as well as the values. Unsigned overflow simply wraps.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }

// The one directional light the renderer works with. `direction` is the way the light travels, so
// a sun overhead has a negative y. The initial values serve a scene without a directional light.
struct SunLight {
  Vector3 direction{0.35f, -0.8f, 0.45f};
  Color color{1, 0.97f, 0.9f, 1};
  bool castsShadows = true;  // the default sun does
};

// Takes the first active directional light in Light::all() and ignores the others. The sky, the
// shadow map, the surface uniforms and the particles each call this, so they agree on the sun as
// long as the lights do not change in between. Intensity is multiplied into the colour here, and
// users must not apply it again.
SunLight FindSun() {
  SunLight sun;
  // The default direction is about 0.98 long, so it is normalized too; the shadow test on its y
  // and the uniforms expect unit length.
  sun.direction = sun.direction.normalized();
  for (const Light* light : Light::all()) {
    if (!light->isActiveAndEnabled() || light->type != Light::Type::Directional) continue;
    sun.direction = light->direction().normalized();
    sun.color = Color(light->color.r * light->intensity, light->color.g * light->intensity,
                      light->color.b * light->intensity, 1);
    sun.castsShadows = light->castShadows;
    break;
  }
  return sun;
}

// A camera shows flares only when it carries an enabled FlareLayer; having no camera counts as
// yes.
bool CameraDrawsFlares(const Camera* camera) {
  if (!camera) return true;
  const FlareLayer* layer = camera->GetComponent<FlareLayer>();
  return layer && layer->enabled();
}
}  // namespace

// ---------------------------------------------------------------- setup

SceneRenderer::SceneRenderer() = default;

// Needs the GL context that made the objects to be current still. The checks on the ids cover a
// renderer whose Init never ran or stopped early.
SceneRenderer::~SceneRenderer() {
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (dynamicVao_) glDeleteVertexArrays(1, &dynamicVao_);
  if (dynamicVbo_) glDeleteBuffers(1, &dynamicVbo_);
}

// Stops at the first part that fails and leaves its message in `error`. The GL context must be
// current. Drawing relies on everything made here, so a renderer that returned false must not be
// asked for frames.
bool SceneRenderer::Init(std::string& error) {
  if (!world_.Init(error)) return false;
  if (!sky_.Build(kSkyVertex, kSkyFragment, error)) return false;
  if (!shadow_.Build(kShadowVertex, kShadowFragment, error)) return false;
  if (!target_.Init(error)) return false;
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  // The vertex array records the buffer bound at the moment the attributes are set, so both binds
  // have to come before this call. Later uploads into dynamicVbo_ then need no new layout.
  GlCache::SetVertexLayout();
  glBindVertexArray(0);
  sky_.Use();
  // Sampler uniforms stay with the program, so setting unit 1 once is enough; DrawSky binds its
  // cube map to that unit. glUniform acts on the program in use, hence the Use before it.
  glUniform1i(sky_.Uniform("uSky"), 1);
  return true;
}

// ---------------------------------------------------------------- frames

void SceneRenderer::RenderFrame(GLuint screenFbo, int width, int height) {
  screenFbo_ = screenFbo;
  // A minimised window can report a size of 0; at least 1 keeps the aspect ratios and the target
  // sizes usable.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
  drawCalls_ = 0;
  shadowDrawCalls_ = 0;
  // Every 120th frame, about two seconds at 60 frames per second, the caches are searched for
  // entries whose owner is gone. Target buffers hold raw GL ids, so those must be deleted by hand
  // before the entry goes; terrain entries own their mesh and pictures through shared pointers.
  if (++frame_ % 120 == 0) {
    cache_.Sweep();
    std::erase_if(targets_, [](auto& entry) {
      if (!entry.second.owner.expired()) return false;
      glDeleteFramebuffers(1, &entry.second.fbo);
      glDeleteTextures(1, &entry.second.color);
      glDeleteRenderbuffers(1, &entry.second.depth);
      return true;
    });
    std::erase_if(terrains_, [](auto& entry) { return entry.second.owner.expired(); });
  }

  // Render textures first, so that a screen camera drawing the same frame
  // could already show them.
  const std::vector<Camera*> order = Camera::RenderOrder();
  // Stays false when every camera draws into a texture, or there is none, and then DefaultView
  // fills the screen.
  bool screenDrawn = false;
  for (const Camera* camera : order)
    if (camera->targetTexture) RenderCamera(*camera);
  // The screen's cameras draw into the smoothing target, which then goes
  // into the frame once for all of them.
  target_.Configure(features_.antialiasing);
  // While sceneFbo_ is set, a RenderCamera call from inside a world pass lands in the smoothing
  // target along with the rest. It is set back to 0 after Finish, and from then on such calls go
  // to screenFbo_.
  sceneFbo_ = target_.Begin(screenFbo_, screenWidth_, screenHeight_);
  for (const Camera* camera : order) {
    if (camera->targetTexture) continue;
    DrawView(ViewOf(*camera, screenWidth_, screenHeight_), sceneFbo_, true);
    screenDrawn = true;
  }
  if (!screenDrawn) DrawView(DefaultView(screenWidth_, screenHeight_), sceneFbo_, true);
  target_.Finish();
  sceneFbo_ = 0;
}

// For a camera with a target texture the picture is drawn into the buffer on the graphics side and
// then copied into the texture's `readback`. Such views pass onScreen as false and so get no
// shadow map.
void SceneRenderer::RenderCamera(const Camera& camera) {
  if (camera.targetTexture) {
    TargetBuffer& buffer = BufferFor(camera.targetTexture);
    DrawView(ViewOf(camera, buffer.width, buffer.height), buffer.fbo, false);
    ReadBack(*camera.targetTexture, buffer);
  } else {
    // Outside RenderFrame straight into the frame, unsmoothed.
    DrawView(ViewOf(camera, screenWidth_, screenHeight_), sceneFbo_ ? sceneFbo_ : screenFbo_, true);
  }
}

// Copies all that drawing needs out of the camera. The camera pointer is kept as well, for culling
// masks, the shadow settings and the frustum test, so the camera must outlive the view.
RenderView SceneRenderer::ViewOf(const Camera& camera, int targetWidth, int targetHeight) const {
  RenderView v;
  v.camera = &camera;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  const Transform& t = camera.transform();
  v.position = t.position();
  v.right = t.right();
  v.up = t.up();
  v.forward = t.forward();
  v.nearPlane = camera.nearClipPlane;
  v.farPlane = camera.farClipPlane;
  v.drawFlares = CameraDrawsFlares(&camera);
  v.clearSky = camera.clearSky;
  v.background = camera.backgroundColor;
  const Rect r = camera.pixelRect();
  // The corner is clamped first, and the size then to what is left, so the rectangle stays inside
  // the target: x 1800 and width 400 on a 1920 wide target give a width of 120. A rectangle wholly
  // outside ends with size 0, and DrawView skips it.
  v.x = std::clamp(static_cast<int>(std::lround(r.x)), 0, targetWidth);
  v.y = std::clamp(static_cast<int>(std::lround(r.y)), 0, targetHeight);
  v.width = std::clamp(static_cast<int>(std::lround(r.width)), 0, targetWidth - v.x);
  v.height = std::clamp(static_cast<int>(std::lround(r.height)), 0, targetHeight - v.y);
  return v;
}

// A view from behind the object tagged "Player", or of the origin when there is none. With the
// player at the origin facing +Z the eye is at (0, 3.5, -9) and looks at (0, 1, 0), about 15
// degrees downwards. The view's camera is left unset, which later steps take as no culling mask
// and no shadows.
RenderView SceneRenderer::DefaultView(int width, int height) const {
  Vector3 target = Vector3::zero();
  Vector3 heading = Vector3::forward();
  if (GameObject* player = GameObject::FindWithTag("Player")) {
    target = player->transform().position();
    heading = player->transform().forward();
    // Only the compass direction counts, so that a player tilted up or down does not swing the eye
    // into the ground or the air. When the player faces straight up or down nothing is left to
    // normalize, and +Z stands in.
    heading.y = 0;
    heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward();
  } else {
    target = {0, 0, 0};
  }
  const Vector3 eye = target - heading * 9.0f + Vector3(0, 3.5f, 0);
  const Quaternion rotation = Quaternion::LookRotation((target + Vector3(0, 1, 0)) - eye);
  RenderView v;
  v.view = Matrix4x4::View(eye, rotation);
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
  v.projection = Matrix4x4::Perspective(60, aspect, 0.3f, 1000);
  v.position = eye;
  v.right = rotation * Vector3::right();
  v.up = rotation * Vector3::up();
  v.forward = rotation * Vector3::forward();
  v.width = width;
  v.height = height;
  return v;
}

// Draws one complete view into its rectangle of `fbo`. At the end the depth test, culling,
// blending and the scissor are off again, which is the state that drawing after the world finds.
// `onScreen` decides only whether a shadow map is tried.
void SceneRenderer::DrawView(const RenderView& view, GLuint fbo, bool onScreen) {
  if (view.width <= 0 || view.height <= 0) return;
  // The sun's shadow map first: it has its own framebuffer.
  const bool shadowed = onScreen && DrawShadowMap(view);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(view.x, view.y, view.width, view.height);
  // glClear ignores the viewport but obeys the scissor, so without it a camera covering part of
  // the screen would wipe what the others drew. The clear obeys the depth and colour masks as
  // well, hence they are opened before it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.x, view.y, view.width, view.height);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(view.background.r, view.background.g, view.background.b, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  // Front faces are wound clockwise here, the opposite of OpenGL's default.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  world_.Forget();
  // Must come after DrawShadowMap, as the uniforms read the shadowFit_ and the map size which that
  // call leaves behind.
  world_.BeginView(ViewUniformsOf(view, shadowed));
  if (shadowed) {
    glActiveTexture(GL_TEXTURE0 + WorldTextureUnits::kShadow);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0);
  }
  std::vector<const Renderer*> renderers;
  if (view.camera) {
    renderers = VisibleRenderers(*view.camera);
  } else {
    // Without a camera there is no frustum to test, so whatever has bounds nearer than the far
    // plane is drawn, even behind the eye. Both sides are squared, which saves the root.
    for (const Renderer* r : Renderer::all())
      if (r->isActiveAndEnabled() &&
          r->bounds().SqrDistance(view.position) < view.farPlane * view.farPlane)
        renderers.push_back(r);
  }
  // The terrains are drawn by DrawRenderers between the opaque and the
  // blended objects.
  DrawRenderers(view, renderers);
  DrawParticles(view);
  // The first pass begins with depth test and depth writes on, blending off and culling on. A pass
  // that changes these has to restore them for those after it and for the flares.
  for (const WorldPass& pass : worldPasses_) pass(*this, view);
  if (view.drawFlares) DrawFlares(view);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Fills the pixels no opaque object covered, by one triangle over the whole view. The inverse of
// projection times view takes screen positions back into the world, which gives the shader its
// viewing directions.
void SceneRenderer::DrawSky(const RenderView& view) {
  sky_.Use();
  SetMatrix(sky_.Uniform("uInvViewProj"), (view.projection * view.view).inverse());
  const bool hasSky = RenderSettings::skybox != nullptr;
  glUniform1i(sky_.Uniform("uHasSky"), hasSky ? 1 : 0);
  if (hasSky) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cache_.Cube(RenderSettings::skybox));
    glActiveTexture(GL_TEXTURE0);
  }
  SetColor3(sky_.Uniform("uTop"), RenderSettings::skyTop);
  SetColor3(sky_.Uniform("uHorizon"), RenderSettings::skyHorizon);
  SetColor3(sky_.Uniform("uGround"), RenderSettings::skyGround);
  const SunLight sun = FindSun();
  glUniform3f(sky_.Uniform("uSunDir"), sun.direction.x, sun.direction.y, sun.direction.z);
  SetColor3(sky_.Uniform("uSunColor"), sun.color);
  glUniform1i(sky_.Uniform("uFog"), RenderSettings::fog ? 1 : 0);
  SetColor3(sky_.Uniform("uFogColor"), RenderSettings::fogColor);
  // Drawn after the opaque world at the far plane, so that only the sky
  // that shows between buildings is shaded.
  glEnable(GL_DEPTH_TEST);
  // The depth buffer was cleared to 1, the very depth of the far plane, so GL_LESS would reject
  // the sky everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // The triangle uses no vertex buffer, yet a core profile context will not draw without a vertex
  // array bound.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

// Renders the sun's depth map for this view and returns whether there is one. False means that the
// view is lit without shadows. On success shadowFit_ and shadowMap_ hold this view's data until
// the next view's call, so the view must be drawn before another one starts. Orthographic cameras,
// such as map views, get none.
bool SceneRenderer::DrawShadowMap(const RenderView& view) {
  const Camera* camera = view.camera;
  if (!features_.shadows || !camera || camera->orthographic || camera->shadowMapSize <= 0 ||
      camera->shadowDistance <= 0)
    return false;
  const SunLight sun = FindSun();
  // A sun at the horizon or below it throws no shadow worth a map.
  if (!sun.castsShadows || sun.direction.y > -0.05f) return false;
  if (!shadowMap_.Ensure(camera->shadowMapSize)) return false;
  const float aspect =
      static_cast<float>(view.width) / static_cast<float>(std::max(1, view.height));
  // The fit has to be set before the casters are gathered, because the test passed to RenderersOf
  // reads it. Casters are chosen by what the fit covers, so a building outside the picture can
  // still throw its shadow into it.
  shadowFit_ = FitSunShadow(view.position, view.forward, camera->fieldOfView, aspect,
                            view.nearPlane, std::min(camera->shadowDistance, view.farPlane),
                            sun.direction, shadowMap_.size());
  const std::vector<const Renderer*> casters =
      RenderersOf(*camera, [this](const Bounds& b) { return shadowFit_.Covers(b); });
  shadowMap_.BeginCasters();
  shadow_.Use();
  SetMatrix(shadow_.Uniform("uLightViewProj"), shadowFit_.viewProjection);
  for (const Renderer* r : casters) {
    if (!r->castShadows) continue;
    // The ground receives; its hills are too gentle to shade the streets.
    if (const Terrain* t = r->GetComponent<Terrain>(); t && t->isActiveAndEnabled()) continue;
    // Glass, glows and unlit signs let the sun through.
    const Material* m = !r->materials.empty() ? r->materials.front().get() : nullptr;
    // Only the first material slot decides, and then the whole mesh is drawn with all its
    // sub-meshes. A mesh without a material counts as solid and casts.
    if (m && m->shader != Material::Shader::Lit && m->shader != Material::Shader::Car) continue;
    const GlMesh* gl = cache_.Mesh(r->mesh());
    if (!gl || gl->indexCount == 0) continue;
    SetMatrix(shadow_.Uniform("uModel"), LocalToWorldMatrix(r->transform()));
    glBindVertexArray(gl->vao);
    glDrawElements(GL_TRIANGLES, gl->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    ++shadowDrawCalls_;
  }
  glBindVertexArray(0);
  shadowMap_.EndCasters();
  return true;
}

// Gathers the values that stay the same for a whole view. When `shadowed` is false the shadow
// fields keep their defaults, so it has to be the answer DrawShadowMap gave for this very view.
WorldPrograms::ViewUniforms SceneRenderer::ViewUniformsOf(const RenderView& view,
                                                          bool shadowed) const {
  WorldPrograms::ViewUniforms u;
  u.viewProjection = view.projection * view.view;
  const SunLight sun = FindSun();
  u.sunDirection = sun.direction;
  u.sunColor = sun.color * kSunGain;
  u.ambient = RenderSettings::ambientLight * kAmbientGain;
  u.cameraPosition = view.position;
  // Haze is air between the eye and a distant thing; a map camera looking
  // straight down from hundreds of metres up would see only haze.
  u.fog = RenderSettings::fog && !(view.camera && view.camera->orthographic);
  u.fogColor = RenderSettings::fogColor;
  u.fogStart = RenderSettings::fogStartDistance;
  // An end distance of 0 or less stands for the far plane of the view.
  u.fogEnd = RenderSettings::fogEndDistance > 0 ? RenderSettings::fogEndDistance : view.farPlane;
  u.simple = view.camera && view.camera->renderingPath == Camera::RenderingPath::VertexLit;
  u.shadowed = shadowed;
  if (shadowed) {
    u.shadowMatrix = shadowFit_.toTexture;
    // About a texel and a half off the surface, enough to clear the
    // filter's reach on faces at a slant to the sun.
    u.shadowNormalOffset = shadowFit_.texelSize * 1.5f;
    u.shadowParams[0] = 1.0f / static_cast<float>(std::max(1, shadowMap_.size()));
    u.shadowParams[1] = kShadowStrength;
    u.shadowParams[2] = shadowFit_.distance * 0.6f;
    u.shadowParams[3] = shadowFit_.distance;
  }

  // The four point lights nearest the view.
  std::vector<const Light*> points;
  // Point lights with no range are left out before sorting, so they cannot take one of the four
  // places from a light that reaches something.
  for (const Light* light : Light::all())
    if (light->isActiveAndEnabled() && light->type == Light::Type::Point && light->range > 0)
      points.push_back(light);
  std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return (a->transform().position() - view.position).sqrMagnitude() <
           (b->transform().position() - view.position).sqrMagnitude();
  });
  const int count = static_cast<int>(std::min<size_t>(points.size(), 4));
  float* pos = u.pointPositions;
  float* col = u.pointColors;
  for (int i = 0; i < count; ++i) {
    const Vector3 p = points[static_cast<size_t>(i)]->transform().position();
    const Light& l = *points[static_cast<size_t>(i)];
    // Four floats a light, with the range in the fourth; colours take three and have the intensity
    // already multiplied in. Entries from pointCount upwards are not written.
    pos[i * 4] = p.x, pos[i * 4 + 1] = p.y, pos[i * 4 + 2] = p.z, pos[i * 4 + 3] = l.range;
    col[i * 3] = l.color.r * l.intensity, col[i * 3 + 1] = l.color.g * l.intensity,
            col[i * 3 + 2] = l.color.b * l.intensity;
  }
  u.pointCount = count;
  return u;
}

// Sorts the sub-meshes into opaque and blended ones and draws them around the terrain and the sky.
// Blended objects leave no depth behind and mix with what is already there, so they need all the
// solid things and the sky before them and must run far to near among themselves.
void SceneRenderer::DrawRenderers(const RenderView& view,
                                  const std::vector<const Renderer*>& renderers) {
  // Made on the first call and kept, so that the raw pointers in the items stay valid.
  static const auto kDefaultMaterial = std::make_shared<Material>("Default-Material");
  struct Item {
    const Renderer* renderer;
    const GlMesh* mesh;
    const Material* material;
    Matrix4x4 model;
    float distance;
    GLsizei indexStart;
    GLsizei indexCount;
  };
  std::vector<Item> opaque, blended;
  for (const Renderer* r : renderers) {
    // A terrain object draws through its Terrain (layers and splat map); a
    // mesh renderer beside it is its stand-in for views without terrains.
    if (const Terrain* t = r->GetComponent<Terrain>();
        t && t->isActiveAndEnabled() && t->terrainData)
      continue;
    const GlMesh* gl = cache_.Mesh(r->mesh());
    if (!gl || gl->indexCount == 0) continue;
    const Material* first = !r->materials.empty() && r->materials.front()
                                ? r->materials.front().get()
                                : kDefaultMaterial.get();
    const Matrix4x4 model = LocalToWorldMatrix(r->transform());
    // The squared distance sorts in the same order as the distance itself. It is measured to the
    // centre of the whole object, so its sub-meshes share one value.
    const float distance = (r->bounds().center - view.position).sqrMagnitude();
    // One draw per sub-mesh, each with the material of its slot.
    for (size_t sub = 0; sub < gl->subMeshes.size(); ++sub) {
      const auto [start, count] = gl->subMeshes[sub];
      if (count == 0) continue;
      // A slot that is missing or empty falls back to the first material, and to the default when
      // that is empty too. With materials {A, none, B} and four sub-meshes the draws use A, A, B,
      // A.
      const Material* m =
          sub < r->materials.size() && r->materials[sub] ? r->materials[sub].get() : first;
      Item item{r, gl, m, model, distance, start, count};
      const bool isBlended =
          m->shader == Material::Shader::Transparent || m->shader == Material::Shader::Additive;
      (isBlended ? blended : opaque).push_back(item);
    }
  }
  std::sort(blended.begin(), blended.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });
  // Opaque objects near to far, and the terrain after them: what lies in
  // front hides what is behind before it is shaded, which is most of a
  // software renderer's frame.
  std::sort(opaque.begin(), opaque.end(),
            [](const Item& a, const Item& b) { return a.distance < b.distance; });

  // Sets everything that differs between items and draws one index range. Blending and depth
  // writes are left to the loops below, as the same code serves solid and blended items.
  auto draw = [&](const Item& item) {
    const Material& m = *item.material;
    int mode = kLit;
    switch (m.shader) {
      case Material::Shader::Lit:
        mode = kLit;
        break;
      case Material::Shader::Unlit:
        mode = kUnlit;
        break;
      case Material::Shader::Transparent:
        mode = kTransparent;
        break;
      case Material::Shader::Additive:
        mode = kAdditive;
        break;
      case Material::Shader::Car:
        mode = kCar;
        break;
    }
    const GLuint tex = cache_.Texture(m.mainTexture);
    GlProgram* p = world_.Use(static_cast<Mode>(mode), tex != 0);
    if (!p) return;
    glUniform4f(p->Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(p->Uniform("uUVTransform"), m.mainTextureScale.x, m.mainTextureScale.y,
                m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform1f(p->Uniform("uSmooth"), m.smoothness);
    glUniform1f(p->Uniform("uMetal"), m.metallic);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (mode == kCar) {
      std::shared_ptr<Cubemap> cube = m.GetCubemap("_Cube");
      // A car material without a cube map of its own mirrors a gradient in the colours of the
      // current sky.
      if (!cube) cube = DefaultReflection();
      glActiveTexture(GL_TEXTURE0 + WorldTextureUnits::kCube);
      glBindTexture(GL_TEXTURE_CUBE_MAP, cache_.Cube(cube));
      glActiveTexture(GL_TEXTURE0);
    }
    glUniform1i(p->Uniform("uReceiveShadow"), item.renderer->receiveShadows ? 1 : 0);
    SetMatrix(p->Uniform("uModel"), item.model);
    float normal[9];
    NormalMatrix(item.model, normal);
    glUniformMatrix3fv(p->Uniform("uNormalMat"), 1, GL_FALSE, normal);
    // A mirroring scale turns clockwise fronts anticlockwise.
    glFrontFace(item.model.determinant() < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->vao);
    // GL wants the start as a byte offset into the index buffer, and an index takes 4 bytes: a
    // sub-mesh starting at index 300 begins at byte 1200.
    glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(item.indexStart) * 4));
    ++drawCalls_;
  };

  for (const Item& item : opaque) draw(item);
  DrawTerrains(view);
  if (view.clearSky) {
    DrawSky(view);
    // The sky has put its own program in use without going through world_, so world_ is told
    // before the blended items ask it for programs again.
    world_.Forget();
  }
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  // Blended items are still hidden by solid ones, but they write no depth, or a near pane would
  // cut out things drawn after it.
  glDepthMask(GL_FALSE);
  for (const Item& item : blended) {
    // Additive and see-through items are sorted together by distance, so the blend function is
    // chosen again for each one.
    if (item.material->shader == Material::Shader::Additive) {
      glBlendFunc(GL_ONE, GL_ONE);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    draw(item);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The last item may have been a mirrored one, which leaves the winding reversed.
  glFrontFace(GL_CW);
}

// Returns the drawable form of a terrain's data, built on first use and again when the signature,
// or the owner behind the key, has changed. The key is the data and not the Terrain, so two
// terrains with the same data share one mesh; DrawTerrains moves it into place.
SceneRenderer::TerrainMesh& SceneRenderer::MeshFor(const Terrain& terrain) {
  const std::shared_ptr<TerrainData>& data = terrain.terrainData;
  TerrainMesh& entry = terrains_[data.get()];
  // Terrain data carries no version, so a sparse signature of its heights
  // and splat map tells when the mesh must be built again.
  uint64_t sig = 1469598103934665603ull;
  sig = Mix(sig, static_cast<uint64_t>(data->heightmapResolution));
  uint32_t bits = 0;
  for (float f : {data->size.x, data->size.y, data->size.z}) {
    // Floats are hashed by their bits, as converting them to integers would lose changes smaller
    // than 1.
    std::memcpy(&bits, &f, 4);
    sig = Mix(sig, bits);
  }
  // Large maps are read in strides: 513 x 513 heights are 263169 values, which gives a stride of
  // 64. Maps with fewer than 8192 values are read in full.
  const size_t hStep = std::max<size_t>(1, data->heights.size() / 4096);
  for (size_t i = 0; i < data->heights.size(); i += hStep) {
    std::memcpy(&bits, &data->heights[i], 4);
    sig = Mix(sig, bits);
  }
  const size_t aStep = std::max<size_t>(1, data->alphamaps.size() / 4096);
  for (size_t i = 0; i < data->alphamaps.size(); i += aStep) {
    std::memcpy(&bits, &data->alphamaps[i], 4);
    sig = Mix(sig, bits);
  }
  sig = Mix(sig, static_cast<uint64_t>(data->alphamapLayers));
  // The key is a bare address that new data may get after the old is freed. Comparing the weak
  // owner tells the two apart even if the signatures match.
  if (entry.mesh && entry.signature == sig && entry.owner.lock() == data) return entry;

  entry.owner = data;
  entry.signature = sig;
  // The drawn grid has at most kMaxTerrainSamples a side; finer maps are
  // sampled (a 20 m grid over the city keeps a software renderer at about
  // 60 frames per second; the roads are meshes of their own above it).
  const int n = data->heightmapResolution;
  // At least 2 keeps the division by res - 1 below from being by zero. A map of 513 samples is
  // drawn with 129, so u moves by 1/128 and every fourth height is taken.
  const int res = std::clamp(n, 2, kMaxTerrainSamples);
  std::vector<float> heights(static_cast<size_t>(res) * res);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) {
      const float u = static_cast<float>(x) / (res - 1), v = static_cast<float>(z) / (res - 1);
      const float metres = data->GetInterpolatedHeight(u, v);
      // Heights go over as fractions of size.y. A terrain with no height gives 0 throughout
      // instead of dividing by zero.
      heights[static_cast<size_t>(z) * res + x] = data->size.y > 0 ? metres / data->size.y : 0;
    }
  entry.mesh = Meshes::FromHeights(heights, res, data->size);
  // The splat weights of the first four layers go up as one RGBA picture
  // (rows along +Z from the terrain's corner), sampled per pixel so that
  // road edges stay sharp however coarse the drawn grid is.
  const int sw = std::max(1, data->alphamapWidth), sh = std::max(1, data->alphamapHeight);
  entry.splat = std::make_shared<Texture2D>(sw, sh, "terrain splat");
  auto& px = entry.splat->mutablePixels();
  for (int row = 0; row < sh; ++row)
    for (int col = 0; col < sw; ++col)
      for (int l = 0; l < 4; ++l) {
        // Data without splat layers counts as covered by the first layer alone, so its pixels
        // become (255, 0, 0, 0).
        float w = data->alphamapLayers > 0 ? data->Alphamap(row, col, l) : (l == 0 ? 1.0f : 0.0f);
        // Adding 0.5 before the cast rounds to the nearest step: a weight of 0.5 becomes 128. The
        // clamp must come first, since a float beyond 255 does not fit the byte.
        px[(static_cast<size_t>(row) * sw + col) * 4 + l] =
            static_cast<uint8_t>(std::clamp(w, 0.0f, 1.0f) * 255.0f + 0.5f);
      }
  entry.layers.clear();
  // Always fills four entries, because DrawTerrains binds four layers without looking at the
  // count. A layer without a name passes an empty one along with its slot number.
  for (int l = 0; l < 4; ++l) {
    const std::string name = l < static_cast<int>(data->layerNames.size())
                                 ? data->layerNames[static_cast<size_t>(l)]
                                 : "";
    entry.layers.push_back(SurfaceTextures::TerrainLayer(name, l));
  }
  return entry;
}

// Draws the active terrains with solid state, after the opaque objects. Unlike renderers they are
// not tested against the frustum, only against the camera's layer mask.
void SceneRenderer::DrawTerrains(const RenderView& view) {
  if (!Engine::current()) return;
  for (const Terrain* terrain : FindObjectsOfType<Terrain>()) {
    if (!terrain->isActiveAndEnabled() || !terrain->terrainData) continue;
    if (view.camera) {
      const int layer = terrain->gameObject().layer();
      // A mask of 4 (binary 100) shows layer 2 and hides the rest. Layers outside 0 to 31 are
      // always drawn, as shifting by them would be undefined.
      if (layer >= 0 && layer < 32 &&
          !((static_cast<unsigned>(view.camera->cullingMask) >> layer) & 1u))
        continue;
    }
    TerrainMesh& tm = MeshFor(*terrain);
    const GlMesh* gl = cache_.Mesh(tm.mesh);
    if (!gl) continue;
    GlProgram* p = world_.Use(kTerrain, false);
    if (!p) return;
    glUniform4f(p->Uniform("uColor"), 1, 1, 1, 1);
    glUniform1i(p->Uniform("uReceiveShadow"), 1);
    glUniform1f(p->Uniform("uLayerTiling"), 8.0f);
    for (int l = 0; l < 4; ++l) {
      glActiveTexture(GL_TEXTURE0 + WorldTextureUnits::kFirstLayer + static_cast<GLenum>(l));
      glBindTexture(GL_TEXTURE_2D, cache_.Texture(tm.layers[static_cast<size_t>(l)]));
    }
    glActiveTexture(GL_TEXTURE0 + WorldTextureUnits::kSplat);
    glBindTexture(GL_TEXTURE_2D, cache_.Texture(tm.splat, false));
    glActiveTexture(GL_TEXTURE0);
    const Vector3 corner = terrain->GetPosition();
    // The rectangle on the ground as corner x and z, then size x and z. The lower bound keeps the
    // sizes above zero for the shader.
    glUniform4f(p->Uniform("uTerrainRect"), corner.x, corner.z,
                std::max(terrain->terrainData->size.x, 1e-3f),
                std::max(terrain->terrainData->size.z, 1e-3f));
    const Matrix4x4 model = Matrix4x4::Translate(corner);
    SetMatrix(p->Uniform("uModel"), model);
    float normal[9];
    NormalMatrix(model, normal);
    glUniformMatrix3fv(p->Uniform("uNormalMat"), 1, GL_FALSE, normal);
    glFrontFace(GL_CW);
    glBindVertexArray(gl->vao);
    glDrawElements(GL_TRIANGLES, gl->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
}

// Turns each point into a square facing the viewer and draws them all in one call, in the order
// given; the caller does the sorting. It is shared by particles and flares, which differ in mode,
// texture and blending. Corners are worked out in world space, so the model matrix is the
// identity.
void SceneRenderer::DrawBillboards(const RenderView& view, const std::vector<Billboard>& quads,
                                   bool additive, const std::shared_ptr<Texture2D>& texture,
                                   int mode) {
  if (quads.empty()) return;
  std::vector<float> data;
  data.reserve(quads.size() * 6 * GlCache::kFloatsPerVertex);
  const Vector3 n = -view.forward;
  for (const Billboard& q : quads) {
    // `size` is the full width, so half of it goes to each side along the view's own axes.
    const Vector3 r = view.right * (q.size * 0.5f), u = view.up * (q.size * 0.5f);
    const Vector3 corners[4] = {q.center - r - u, q.center - r + u, q.center + r + u,
                                q.center + r - u};
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. Each vertex is 12 floats
    // (position, normal, uv, colour) in the layout SetVertexLayout gave dynamicVao_, so one quad
    // comes to 72 floats.
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const Vector3& p = corners[k];
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uvs[k][0], uvs[k][1], q.color.r,
                               q.color.g, q.color.b, q.color.a});
    }
  }
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
  const GLuint tex = cache_.Texture(texture, false);
  GlProgram* p = world_.Use(static_cast<Mode>(mode), tex != 0);
  if (!p) return;
  glUniform4f(p->Uniform("uColor"), 1, 1, 1, 1);
  glUniform4f(p->Uniform("uUVTransform"), 1, 1, 0, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  SetMatrix(p->Uniform("uModel"), Matrix4x4::identity());
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  glUniformMatrix3fv(p->Uniform("uNormalMat"), 1, GL_FALSE, identity);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The depth test stays on, so walls still hide the quads, but they do not hide one another.
  glDepthMask(GL_FALSE);
  if (additive) {
    // This blend ignores alpha, so a fade carried in a colour's alpha takes effect only as far as
    // the shader applies it.
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() * 6));
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// Draws textured, unlit quads standing freely in the world, visible from both sides. Texture and
// colour may differ from one to the next, so each has its own upload and draw. Blending and depth
// state are the caller's choice.
void SceneRenderer::DrawWorldQuads(const RenderView& view, const std::vector<WorldQuad>& quads) {
  (void)view;
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  glDisable(GL_CULL_FACE);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  for (const WorldQuad& q : quads) {
    const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<float> data;
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const Vector3& p = q.corners[k];
      // The vertex colour stays white, and the quad's own colour goes in through uColor, so it is
      // not applied twice. Corners must come in the order of the uvs: corner 0 gets (0, 0), corner
      // 1 (0, 1), then (1, 1) and (1, 0).
      data.insert(data.end(), {p.x, p.y, p.z, 0, 1, 0, uvs[k][0], uvs[k][1], 1, 1, 1, 1});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    const GLuint tex = cache_.Texture(q.texture, false);
    GlProgram* p = world_.Use(kUnlit, tex != 0);
    if (!p) continue;
    SetMatrix(p->Uniform("uModel"), Matrix4x4::identity());
    glUniformMatrix3fv(p->Uniform("uNormalMat"), 1, GL_FALSE, identity);
    glUniform4f(p->Uniform("uUVTransform"), 1, 1, 0, 0);
    glUniform4f(p->Uniform("uColor"), q.color.r, q.color.g, q.color.b, q.color.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
  }
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawParticles(const RenderView& view) {
  // Smoke and spray take the light of the scene (the sun as on a surface
  // facing it halfway, plus the ambient), so that they darken at dusk
  // instead of glowing; additive particles are light themselves.
  const SunLight sun = FindSun();
  const Color ambient = RenderSettings::ambientLight;
  // An ambient of 0.4 with a sun of 1 gives 0.95; 0.5 with 1.3 would give 1.215 and is held at
  // 1.15. The light's alpha of 1 is meant to leave a particle's opacity alone.
  auto lit = [&](float a, float s) { return std::min(1.15f, a + s * 0.55f); };
  const Color light(lit(ambient.r, sun.color.r), lit(ambient.g, sun.color.g),
                    lit(ambient.b, sun.color.b), 1);
  for (const ParticleEmitter* emitter : ParticleEmitter::all()) {
    if (!emitter->isActiveAndEnabled() || emitter->particles().empty()) continue;
    if (view.camera) {
      const int layer = emitter->gameObject().layer();
      if (layer >= 0 && layer < 32 &&
          !((static_cast<unsigned>(view.camera->cullingMask) >> layer) & 1u))
        continue;
    }
    // Locally simulated particles move with their emitter and are brought into the world here; the
    // others already hold world positions. Only the position is transformed, so an emitter's scale
    // does not change the size of its particles.
    const bool local = emitter->simulationSpace == ParticleEmitter::SimulationSpace::Local;
    const Matrix4x4 toWorld = local ? LocalToWorldMatrix(emitter->transform()) : Matrix4x4();
    std::vector<Billboard> quads;
    quads.reserve(emitter->particles().size());
    for (const Particle& p : emitter->particles()) {
      const Vector3 at = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
      // Depth is measured along the viewing direction, so this drops particles behind the eye as
      // well as those in front of the near plane.
      if (Vector3::Dot(at - view.position, view.forward) < view.nearPlane) continue;
      quads.push_back({at, p.size, emitter->additive ? p.color : p.color * light});
    }
    // Smoke sorts far to near so that its puffs blend in order.
    if (!emitter->additive)
      std::sort(quads.begin(), quads.end(), [&](const Billboard& a, const Billboard& b) {
        return (a.center - view.position).sqrMagnitude() >
               (b.center - view.position).sqrMagnitude();
      });
    std::shared_ptr<Texture2D> texture =
        emitter->material ? emitter->material->mainTexture : std::shared_ptr<Texture2D>();
    // Additive particles (flames, sparks) glow round like a flare; alpha
    // blended ones (smoke, spray) show their sprite.
    DrawBillboards(view, quads, emitter->additive, texture, emitter->additive ? kFlare : kParticle);
  }
}

// Keeps a brightness from 0 to 1 for each active flare, moves it towards 1 in sight and towards 0
// out of sight, and draws the visible ones as glows. The fades and the clock are shared by all
// views, so a second view in a frame carries on from the first.
void SceneRenderer::DrawFlares(const RenderView& view) {
  // Fades follow unscaled time: a paused game still shows its lights.
  const double now = Time::unscaledTimeAsDouble();
  // The first call has no earlier time and moves nothing. A stall of 2 seconds counts as a
  // quarter, so flares do not jump after a pause in loading.
  const float dt =
      lastFlareTime_ < 0 ? 0.0f : static_cast<float>(std::clamp(now - lastFlareTime_, 0.0, 0.25));
  lastFlareTime_ = now;
  std::map<const LensFlare*, float> next;
  std::vector<Billboard> quads;
  for (const LensFlare* flare : LensFlare::all()) {
    if (!flare->isActiveAndEnabled()) continue;
    const Vector3 at = flare->transform().position();
    const Vector3 d = at - view.position;
    const float depth = Vector3::Dot(d, view.forward);
    // In sight means inside the view's depth range and frustum. Objects in between are not
    // considered here; the depth test hides the glow behind them when it is drawn.
    bool inSight = depth > view.nearPlane && depth < view.farPlane;
    if (inSight && view.camera) inSight = view.camera->SphereInFrustum(at, 0.1f);
    auto it = flareFade_.find(flare);
    // A flare seen for the first time starts at full brightness when in sight, so lights do not
    // all swell up in the first frame. After that, a fadeSpeed of 3 and a dt of 0.1 move it by
    // 0.3.
    float fade = it == flareFade_.end() ? (inSight ? 1.0f : 0.0f) : it->second;
    fade = std::clamp(fade + (inSight ? 1.0f : -1.0f) * flare->fadeSpeed * dt, 0.0f, 1.0f);
    next[flare] = fade;
    if (fade <= 0 || !inSight) continue;
    // The glow keeps a visible size far away, as a bright light does.
    const float size = (0.6f + 0.02f * depth) * std::max(0.1f, flare->brightness);
    const Color c = flare->color;
    // Pulled towards the viewer so the glow is not cut by the lamp's own body.
    const Vector3 centre = at - d.normalized() * std::min(0.4f, depth * 0.5f);
    quads.push_back({centre, size, Color(c.r, c.g, c.b, c.a * fade)});
  }
  // `next` holds only the flares met in this call. Disabled or destroyed ones thus drop out, and
  // no entry is left behind for a new flare at the same address.
  flareFade_.swap(next);
  DrawBillboards(view, quads, true, nullptr, kFlare);
}

// ---------------------------------------------------------------- targets

SceneRenderer::TargetBuffer& SceneRenderer::BufferFor(
    const std::shared_ptr<RenderTexture>& texture) {
  // Looked up by address, with the weak owner checked below, since a new texture may sit where a
  // freed one was. A buffer is kept while owner and size hold; otherwise its GL objects are
  // replaced.
  TargetBuffer& b = targets_[texture.get()];
  const int w = std::max(1, texture->width()), h = std::max(1, texture->height());
  if (b.owner.lock() == texture && b.fbo && b.width == w && b.height == h) return b;
  if (b.fbo) {
    glDeleteFramebuffers(1, &b.fbo);
    glDeleteTextures(1, &b.color);
    glDeleteRenderbuffers(1, &b.depth);
  }
  b.owner = texture;
  b.width = w;
  b.height = h;
  glGenFramebuffers(1, &b.fbo);
  glGenTextures(1, &b.color);
  glGenRenderbuffers(1, &b.depth);
  glBindTexture(GL_TEXTURE_2D, b.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and with the single level made here the texture
  // would count as incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  return b;
}

// Copies the finished picture into ordinary memory, where code without GL can read it.
// glReadPixels waits until the drawing is done, so each camera with a target texture costs such a
// wait. The Texture2D is replaced only when the size changes.
void SceneRenderer::ReadBack(RenderTexture& texture, TargetBuffer& buffer) {
  if (!texture.readback || texture.readback->width() != buffer.width ||
      texture.readback->height() != buffer.height)
    texture.readback =
        std::make_shared<Texture2D>(buffer.width, buffer.height, texture.name + " readback");
  glBindFramebuffer(GL_FRAMEBUFFER, buffer.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Both count rows from the bottom, so the pixels go across unchanged.
  glReadPixels(0, 0, buffer.width, buffer.height, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.readback->mutablePixels().data());
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
}

std::shared_ptr<Cubemap> SceneRenderer::DefaultReflection() {
  // The key holds the nine colour channels in thousandths, so the cube is made again only when the
  // sky visibly changes: 0.2504 and 0.2509 both count as 250. Alpha plays no part.
  uint64_t key = 1469598103934665603ull;
  for (Color c : {RenderSettings::skyTop, RenderSettings::skyHorizon, RenderSettings::skyGround})
    for (float f : {c.r, c.g, c.b}) key = Mix(key, static_cast<uint64_t>(f * 1000));
  if (!defaultReflection_ || key != defaultReflectionKey_) {
    defaultReflection_ = Cubemap::Gradient(RenderSettings::skyTop, RenderSettings::skyHorizon,
                                           RenderSettings::skyGround, 16);
    defaultReflectionKey_ = key;
  }
  return defaultReflection_;
}

// Gives other code the same unit direction that the shading uses, pointing the way the light
// travels.
Vector3 SunDirection() { return FindSun().direction; }

// Puts four gradient cube maps under the names "renderer/cuberenderer0" to
// "renderer/cuberenderer3". The place in the table fixes the number, so reordering the rows
// changes what a name shows. The loop's 4 must match the number of rows.
void RegisterGeneratedReflections() {
  struct Look {
    Color top, horizon, ground;
  };
  static const Look kLooks[] = {
      {{0.25f, 0.45f, 0.80f, 1}, {0.80f, 0.85f, 0.92f, 1}, {0.30f, 0.28f, 0.26f, 1}},  // day sky
      {{0.20f, 0.25f, 0.50f, 1}, {0.98f, 0.62f, 0.35f, 1}, {0.25f, 0.18f, 0.15f, 1}},  // sunset
      {{0.02f, 0.03f, 0.08f, 1}, {0.35f, 0.30f, 0.45f, 1}, {0.08f, 0.08f, 0.10f, 1}},  // night city
      {{0.95f, 0.95f, 0.95f, 1}, {0.55f, 0.57f, 0.60f, 1}, {0.15f, 0.15f, 0.16f, 1}},  // studio
  };
  for (int i = 0; i < 4; ++i) {
    const std::string name = "renderer/cuberenderer" + std::to_string(i);
    // A cube map that already loads under the name wins, so calling this again replaces nothing.
    if (Resources::Load<Cubemap>(name)) continue;
    auto cube = Cubemap::Gradient(kLooks[i].top, kLooks[i].horizon, kLooks[i].ground, 32);
    cube->name = name;
    Resources::RegisterAsset<Cubemap>(name, cube);
  }
}

}  // namespace vantrel
