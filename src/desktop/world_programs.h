// The world program's compiled variants (world_shaders.h) and the uniforms
// that every draw of one view shares. The view's uniforms are gathered once
// (BeginView) and handed to each variant the first time the view uses it,
// so a draw sets only what is its own (model matrix, material).
//
// Variants are compiled on first use: most scenes use a handful of the
// possible ones, and each costs the driver some milliseconds to compile.
//
// Threading: main thread only, with the window's GL context current.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "desktop/gl_resources.h"
#include "desktop/world_shaders.h"
#include "platform/math/geometry.h"
#include "platform/math/math.h"

namespace vantrel {

// The texture units the world program samples.
struct WorldTextureUnits {
  static constexpr int kMain = 0;
  static constexpr int kCube = 1;
  static constexpr int kFirstLayer = 2;  // four terrain layers: 2 to 5
  static constexpr int kSplat = 6;
  static constexpr int kShadow = 7;
};

class WorldPrograms {
 public:
  struct ViewUniforms {
    Matrix4x4 viewProjection;
    Vector3 sunDirection;
    Color sunColor;  // linear, with the renderer's gain
    Color ambient;   // linear, with the renderer's gain
    Vector3 cameraPosition;
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 1;
    bool simple = false;  // vertex-lit camera: no highlights on the paint
    int pointCount = 0;
    float pointPositions[16] = {};  // xyz and range of each
    float pointColors[12] = {};
    bool shadowed = false;
    Matrix4x4 shadowMatrix;
    float shadowNormalOffset = 0;
    float shadowParams[4] = {};  // texel size, strength, fade start, fade end
  };

  // Builds the plain lit variant, to learn at once whether the driver takes
  // the sources; false with `error` set when it does not.
  bool Init(std::string& error);

  // The uniforms of the view about to be drawn.
  void BeginView(const ViewUniforms& uniforms);

  // Makes the variant for `mode` current (shadowed as the view is, textured
  // when a main texture is bound) and gives it the view's uniforms if it
  // has not had them yet. Null when the driver refused to build it (said
  // once in the log); the caller skips that draw.
  GlProgram* Use(shaders::Mode mode, bool textured);

  // Another program was made current: the next Use binds again.
  void Forget() { current_ = nullptr; }

 private:
  struct Entry {
    std::unique_ptr<GlProgram> program;
    uint64_t viewSerial = 0;
  };
  GlProgram* Build(const shaders::WorldVariant& variant, std::string& error);
  void Apply(GlProgram& program) const;

  std::map<int, Entry> variants_;
  std::set<int> refused_;
  ViewUniforms view_;
  uint64_t viewSerial_ = 0;
  GlProgram* current_ = nullptr;
};

}  // namespace vantrel
