#include "platform/physics/terrain.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace vantrel {

namespace {
constexpr int kMaxResolution = 4097;
// Cells per side of a block of the coarse height map a terrain keeps.
constexpr int kBlockCells = 8;
// Most cells a ray may cross for the field's own short-ray test.
constexpr int kShortRayCells = 9;

float Clamp01OrZero(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }

// Bullet's height field, with the highest sample of each block of cells:
// whether a box lies clear above the ground is then a look at a few blocks
// instead of a walk over every triangle under it.
class BlockedHeightfield final : public btHeightfieldTerrainShape {
 public:
  BlockedHeightfield(int n, const float* metres, float top, const btVector3& scale)
      : btHeightfieldTerrainShape(n, n, metres, 0, top, 1, false), n_(n), top_(top) {
    setUserIndex2(kTag);
    setLocalScaling(scale);
    blocks_ = (n - 2) / kBlockCells + 1;
    highest_.assign(static_cast<size_t>(blocks_) * blocks_, 0.0f);
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const float h = metres[static_cast<size_t>(z) * n + x];
        // A sample on a block's edge belongs to the blocks on both sides.
        for (int bz = std::max(0, (z - 1) / kBlockCells);
             bz <= std::min(blocks_ - 1, z / kBlockCells); ++bz)
          for (int bx = std::max(0, (x - 1) / kBlockCells);
               bx <= std::min(blocks_ - 1, x / kBlockCells); ++bx) {
            float& block = highest_[static_cast<size_t>(bz) * blocks_ + bx];
            block = std::max(block, h);
          }
      }
  }

  // Marks the shape as one of these: a cast by type would compare class
  // names on every ray and every body over the ground.
  static constexpr int kTag = 0x7e44a1;
  static const BlockedHeightfield* Of(const btCollisionShape* shape) {
    return shape && shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE &&
                   shape->getUserIndex2() == kTag
               ? static_cast<const BlockedHeightfield*>(shape)
               : nullptr;
  }

  // Bullet's ray test of the field for a segment that crosses few cells
  // (the field's own frame): the same triangles through the same triangle
  // test, without the set-up Bullet's walk costs a wheel's short ray. False
  // when the segment crosses too many cells: Bullet's own walk then runs.
  bool ShortRaycast(const btVector3& from, const btVector3& to,
                    btTriangleRaycastCallback& cb) const {
    if (m_flipQuadEdges || m_useDiamondSubdivision || m_useZigzagSubdivision ||
        m_flipTriangleWinding)
      return false;
    int x0 = Cell(std::min(from.x(), to.x()), 0), x1 = Cell(std::max(from.x(), to.x()), 0);
    int z0 = Cell(std::min(from.z(), to.z()), 2), z1 = Cell(std::max(from.z(), to.z()), 2);
    if (static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) > kShortRayCells) return false;
    x0 = std::max(x0, 0);
    z0 = std::max(z0, 0);
    x1 = std::min(x1, n_ - 2);
    z1 = std::min(z1, n_ - 2);
    btVector3 v[3];
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        // Bullet's split of a cell, in its order; the corners each read once.
        btVector3 near, farX, farZ, farXZ;
        getVertex(x, z, near);
        getVertex(x, z + 1, farZ);
        getVertex(x + 1, z, farX);
        getVertex(x + 1, z + 1, farXZ);
        v[0] = near, v[1] = farZ, v[2] = farX;
        cb.processTriangle(v, 2 * x, z);
        v[0] = farX, v[1] = farZ, v[2] = farXZ;
        cb.processTriangle(v, 2 * x + 1, z);
      }
    return true;
  }

  // The highest ground under the footprint of the box (in the field's own
  // frame, which Bullet centres on the field's bounding box).
  float HighestUnder(const btVector3& min, const btVector3& max) const {
    auto block = [&](float local, int axis) {
      return std::clamp(Cell(local, axis), 0, n_ - 2) / kBlockCells;
    };
    const int x0 = block(min.x(), 0), x1 = block(max.x(), 0);
    const int z0 = block(min.z(), 2), z1 = block(max.z(), 2);
    float highest = 0;
    for (int bz = z0; bz <= z1; ++bz)
      for (int bx = x0; bx <= x1; ++bx)
        highest = std::max(highest, highest_[static_cast<size_t>(bz) * blocks_ + bx]);
    return highest - top_ / 2;  // the frame's origin sits halfway up the field
  }

 private:
  // The cell a coordinate along axis 0 (x) or 2 (z) of the field's own
  // frame falls in, unclamped: the frame is centred on the field.
  int Cell(float local, int axis) const {
    const float size = getLocalScaling()[axis];
    return static_cast<int>(std::floor((local + (n_ - 1) * size / 2) / size));
  }

  int n_;
  float top_;
  int blocks_ = 1;
  std::vector<float> highest_;  // metres above the field's floor, per block
};

// Hands the field's triangle hits on to the ray's collector as Bullet's
// own ray test of a height field does.
class FieldRayBridge final : public btTriangleRaycastCallback {
 public:
  FieldRayBridge(const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result, const btCollisionObject& object)
      : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object) {
    m_hitFraction = result.m_closestHitFraction;
  }
  btScalar reportHit(const btVector3& normal, btScalar fraction, int partId,
                     int triangleIndex) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = partId;
    info.m_triangleIndex = triangleIndex;
    btCollisionWorld::LocalRayResult hit(&object_, &info,
                                         object_.getWorldTransform().getBasis() * normal, fraction);
    return result_.addSingleResult(hit, true);
  }

 private:
  btCollisionWorld::RayResultCallback& result_;
  const btCollisionObject& object_;
};

}  // namespace

namespace {
// The terrain shape of `field` and where its frame sits, or null. Terrains
// stand unrotated; a turned one is left to Bullet's own walks.
const BlockedHeightfield* UnturnedField(const btCollisionObject& field, btVector3& origin) {
  const BlockedHeightfield* shape = BlockedHeightfield::Of(field.getCollisionShape());
  const btTransform& pose = field.getWorldTransform();
  if (!shape || !(pose.getBasis() == btMatrix3x3::getIdentity())) return nullptr;
  origin = pose.getOrigin();
  return shape;
}
}  // namespace

bool RaycastTerrain(const btCollisionObject& field, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result) {
  btVector3 origin;
  const BlockedHeightfield* shape = UnturnedField(field, origin);
  if (!shape) return false;
  FieldRayBridge bridge(from - origin, to - origin, result, field);
  return shape->ShortRaycast(from - origin, to - origin, bridge);
}

bool TerrainClearBelow(const btCollisionObject& field, const btVector3& aabbMin,
                       const btVector3& aabbMax, float clearance) {
  btVector3 origin;
  const BlockedHeightfield* shape = UnturnedField(field, origin);
  if (!shape) return false;
  const btVector3 min = aabbMin - origin, max = aabbMax - origin;
  return min.y() > shape->HighestUnder(min, max) + clearance;
}

// ---------------------------------------------------------------- TerrainData

TerrainData::TerrainData() { SetHeightmapResolution(heightmapResolution); }

void TerrainData::SetHeightmapResolution(int n) {
  heightmapResolution = std::clamp(n, 2, kMaxResolution);
  heights.assign(static_cast<size_t>(heightmapResolution) * heightmapResolution, 0.0f);
}

float TerrainData::Sample(int x, int z) const {
  const int n = heightmapResolution;
  if (n < 1 || heights.size() != static_cast<size_t>(n) * n) return 0;
  x = std::clamp(x, 0, n - 1);
  z = std::clamp(z, 0, n - 1);
  return heights[static_cast<size_t>(z) * n + x];
}

float TerrainData::GetHeight(int x, int z) const { return Sample(x, z) * size.y; }

float TerrainData::GetInterpolatedHeight(float u, float v) const {
  const int n = heightmapResolution;
  if (n < 2) return 0;
  const float gx = Clamp01OrZero(u) * (n - 1), gz = Clamp01OrZero(v) * (n - 1);
  const int x0 = std::min(static_cast<int>(gx), n - 2), z0 = std::min(static_cast<int>(gz), n - 2);
  const float fx = gx - x0, fz = gz - z0;
  const float near = Mathf::LerpUnclamped(Sample(x0, z0), Sample(x0 + 1, z0), fx);
  const float far = Mathf::LerpUnclamped(Sample(x0, z0 + 1), Sample(x0 + 1, z0 + 1), fx);
  return Mathf::LerpUnclamped(near, far, fz) * size.y;
}

void TerrainData::SetHeights(int xBase, int zBase, int width, const std::vector<float>& values) {
  const int n = heightmapResolution;
  if (width <= 0 || heights.size() != static_cast<size_t>(n) * n) return;
  const int rows = static_cast<int>(values.size()) / width;
  for (int r = 0; r < rows; ++r) {
    const int z = zBase + r;
    if (z < 0 || z >= n) continue;
    for (int c = 0; c < width; ++c) {
      const int x = xBase + c;
      if (x < 0 || x >= n) continue;
      heights[static_cast<size_t>(z) * n + x] =
          Clamp01OrZero(values[static_cast<size_t>(r) * width + c]);
    }
  }
}

float TerrainData::Alphamap(int row, int col, int layer) const {
  if (row < 0 || row >= alphamapHeight || col < 0 || col >= alphamapWidth || layer < 0 ||
      layer >= alphamapLayers)
    return 0;
  const size_t i = (static_cast<size_t>(row) * alphamapWidth + col) * alphamapLayers + layer;
  return i < alphamaps.size() ? alphamaps[i] : 0.0f;
}

bool TerrainData::SetAlphamaps(int width, int height, int layers, std::vector<float> weights) {
  if (width < 0 || height < 0 || layers < 0 ||
      weights.size() != static_cast<size_t>(width) * height * layers)
    return false;
  alphamapWidth = width;
  alphamapHeight = height;
  alphamapLayers = layers;
  alphamaps = std::move(weights);
  return true;
}

// ---------------------------------------------------------------- Terrain

Terrain* Terrain::activeTerrain() {
  for (Terrain* t : FindObjectsOfType<Terrain>())
    if (t->isActiveAndEnabled()) return t;
  return nullptr;
}

Vector3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(Vector3 worldPosition) const {
  const TerrainData* data = terrainData.get();
  if (!data || data->heightmapResolution < 2) return 0;
  const Vector3 origin = GetPosition();
  const int n = data->heightmapResolution;
  auto grid = [n](float offset, float extent) {
    return extent != 0 ? Clamp01OrZero(offset / extent) * (n - 1) : 0.0f;
  };
  const float gx = grid(worldPosition.x - origin.x, data->size.x);
  const float gz = grid(worldPosition.z - origin.z, data->size.z);
  const int x0 = std::min(static_cast<int>(gx), n - 2), z0 = std::min(static_cast<int>(gz), n - 2);
  const float fx = gx - x0, fz = gz - z0;
  const float h00 = data->GetHeight(x0, z0), h10 = data->GetHeight(x0 + 1, z0);
  const float h01 = data->GetHeight(x0, z0 + 1), h11 = data->GetHeight(x0 + 1, z0 + 1);
  // Each cell is split along its diagonal from (x+1, z) to (x, z+1), as the
  // height-field collider splits it.
  if (fx + fz <= 1) return h00 + fx * (h10 - h00) + fz * (h01 - h00);
  return h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
}

// ---------------------------------------------------------------- HeightFieldCollider

std::shared_ptr<TerrainData> HeightFieldCollider::terrainData() const {
  if (data_) return data_;
  const Terrain* terrain = GetComponent<Terrain>();
  return terrain ? terrain->terrainData : nullptr;
}

void HeightFieldCollider::setTerrainData(std::shared_ptr<TerrainData> data) {
  data_ = std::move(data);
  MarkChanged();
}

Collider::Shape HeightFieldCollider::BuildShape(Vector3) const {
  Shape s;
  s.concave = true;
  const std::shared_ptr<TerrainData> data = terrainData();
  if (!data) return s;
  const int n = data->heightmapResolution;
  if (n < 2 || data->heights.size() != static_cast<size_t>(n) * n) {
    Debug::LogError("terrain of " + name() + " has a height map of the wrong size");
    return s;
  }
  const Vector3 size = data->size;
  const float top = std::max(std::fabs(size.y), 1e-4f);
  auto metres = std::make_shared<std::vector<float>>(data->heights.size());
  for (size_t i = 0; i < metres->size(); ++i) (*metres)[i] = Clamp01OrZero(data->heights[i]) * top;
  // Bullet centres the field on its bounding box: the box spans 0..top in
  // height and the whole terrain across, hence the offset.
  auto* field = new BlockedHeightfield(
      n, metres->data(), top,
      btVector3(std::fabs(size.x) / (n - 1), 1, std::fabs(size.z) / (n - 1)));
  field->buildAccelerator();
  s.shape = std::shared_ptr<btCollisionShape>(field, [metres](btCollisionShape* p) { delete p; });
  s.offset = {std::fabs(size.x) / 2, top / 2, std::fabs(size.z) / 2};
  return s;
}

}  // namespace vantrel
