// OpenGL objects made from the engine's data: shader programs, and caches
// that upload textures, cube maps and meshes once and again only when their
// version changes. Entries are keyed by the data's shared pointer and dropped
// (with their GL objects) once nothing else holds the data.
//
// Threading: main thread only, with the window's GL context current.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace vantrel {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with `error` set when the driver refuses.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint> uniforms_;
};

// A mesh on the GPU: interleaved position, normal, uv and colour.
struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  // Per sub-mesh of the mesh: first index and index count in the buffer.
  std::vector<std::pair<GLsizei, GLsizei>> subMeshes;
  uint64_t version = 0;
};

class GlCache {
 public:
  GlCache() = default;
  ~GlCache();
  GlCache(const GlCache&) = delete;
  GlCache& operator=(const GlCache&) = delete;

  // Rows from the bottom go up as they are, so texture coordinate v = 0 is
  // the bottom row. `repeat` chooses wrapping over clamping.
  GLuint Texture(const std::shared_ptr<Texture2D>& texture, bool repeat = true);
  // Faces remapped to OpenGL's cube-map layout (see platform/material.h);
  // sample it with world directions.
  GLuint Cube(const std::shared_ptr<Cubemap>& cubemap);
  const GlMesh* Mesh(const std::shared_ptr<vantrel::Mesh>& mesh);
  // Deletes the GL objects of data that nobody else holds any more.
  void Sweep();

  // Interleaved vertex layout shared by every mesh and dynamic buffer:
  // position (3), normal (3), uv (2), colour (4) floats.
  static constexpr int kFloatsPerVertex = 12;
  static void SetVertexLayout();

 private:
  struct TextureEntry {
    std::weak_ptr<Texture2D> owner;
    GLuint id = 0;
    uint64_t version = 0;
  };
  struct CubeEntry {
    std::weak_ptr<Cubemap> owner;
    GLuint id = 0;
    uint64_t version = 0;
  };
  struct MeshEntry {
    std::weak_ptr<vantrel::Mesh> owner;
    GlMesh gl;
  };
  std::map<const void*, TextureEntry> textures_;
  std::map<const void*, CubeEntry> cubes_;
  std::map<const void*, MeshEntry> meshes_;
};

}  // namespace vantrel
