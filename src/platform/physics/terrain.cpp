#include "platform/physics/terrain.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace vantrel {

namespace {
constexpr int kMaxResolution = 4097;

float Clamp01OrZero(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }
}  // namespace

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
  auto* field = new btHeightfieldTerrainShape(n, n, metres->data(), 0, top, 1, false);
  field->setLocalScaling(btVector3(std::fabs(size.x) / (n - 1), 1, std::fabs(size.z) / (n - 1)));
  field->buildAccelerator();
  s.shape = std::shared_ptr<btCollisionShape>(field, [metres](btCollisionShape* p) { delete p; });
  s.offset = {std::fabs(size.x) / 2, top / 2, std::fabs(size.z) / 2};
  return s;
}

}  // namespace vantrel
