// Terrains: a height map with a splat map of texture layers, the Terrain
// component that places one in the scene, and its height-field collider.
//
// Coordinates: sample (x, z) of an n x n height map sits at
// position + (x / (n - 1) * size.x, height, z / (n - 1) * size.z); heights are
// stored normalised (0..1 of size.y) and read back in metres. Splat maps are
// indexed [row z][column x][layer] and cover the same square.
//
// Threading: main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace vantrel {

class TerrainData {
 public:
  TerrainData();

  int heightmapResolution = 33;   // samples per side, at least 2
  Vector3 size{1000, 600, 1000};  // width (x), maximum height (y), length (z)
  std::vector<float> heights;     // n * n, 0..1, row-major with row = z
  // Resizes the height map to n x n (2..4097), flat.
  void SetHeightmapResolution(int n);
  // Height in metres of sample (x, z), indices clamped to the map.
  float GetHeight(int x, int z) const;
  // Bilinear height in metres at normalised coordinates (0..1, clamped).
  float GetInterpolatedHeight(float u, float v) const;
  // Writes a block of normalised heights (`values` row-major, `width` per
  // row) with its first sample at (xBase, zBase); parts outside the map are
  // dropped and values clamped to 0..1. Colliders built from this data
  // before the change need Collider::Refresh().
  void SetHeights(int xBase, int zBase, int width, const std::vector<float>& values);

  int alphamapWidth = 0;
  int alphamapHeight = 0;
  int alphamapLayers = 0;
  std::vector<float> alphamaps;  // height x width x layers: [row z][column x][layer]
  // Weight of one layer at one splat-map cell; 0 outside the map.
  float Alphamap(int row, int col, int layer) const;
  // Replaces the splat map; false (and nothing changes) when `weights` does
  // not hold height x width x layers values.
  [[nodiscard]] bool SetAlphamaps(int width, int height, int layers, std::vector<float> weights);
  std::vector<std::string> layerNames;

  int treeCount = 0;
  float detailDensity = 1;

 private:
  float Sample(int x, int z) const;  // normalised, clamped indices
};

// A terrain in the scene. Its data is shared, as terrain assets are.
class Terrain : public Component {
 public:
  std::shared_ptr<TerrainData> terrainData;
  // Quality settings, kept for the renderer and the quality manager.
  float basemapDistance = 1000;
  float treeDistance = 5000;
  // Trees turn into billboards from this distance, cross-fading over the length.
  float treeBillboardDistance = 50;
  float treeCrossFadeLength = 5;
  float detailObjectDistance = 80;
  float heightmapPixelError = 5;

  // The first active and enabled terrain of the loaded scenes, or null.
  static Terrain* activeTerrain();
  // Height in metres of the terrain surface above the terrain's position at
  // the world point's x and z (clamped to the terrain), following the same
  // triangles as the height-field collider.
  float SampleHeight(Vector3 worldPosition) const;
  Vector3 GetPosition() const;
};

// The static collider of a terrain: a Bullet height field. It takes the data
// set here, or else that of the Terrain on the same object. It ignores the
// object's scale; keep terrain objects unrotated too, as SampleHeight assumes.
class HeightFieldCollider : public Collider {
 public:
  std::shared_ptr<TerrainData> terrainData() const;
  void setTerrainData(std::shared_ptr<TerrainData> data);

 protected:
  Shape BuildShape(Vector3 scale) const override;

 private:
  std::shared_ptr<TerrainData> data_;
};

}  // namespace vantrel
