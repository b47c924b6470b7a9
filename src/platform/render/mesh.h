// Triangle meshes and the builders that make the game's geometry from
// primitives (boxes, planes, cylinders, spheres, height grids), plus the
// joining of parts into one mesh for cars and buildings.
//
// Winding: a triangle (a, b, c) is a front face when it runs clockwise seen
// from the side its normal points to. In our left-handed coordinates that
// makes Cross(b - a, c - a) point outwards, the same way as the normals. The
// renderer draws with glFrontFace(GL_CW) and culls back faces
// (platform/geometry.h explains why no mirror happens on the way to the
// screen). Every builder here emits outward normals and clockwise fronts.
//
// Threading: main thread only, like everything a renderer reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/math.h"

namespace vantrel {

// A run of the triangle list drawn with one material: indexCount indices
// (three per triangle) from indexStart.
struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

class Mesh;
namespace Meshes {
void AppendTransformed(Mesh& into, const Mesh& part, const Matrix4x4& matrix);
}  // namespace Meshes

class Mesh {
 public:
  std::string name;
  // Per-vertex channels. normals, uv and colors are each either empty or as
  // long as vertices.
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  // Three indices per triangle, clockwise fronts.
  std::vector<uint32_t> triangles;
  // Runs of `triangles`, one per material slot of the renderer. Empty means
  // one sub-mesh of every triangle, which is what most meshes are. Appending
  // triangles later does not extend them.
  std::vector<SubMesh> subMeshes;
  // Object-space box around the vertices: kept by RecalculateBounds, not by
  // editing vertices directly.
  Bounds bounds;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  // Sub-mesh i, clipped to the triangle list; an empty run when i is out of
  // range.
  SubMesh GetSubMesh(int i) const;

  // Smooth normals: each vertex gets the area-weighted mean of the faces
  // that use it. Vertices shared by no triangle get +Y.
  void RecalculateNormals();
  void RecalculateBounds();
  void Clear();

  // Bumped by every change so that a renderer knows when to upload again.
  // Code that edits the public vectors calls MarkChanged (the Recalculate
  // calls do it themselves).
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  friend void Meshes::AppendTransformed(Mesh& into, const Mesh& part, const Matrix4x4& matrix);
  // Folds vertices [from, end) into the box of the ones before.
  void FoldBounds(size_t from, Vector3 lo, Vector3 hi);

  uint64_t version_ = 1;
  // The corners RecalculateBounds found, over how many vertices, at which
  // version: a mesh built by many appends extends its box by the new
  // vertices only, with the very values a full pass would give.
  Vector3 foldLo_, foldHi_;
  size_t foldCount_ = 0;
  uint64_t foldVersion_ = 0;
};

namespace Meshes {

// A box centred on the origin: 24 vertices (4 per face, so that each face
// has its own flat normal and a full 0..1 texture), 12 triangles.
std::shared_ptr<Mesh> Box(Vector3 size, Color color = Color::white());

// A flat grid in the XZ plane centred on the origin, facing +Y, with
// `subdivisions` cells along each side (at least 1). UV runs 0..1 with u
// along +X and v along +Z.
std::shared_ptr<Mesh> Plane(float width, float length, int subdivisions = 1,
                            Color color = Color::white());

// A closed cylinder about the Y axis, centred on the origin (y from
// -height/2 to +height/2), with `segments` sides (at least 3). The side has
// smooth normals and a duplicated seam at angle 0 (+Z) for its texture; the
// caps are flat.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16,
                               Color color = Color::white());

// A latitude-longitude sphere centred on the origin: `segments` meridians
// (at least 3) and segments / 2 bands (at least 2).
std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, Color color = Color::white());

// A terrain-like grid of resolution x resolution samples. heights01 holds
// rows along +Z (sample (x, z) at index z * resolution + x), each 0..1 of
// size.y. The grid spans 0..size.x and 0..size.z from the origin corner, as
// a terrain does. Empty when resolution < 2 or heights01 has the wrong length.
std::shared_ptr<Mesh> FromHeights(const std::vector<float>& heights01, int resolution, Vector3 size,
                                  Color color = Color::white());

// Adds `part`, scaled, then rotated, then moved by `offset`, to `into`.
// Normals follow (inverse-transpose for non-uniform scale) and a mirroring
// scale flips the winding so fronts stay clockwise. A channel that only one
// side has is filled with defaults (+Y normal, zero uv, white) for the other.
void Append(Mesh& into, const Mesh& part, Vector3 offset, Quaternion rotation = Quaternion(),
            Vector3 scale = Vector3::one());
// The same with a full object matrix per part.
void AppendTransformed(Mesh& into, const Mesh& part, const Matrix4x4& matrix);
// One mesh from many parts, each with its matrix. Null parts are skipped.
using MeshParts = std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>;
std::shared_ptr<Mesh> Merge(const MeshParts& parts, const std::string& name = "Merged");
// One mesh with a sub-mesh per group of parts, in group order, so that each
// group takes the material of its slot.
std::shared_ptr<Mesh> MergeSubMeshes(const std::vector<MeshParts>& groups,
                                     const std::string& name = "Merged");

}  // namespace Meshes

}  // namespace vantrel
