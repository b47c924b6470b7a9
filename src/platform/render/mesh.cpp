#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  const size_t n = vertices.size();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    // Unnormalised: its length is twice the area, which weights the mean.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& v : normals) {
    const Vector3 unit = v.normalized();
    v = unit == Vector3::zero() ? Vector3::up() : unit;
  }
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    MarkChanged();
    return;
  }
  FoldBounds(0, vertices[0], vertices[0]);
}

void Mesh::FoldBounds(size_t from, Vector3 lo, Vector3 hi) {
  for (size_t i = from; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds.SetMinMax(lo, hi);
  MarkChanged();
  foldLo_ = lo;
  foldHi_ = hi;
  foldCount_ = vertices.size();
  foldVersion_ = version_;
}

SubMesh Mesh::GetSubMesh(int i) const {
  const uint32_t total = static_cast<uint32_t>(triangles.size());
  if (subMeshes.empty()) return i == 0 ? SubMesh{0, total} : SubMesh{};
  if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
  SubMesh s = subMeshes[static_cast<size_t>(i)];
  s.indexStart = std::min(s.indexStart, total);
  s.indexCount = std::min(s.indexCount, total - s.indexStart);
  return s;
}

void Mesh::Clear() {
  subMeshes.clear();
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds = Bounds();
  MarkChanged();
}

namespace Meshes {
namespace {

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv, Color c) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  m.colors.push_back(c);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// Two clockwise triangles over a quad given corner indices as a viewer in
// front of it sees them.
void AddQuad(Mesh& m, uint32_t bottomLeft, uint32_t topLeft, uint32_t topRight,
             uint32_t bottomRight) {
  AddTriangle(m, bottomLeft, topLeft, topRight);
  AddTriangle(m, bottomLeft, topRight, bottomRight);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  m->RecalculateBounds();
  return m;
}

// A point on the unit circle in the XZ plane; angle 0 is +Z and a growing
// angle turns towards +X, as a positive yaw does.
Vector3 Around(float radians) { return {std::sin(radians), 0, std::cos(radians)}; }

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const Vector3 h = size * 0.5f;
  // Each face as its outward normal with the right and up directions of a
  // viewer looking at it from outside (up x right = normal in left-handed
  // terms), and the half sizes along them.
  struct Face {
    Vector3 normal, right, up;
  };
  const Face faces[6] = {
      {Vector3::right(), Vector3::forward(), Vector3::up()},
      {Vector3::left(), Vector3::back(), Vector3::up()},
      {Vector3::up(), Vector3::right(), Vector3::forward()},
      {Vector3::down(), Vector3::right(), Vector3::back()},
      {Vector3::forward(), Vector3::left(), Vector3::up()},
      {Vector3::back(), Vector3::right(), Vector3::up()},
  };
  for (const Face& f : faces) {
    const Vector3 c = Vector3::Scale(f.normal, h);
    const Vector3 r = Vector3::Scale(f.right, h);
    const Vector3 u = Vector3::Scale(f.up, h);
    const uint32_t bl = AddVertex(*m, c - r - u, f.normal, {0, 0}, color);
    const uint32_t tl = AddVertex(*m, c - r + u, f.normal, {0, 1}, color);
    const uint32_t tr = AddVertex(*m, c + r + u, f.normal, {1, 1}, color);
    const uint32_t br = AddVertex(*m, c + r - u, f.normal, {1, 0}, color);
    AddQuad(*m, bl, tl, tr, br);
  }
  return Finish(m);
}

std::shared_ptr<Mesh> Plane(float width, float length, int subdivisions, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const int n = std::max(1, subdivisions);
  for (int iz = 0; iz <= n; ++iz)
    for (int ix = 0; ix <= n; ++ix) {
      const float u = static_cast<float>(ix) / n, v = static_cast<float>(iz) / n;
      AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * length}, Vector3::up(), {u, v}, color);
    }
  // Seen from above (+Y) with +Z up the screen, +X is to the right.
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix) {
      const auto at = [n](int x, int z) { return static_cast<uint32_t>(z * (n + 1) + x); };
      AddQuad(*m, at(ix, iz), at(ix, iz + 1), at(ix + 1, iz + 1), at(ix + 1, iz));
    }
  return Finish(m);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  const int n = std::max(3, segments);
  const float top = height * 0.5f, bottom = -height * 0.5f;
  const float step = 2 * Mathf::PI / n;
  // Side: a column of two vertices per angle, the seam repeated at the end.
  for (int i = 0; i <= n; ++i) {
    const Vector3 dir = Around(i * step);
    const float u = static_cast<float>(i) / n;
    AddVertex(*m, dir * radius + Vector3(0, bottom, 0), dir, {u, 0}, color);
    AddVertex(*m, dir * radius + Vector3(0, top, 0), dir, {u, 1}, color);
  }
  // From outside, a growing angle moves to the viewer's left, so column
  // i + 1 is the left edge of quad i.
  for (int i = 0; i < n; ++i) {
    const uint32_t rightBottom = 2 * i, rightTop = 2 * i + 1;
    AddQuad(*m, rightBottom + 2, rightTop + 2, rightTop, rightBottom);
  }
  // Caps: seen from above a growing angle runs clockwise, so the top cap
  // fans forwards and the bottom cap, seen from below, backwards.
  for (int cap = 0; cap < 2; ++cap) {
    const bool isTop = cap == 0;
    const Vector3 normal = isTop ? Vector3::up() : Vector3::down();
    const float y = isTop ? top : bottom;
    const uint32_t centre = AddVertex(*m, {0, y, 0}, normal, {0.5f, 0.5f}, color);
    const uint32_t first = centre + 1;
    for (int i = 0; i < n; ++i) {
      const Vector3 dir = Around(i * step);
      AddVertex(*m, dir * radius + Vector3(0, y, 0), normal,
                {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f}, color);
    }
    for (int i = 0; i < n; ++i) {
      const uint32_t a = first + i, b = first + (i + 1) % n;
      if (isTop)
        AddTriangle(*m, centre, a, b);
      else
        AddTriangle(*m, centre, b, a);
    }
  }
  return Finish(m);
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  const int lon = std::max(3, segments);
  const int lat = std::max(2, lon / 2);
  for (int j = 0; j <= lat; ++j) {
    const float polar = Mathf::PI * j / lat;  // 0 at the top pole
    for (int i = 0; i <= lon; ++i) {
      const float azimuth = 2 * Mathf::PI * i / lon;
      const Vector3 ring = Around(azimuth) * std::sin(polar);
      const Vector3 dir(ring.x, std::cos(polar), ring.z);
      AddVertex(*m, dir * radius, dir,
                {static_cast<float>(i) / lon, 1.0f - static_cast<float>(j) / lat}, color);
    }
  }
  const auto at = [lon](int i, int j) { return static_cast<uint32_t>(j * (lon + 1) + i); };
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) {
      // As on the cylinder, meridian i + 1 is the left edge seen from outside.
      const uint32_t bl = at(i + 1, j + 1), tl = at(i + 1, j), tr = at(i, j), br = at(i, j + 1);
      // The triangle that would shrink to a point at a pole is left out.
      if (j != 0) AddTriangle(*m, bl, tl, tr);
      if (j != lat - 1) AddTriangle(*m, bl, tr, br);
    }
  return Finish(m);
}

std::shared_ptr<Mesh> FromHeights(const std::vector<float>& heights01, int resolution, Vector3 size,
                                  Color color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Heights";
  if (resolution < 2 || heights01.size() != static_cast<size_t>(resolution) * resolution)
    return Finish(m);
  const float last = static_cast<float>(resolution - 1);
  for (int z = 0; z < resolution; ++z)
    for (int x = 0; x < resolution; ++x) {
      const float h = heights01[static_cast<size_t>(z) * resolution + x];
      AddVertex(*m, {x / last * size.x, h * size.y, z / last * size.z}, Vector3::up(),
                {x / last, z / last}, color);
    }
  const auto at = [resolution](int x, int z) { return static_cast<uint32_t>(z * resolution + x); };
  for (int z = 0; z + 1 < resolution; ++z)
    for (int x = 0; x + 1 < resolution; ++x)
      AddQuad(*m, at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
  m->RecalculateNormals();
  return Finish(m);
}

void AppendTransformed(Mesh& into, const Mesh& part, const Matrix4x4& matrix) {
  const size_t base = into.vertices.size();
  const size_t count = part.vertices.size();
  // A channel survives when either side has it; the side without gets defaults.
  const auto merge = [&](auto& dst, const auto& src, auto fallback, auto map) {
    const bool dstHas = base > 0 && dst.size() == base;
    const bool srcHas = count > 0 && src.size() == count;
    if (!dstHas && !srcHas) {
      dst.clear();
      return;
    }
    dst.resize(base, fallback);
    for (size_t i = 0; i < count; ++i) dst.push_back(srcHas ? map(src[i]) : fallback);
  };
  const Matrix4x4 normalMatrix = matrix.inverse().transpose();
  // Channels are read against the old vertex count, so positions go last.
  merge(into.normals, part.normals, Vector3::up(), [&](Vector3 n) {
    const Vector3 t = normalMatrix.MultiplyVector(n).normalized();
    return t == Vector3::zero() ? Vector3::up() : t;
  });
  merge(into.uv, part.uv, Vector2::zero(), [](Vector2 t) { return t; });
  merge(into.colors, part.colors, Color::white(), [](Color c) { return c; });
  into.vertices.reserve(base + count);
  for (const Vector3& v : part.vertices) into.vertices.push_back(matrix.MultiplyPoint3x4(v));

  // A mirroring matrix turns clockwise into counter-clockwise: swap two
  // corners to keep the fronts facing out.
  const Matrix4x4 linear = [&] {
    Matrix4x4 l = matrix;
    l(0, 3) = l(1, 3) = l(2, 3) = 0;
    return l;
  }();
  const bool mirrored = linear.determinant() < 0;
  const uint32_t offset = static_cast<uint32_t>(base);
  for (size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
    const uint32_t a = part.triangles[i] + offset, b = part.triangles[i + 1] + offset,
                   c = part.triangles[i + 2] + offset;
    if (mirrored)
      into.triangles.insert(into.triangles.end(), {a, c, b});
    else
      into.triangles.insert(into.triangles.end(), {a, b, c});
  }
  // The vertices before these are as the last bounds saw them unless the
  // mesh changed since (edits call MarkChanged).
  if (base > 0 && into.foldVersion_ == into.version_ && into.foldCount_ == base)
    into.FoldBounds(base, into.foldLo_, into.foldHi_);
  else
    into.RecalculateBounds();
}

void Append(Mesh& into, const Mesh& part, Vector3 offset, Quaternion rotation, Vector3 scale) {
  AppendTransformed(into, part, Matrix4x4::TRS(offset, rotation, scale));
}

std::shared_ptr<Mesh> Merge(const MeshParts& parts, const std::string& name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  for (const auto& [part, matrix] : parts)
    if (part) AppendTransformed(*m, *part, matrix);
  return Finish(m);
}

std::shared_ptr<Mesh> MergeSubMeshes(const std::vector<MeshParts>& groups,
                                     const std::string& name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  for (const MeshParts& group : groups) {
    const uint32_t start = static_cast<uint32_t>(m->triangles.size());
    for (const auto& [part, matrix] : group)
      if (part) AppendTransformed(*m, *part, matrix);
    m->subMeshes.push_back({start, static_cast<uint32_t>(m->triangles.size()) - start});
  }
  return Finish(m);
}

}  // namespace Meshes

}  // namespace vantrel
