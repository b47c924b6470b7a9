// Tire marks left on the ground: a ring buffer of quads, each wheel's trail
// a strip of them joined end to end, fading out over `lifetime` seconds of
// scaled time. The quads are kept as data and as one mesh (world space) that
// a MeshRenderer on the same object draws with the marks' material in one
// call; when the buffer is full the oldest quad gives way to the newest.
//
// Threading: main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/mesh.h"

namespace vantrel {

struct SkidQuad {
  // Round the quad seen from above: the earlier left and right edge
  // points, then the later right and left ones.
  Vector3 corners[4];
  float strength = 1;  // 0..1: the alpha of a fresh mark
  float age = 0;       // seconds
};

class SkidMarks : public Component {
 public:
  static constexpr int kMaxTrails = 8;

  explicit SkidMarks(int capacity = 512);

  float lifetime = 20;    // seconds until a mark has faded away
  float width = 0.24f;    // metres across a mark
  float minStep = 0.35f;  // metres a trail moves before it lays its next quad
  float lift = 0.1f;      // metres above the contact, over the drawn road surface

  // Extends trail `trail` (one per wheel, 0..kMaxTrails-1) to `point` on a
  // ground of normal `normal`, darkness `strength` (0..1). The first point
  // of a trail, and any point after EndTrail, only starts it.
  void AddPoint(int trail, Vector3 point, Vector3 normal, float strength);
  // The wheel stopped sliding: its next point starts a new mark.
  void EndTrail(int trail);
  void Clear();

  int capacity() const { return static_cast<int>(ring_.size()); }
  int count() const { return count_; }
  // The live quads, oldest first.
  std::vector<SkidQuad> quads() const;
  // The alpha a quad of `strength` and `age` is drawn with.
  float AlphaOf(const SkidQuad& quad) const;

  // Ages the marks by `dt`, drops those faded out and brings the mesh up to
  // date; Update calls it with the scaled frame time.
  void Simulate(float dt);
  // The drawn mesh: four vertices per live quad, the alpha in the vertex
  // colours. Rebuilt only when something changed.
  const std::shared_ptr<Mesh>& mesh();

  void Update() override;

 private:
  struct Trail {
    bool active = false;
    Vector3 point, left, right;
  };
  void Push(const SkidQuad& quad);
  void Rebuild();

  std::vector<SkidQuad> ring_;
  int head_ = 0;  // where the next quad goes
  int count_ = 0;
  std::array<Trail, kMaxTrails> trails_;
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  bool dirty_ = true;
};

}  // namespace vantrel
