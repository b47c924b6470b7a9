/*
 * Compiles shader programs and mirrors textures, cube maps and meshes as OpenGL objects, created
 * and refreshed on demand. The three cache lookups share one pattern: find or create the entry by
 * raw address, compare its weak pointer with the caller's shared pointer to notice a reused
 * address, and upload when the stored version differs from the data's. The weak pointers keep no
 * data alive, which is how Sweep recognises entries to delete. A successful lookup leaves the
 * object it returns bound.
 */
#include "desktop/gl_resources.h"

#include <algorithm>
#include <vector>

namespace vantrel {

// ---------------------------------------------------------------- programs

GlProgram::~GlProgram() {
  // An id of 0 means no program is held; the guard then makes no GL call, so an unbuilt object can
  // be destroyed without a context.
  if (id_) glDeleteProgram(id_);
}

namespace {
// Returns a shader the caller must delete, or 0 after deleting the failed shader and putting the
// stage name and the driver's log in `error`.
GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled, so it is a valid empty string even if the driver writes nothing. Longer logs
    // are cut to 2047 characters.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

// Each failure exit releases what the earlier steps created, so a false return leaves no GL object
// of this call behind.
bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; GL frees them when the program itself
  // goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

// Looks each name up once. A location of -1 for an unknown or optimised-out uniform is cached too,
// and glUniform calls ignore it. Call this only after Build has succeeded, since a -1 obtained
// earlier would stay in the map.
GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

// ---------------------------------------------------------------- caches

GlCache::~GlCache() {
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
  for (auto& [key, e] : cubes_) glDeleteTextures(1, &e.id);
  for (auto& [key, e] : meshes_) {
    glDeleteVertexArrays(1, &e.gl.vao);
    glDeleteBuffers(1, &e.gl.vbo);
    glDeleteBuffers(1, &e.gl.ebo);
  }
}

// Records the layout into the bound vertex array, with the bound GL_ARRAY_BUFFER as its source, so
// both must be bound first. The float offsets run 0, 3, 6, 8, which is bytes 0, 12, 24, 32 in a
// stride of 48. The sizes must add up to kFloatsPerVertex.
void GlCache::SetVertexLayout() {
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const int sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[i]);
  }
}

GLuint GlCache::Texture(const std::shared_ptr<Texture2D>& texture, bool repeat) {
  if (!texture) return 0;
  // A new address gets an empty entry whose weak pointer locks to null, so new and reused
  // addresses both take the branch below.
  TextureEntry& e = textures_[texture.get()];
  if (e.owner.lock() != texture) {
    // A new texture, or another one at the address of a freed one.
    e.owner = texture;
    // 0 stands for "nothing uploaded" and relies on the data's own version not being 0. An
    // existing GL name is kept and its contents replaced.
    e.version = 0;
  }
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  if (e.version != texture->version()) {
    e.version = texture->version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    // The smaller levels are derived from level 0, so they must be rebuilt after each upload or
    // distant surfaces would show the old pixels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // Wrapping is stored in the texture object, not per draw, so it is set on each call: the same
  // texture may be asked for with both modes, and the last call wins.
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return e.id;
}

GLuint GlCache::Cube(const std::shared_ptr<Cubemap>& cubemap) {
  if (!cubemap) return 0;
  CubeEntry& e = cubes_[cubemap.get()];
  if (e.owner.lock() != cubemap) {
    e.owner = cubemap;
    e.version = 0;
  }
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_CUBE_MAP, e.id);
  if (e.version != cubemap->version()) {
    e.version = cubemap->version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sampled with our world directions, OpenGL's faces hold the same
    // pictures as ours with the rows in the other order (it counts rows
    // from the top): only a vertical flip per face is needed.
    const int n = cubemap->faceSize();
    std::vector<uint8_t> flipped(static_cast<size_t>(n) * n * 4);
    // Face f goes to GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, so the faces array has to follow GL's
    // order: +X, -X, +Y, -Y, +Z, -Z.
    for (int f = 0; f < 6; ++f) {
      const auto& face = cubemap->faces[static_cast<size_t>(f)];
      if (face && face->width() == n && face->height() == n) {
        const auto& src = face->pixels();
        const size_t stride = static_cast<size_t>(n) * 4;
        // With n = 4 a row is 16 bytes, and row 0 (bytes 0 to 15) lands in row 3 (bytes 48 to 63).
        for (int y = 0; y < n; ++y)
          std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)),
                      stride,
                      flipped.begin() +
                          static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(n - 1 - y)));
      } else {
        // A missing or wrongly sized face becomes half-transparent grey. Skipping it would leave
        // the cube map incomplete, because GL needs six faces of equal size.
        std::fill(flipped.begin(), flipped.end(), uint8_t{128});
      }
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, n, n, 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    }
    // Only level 0 exists, so the minifying filter must not use mipmaps; GL's default one does and
    // would make the texture incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  }
  return e.id;
}

// Returns null when there is nothing to draw. Otherwise the pointer refers to the map entry, which
// does not move when others are added, and stays valid until Sweep or the destructor removes it.
const GlMesh* GlCache::Mesh(const std::shared_ptr<vantrel::Mesh>& mesh) {
  if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) return nullptr;
  MeshEntry& e = meshes_[mesh.get()];
  if (e.owner.lock() != mesh) {
    e.owner = mesh;
    e.gl.version = 0;
  }
  if (!e.gl.vao) {
    glGenVertexArrays(1, &e.gl.vao);
    glGenBuffers(1, &e.gl.vbo);
    glGenBuffers(1, &e.gl.ebo);
    glBindVertexArray(e.gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vbo);
    // The element buffer binding is part of the vertex array's state, so it is made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.ebo);
    SetVertexLayout();
  }
  glBindVertexArray(e.gl.vao);
  if (e.gl.version != mesh->version()) {
    e.gl.version = mesh->version();
    const size_t n = mesh->vertices.size();
    // An optional array counts only if it has one element per vertex. Otherwise a default fills in
    // (up, zero uv or white), which also prevents reads past a short array.
    const bool hasNormals = mesh->normals.size() == n;
    const bool hasUv = mesh->uv.size() == n;
    const bool hasColors = mesh->colors.size() == n;
    std::vector<float> data;
    data.reserve(n * kFloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
      const Vector3 p = mesh->vertices[i];
      const Vector3 nn = hasNormals ? mesh->normals[i] : Vector3::up();
      const Vector2 t = hasUv ? mesh->uv[i] : Vector2();
      const Color c = hasColors ? mesh->colors[i] : Color::white();
      data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    // Indices past the vertices would read outside the buffer; such a
    // mesh is drawn without its broken triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh->triangles.size());
    // Ranges are recomputed for the filtered indices. If the first sub-mesh has 6 indices and one
    // bad triangle, it becomes {0, 3} and the next starts at 3, not 6. An empty sub-mesh still
    // gets an entry, so positions match the mesh's numbering.
    e.gl.subMeshes.clear();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
      const SubMesh range = mesh->GetSubMesh(sub);
      const size_t first = indices.size();
      const size_t end = static_cast<size_t>(range.indexStart) + range.indexCount;
      // The bound drops an incomplete last triangle: with start 0 and count 7, i takes 0 and 3,
      // and the seventh index is ignored.
      for (size_t i = range.indexStart; i + 2 < end; i += 3) {
        const uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1],
                       c = mesh->triangles[i + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
      }
      e.gl.subMeshes.emplace_back(static_cast<GLsizei>(first),
                                  static_cast<GLsizei>(indices.size() - first));
    }
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    e.gl.indexCount = static_cast<GLsizei>(indices.size());
  }
  return &e.gl;
}

// Pointers returned by Mesh for expired meshes dangle after this call. Each loop continues from
// the iterator erase returns, as the erased one is no longer valid.
void GlCache::Sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = cubes_.begin(); it != cubes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = cubes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.gl.vao);
      glDeleteBuffers(1, &it->second.gl.vbo);
      glDeleteBuffers(1, &it->second.gl.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vantrel
