/*
 * Builds world shader variants on demand and hands each draw its program, bound and carrying the
 * current view's uniforms. BeginView stores the view and raises a serial; Use reduces the request
 * to a key, finds or builds the program, binds it when it is not current, and uploads the view
 * only if the entry's serial differs. Both serials start at zero, so BeginView must run before the
 * first Use, or no view uniforms are sent.
 */
#include "desktop/world_programs.h"

#include "platform/core/log.h"

namespace vantrel {

using namespace shaders;

namespace {

// Only the lit modes read the shadow map, and the terrain samples its
// layers instead of a main texture: their other variants would be copies.
WorldVariant Normalized(Mode mode, bool shadowed, bool textured) {
  const bool lit = mode == kLit || mode == kTransparent || mode == kCar || mode == kTerrain;
  // Unlit asked for with both flags true becomes {kUnlit, false, true}, so shadowed and plain
  // views share one program.
  return {mode, lit && shadowed, mode != kTerrain && textured};
}

int KeyOf(const WorldVariant& v) {
  // The two flags fill the low bits under the mode, so keys cannot collide: a shadowed, textured
  // kCar is 4 * 4 + 2 + 1 = 19.
  return static_cast<int>(v.mode) * 4 + (v.shadowed ? 2 : 0) + (v.textured ? 1 : 0);
}

}  // namespace

bool WorldPrograms::Init(std::string& error) {
  return Build(Normalized(kLit, false, false), error) != nullptr;
}

GlProgram* WorldPrograms::Build(const WorldVariant& variant, std::string& error) {
  Entry& entry = variants_[KeyOf(variant)];
  if (entry.program) return entry.program.get();
  auto program = std::make_unique<GlProgram>();
  if (!program->Build(WorldVertexSource(variant.shadowed).c_str(),
                      WorldFragmentSource(variant).c_str(), error)) {
    // Takes back the empty entry that the lookup above inserted.
    variants_.erase(KeyOf(variant));
    return nullptr;
  }
  // glUniform calls write to the bound program, so this comes first. Samplers start at unit 0, and
  // GL rejects a draw whose samplers of different types share a unit.
  program->Use();
  glUniform1i(program->Uniform("uTex"), WorldTextureUnits::kMain);
  glUniform1i(program->Uniform("uCube"), WorldTextureUnits::kCube);
  glUniform1i(program->Uniform("uLayer0"), WorldTextureUnits::kFirstLayer);
  glUniform1i(program->Uniform("uLayer1"), WorldTextureUnits::kFirstLayer + 1);
  glUniform1i(program->Uniform("uLayer2"), WorldTextureUnits::kFirstLayer + 2);
  glUniform1i(program->Uniform("uLayer3"), WorldTextureUnits::kFirstLayer + 3);
  glUniform1i(program->Uniform("uSplat"), WorldTextureUnits::kSplat);
  glUniform1i(program->Uniform("uShadowMap"), WorldTextureUnits::kShadow);
  glUniform1i(program->Uniform("uReceiveShadow"), 1);
  // Scale one, offset zero: left at GL's initial zeros, every UV would collapse to one point.
  glUniform4f(program->Uniform("uUVTransform"), 1, 1, 0, 0);
  current_ = program.get();
  entry.program = std::move(program);
  return entry.program.get();
}

void WorldPrograms::BeginView(const ViewUniforms& uniforms) {
  view_ = uniforms;
  ++viewSerial_;
}

GlProgram* WorldPrograms::Use(Mode mode, bool textured) {
  const WorldVariant variant = Normalized(mode, view_.shadowed, textured);
  auto it = variants_.find(KeyOf(variant));
  GlProgram* program = it != variants_.end() ? it->second.program.get() : nullptr;
  if (!program) {
    if (refused_.count(KeyOf(variant))) return nullptr;
    std::string error;
    program = Build(variant, error);
    if (!program) {
      // Said once: a refused variant stays refused, and its draws are skipped.
      refused_.insert(KeyOf(variant));
      Debug::LogError("renderer: the driver refused a world shader variant (mode " +
                      std::to_string(static_cast<int>(mode)) + "): " + error);
      return nullptr;
    }
    // The earlier iterator was taken before Build inserted the entry, and the serial below needs
    // the new one.
    it = variants_.find(KeyOf(variant));
  }
  if (current_ != program) {
    program->Use();
    current_ = program;
  }
  if (it->second.viewSerial != viewSerial_) {
    Apply(*program);
    it->second.viewSerial = viewSerial_;
  }
  return program;
}

void WorldPrograms::Apply(GlProgram& p) const {
  const ViewUniforms& u = view_;
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, u.viewProjection.data());
  glUniform3f(p.Uniform("uSunDir"), u.sunDirection.x, u.sunDirection.y, u.sunDirection.z);
  glUniform3f(p.Uniform("uSunColor"), u.sunColor.r, u.sunColor.g, u.sunColor.b);
  glUniform3f(p.Uniform("uAmbient"), u.ambient.r, u.ambient.g, u.ambient.b);
  glUniform3f(p.Uniform("uCamPos"), u.cameraPosition.x, u.cameraPosition.y, u.cameraPosition.z);
  glUniform1i(p.Uniform("uFog"), u.fog ? 1 : 0);
  glUniform3f(p.Uniform("uFogColor"), u.fogColor.r, u.fogColor.g, u.fogColor.b);
  glUniform2f(p.Uniform("uFogRange"), u.fogStart, u.fogEnd);
  glUniform1i(p.Uniform("uSimple"), u.simple ? 1 : 0);
  glUniform1i(p.Uniform("uPointCount"), u.pointCount);
  // Four lights are sent whatever the count. The shader loops up to uPointCount, so pointCount
  // must not exceed 4.
  glUniform4fv(p.Uniform("uPointPos"), 4, u.pointPositions);
  glUniform3fv(p.Uniform("uPointColor"), 4, u.pointColors);
  if (u.shadowed) {
    glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, u.shadowMatrix.data());
    glUniform1f(p.Uniform("uShadowNormalOffset"), u.shadowNormalOffset);
    glUniform4fv(p.Uniform("uShadowParams"), 1, u.shadowParams);
  }
}

}  // namespace vantrel
