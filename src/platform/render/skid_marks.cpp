#include "platform/render/skid_marks.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/time.h"

namespace vantrel {

SkidMarks::SkidMarks(int capacity) : ring_(static_cast<size_t>(std::max(1, capacity))) {
  mesh_->name = "SkidMarks";
}

void SkidMarks::AddPoint(int trail, Vector3 point, Vector3 normal, float strength) {
  if (trail < 0 || trail >= kMaxTrails) return;
  Trail& t = trails_[static_cast<size_t>(trail)];
  const Vector3 up = normal.sqrMagnitude() > 1e-6f ? normal.normalized() : Vector3::up();
  const Vector3 at = point + up * lift;
  if (t.active && Vector3::Distance(at, t.point) < minStep) return;
  // The mark lies across the way the wheel went, in the ground's plane.
  Vector3 side;
  if (t.active) side = Vector3::Cross(up, at - t.point);
  if (side.sqrMagnitude() < 1e-8f) {
    t.active = true;
    t.point = at;
    t.left = t.right = at;
    return;
  }
  side = side.normalized() * (width * 0.5f);
  const Vector3 left = at - side, right = at + side;
  // A fresh trail's first quad starts square at its first point.
  const bool fresh = t.left == t.right;
  const Vector3 prevLeft = fresh ? t.point - side : t.left;
  const Vector3 prevRight = fresh ? t.point + side : t.right;
  SkidQuad q;
  q.corners[0] = prevLeft;
  q.corners[1] = left;
  q.corners[2] = right;
  q.corners[3] = prevRight;
  q.strength = Mathf::Clamp01(strength);
  Push(q);
  t.point = at;
  t.left = left;
  t.right = right;
}

void SkidMarks::EndTrail(int trail) {
  if (trail >= 0 && trail < kMaxTrails) trails_[static_cast<size_t>(trail)].active = false;
}

void SkidMarks::Clear() {
  head_ = 0;
  count_ = 0;
  for (Trail& t : trails_) t.active = false;
  dirty_ = true;
}

void SkidMarks::Push(const SkidQuad& quad) {
  ring_[static_cast<size_t>(head_)] = quad;
  head_ = (head_ + 1) % capacity();
  count_ = std::min(count_ + 1, capacity());
  dirty_ = true;
}

std::vector<SkidQuad> SkidMarks::quads() const {
  std::vector<SkidQuad> out;
  out.reserve(static_cast<size_t>(count_));
  const int start = (head_ - count_ + capacity()) % capacity();
  for (int i = 0; i < count_; ++i)
    out.push_back(ring_[static_cast<size_t>((start + i) % capacity())]);
  return out;
}

float SkidMarks::AlphaOf(const SkidQuad& quad) const {
  if (!(lifetime > 0)) return 0;
  // Full for the first half of the life, then a smooth fade.
  const float t = Mathf::Clamp01((quad.age / lifetime - 0.5f) * 2);
  return quad.strength * (1 - t * t * (3 - 2 * t));
}

void SkidMarks::Simulate(float dt) {
  if (count_ == 0 || !(dt > 0)) return;
  const int start = (head_ - count_ + capacity()) % capacity();
  for (int i = 0; i < count_; ++i) ring_[static_cast<size_t>((start + i) % capacity())].age += dt;
  // The oldest are first: drop them while faded out.
  while (count_ > 0) {
    const SkidQuad& oldest = ring_[static_cast<size_t>((head_ - count_ + capacity()) % capacity())];
    if (oldest.age < lifetime) break;
    --count_;
  }
  dirty_ = true;
}

const std::shared_ptr<Mesh>& SkidMarks::mesh() {
  if (dirty_) Rebuild();
  return mesh_;
}

void SkidMarks::Rebuild() {
  dirty_ = false;
  Mesh& m = *mesh_;
  m.vertices.clear();
  m.normals.clear();
  m.uv.clear();
  m.colors.clear();
  m.triangles.clear();
  const int start = (head_ - count_ + capacity()) % capacity();
  for (int i = 0; i < count_; ++i) {
    const SkidQuad& q = ring_[static_cast<size_t>((start + i) % capacity())];
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const float a = AlphaOf(q);
    static constexpr float kU[4] = {0, 0, 1, 1}, kV[4] = {0, 1, 1, 0};
    for (int k = 0; k < 4; ++k) {
      m.vertices.push_back(q.corners[k]);
      m.normals.push_back(Vector3::up());
      m.uv.push_back({kU[k], kV[k]});
      m.colors.push_back(Color(1, 1, 1, a));
    }
    // Corners round the quad clockwise seen from above: a front face.
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m.RecalculateBounds();
}

void SkidMarks::Update() {
  Simulate(Time::deltaTime());
  // The renderer beside draws the mesh as it stands after this frame. Without
  // a window nothing draws it, and rebuilding it every frame cost a headless
  // run about 5 % of its time; mesh() still brings it up to date on demand.
  if (!Application::isHeadless()) mesh();
}

}  // namespace vantrel
