/*
 * Copies a terrain's splat-map weights and dimensions at construction and answers lookups from
 * that copy. GetTextureID turns a world position into map coordinates, clamps them to a cell and
 * asks SplatWeight for one layer after another until one dominates. Later changes to the terrain's
 * weights are not seen, while its size is read again at each lookup.
 */
#include "car/terrain_texture.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

TerrainTexture::TerrainTexture() : TerrainTexture(Terrain::activeTerrain()) {}

TerrainTexture::TerrainTexture(Terrain* terrain) {
  myTerain = terrain;
  if (!terrain) return;
  terPosition = terrain->GetPosition();
  mTerrainData = terrain->terrainData;
  if (!mTerrainData) return;
  alphamapWidth = std::max(0, mTerrainData->alphamapWidth);
  alphamapHeight = std::max(0, mTerrainData->alphamapHeight);
  mSplatmapData = mTerrainData->alphamaps;
  const size_t cells = static_cast<size_t>(alphamapWidth) * alphamapHeight;
  // The layer count follows from the data's length: 12 weights over 2 x 2 cells give 3 layers.
  mNumTextures = cells == 0 ? 0 : static_cast<int>(mSplatmapData.size() / cells);
}

float TerrainTexture::SplatWeight(int row, int col, int layer) const {
  if (row < 0 || row >= alphamapHeight || col < 0 || col >= alphamapWidth || layer < 0 ||
      layer >= mNumTextures)
    return 0;
  // Layers vary fastest, then columns: with 4 columns and 3 layers, row 1, column 2, layer 1 is
  // element 19.
  return mSplatmapData[(static_cast<size_t>(row) * alphamapWidth + col) * mNumTextures + layer];
}

namespace {
// Truncates a map coordinate to a cell index inside 0..count-1; a coordinate
// that is not a number reads cell 0.
int CellIndex(float coordinate, int count) {
  if (std::isnan(coordinate)) return 0;
  // Needs a count of at least 1, or the clamp's bounds would cross; GetTextureID returns earlier
  // for an empty map.
  return static_cast<int>(std::clamp(coordinate, 0.0f, static_cast<float>(count - 1)));
}
}  // namespace

int TerrainTexture::GetTextureID(Vector3 playerPos) {
  if (!mTerrainData) return 0;
  const Vector3 size = mTerrainData->size;
  const float x = size.x != 0 ? (playerPos.x - terPosition.x) / size.x * alphamapWidth : 0.0f;
  const float z = size.z != 0 ? (playerPos.z - terPosition.z) / size.z * alphamapHeight : 0.0f;
  TerrainCord = {x, 0, z};
  if (mNumTextures <= 0) return 0;
  const int col = CellIndex(x, alphamapWidth);
  const int row = CellIndex(z, alphamapHeight);
  for (int layer = 0; layer < mNumTextures; ++layer)
    if (SplatWeight(row, col, layer) > 0.5f) return layer;
  return 0;
}

}  // namespace vantrel
