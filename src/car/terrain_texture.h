// The terrain texture sampler of the player's car: which splat-map layer
// lies under a wheel, so that the vehicle controller can choose the ground
// friction of that texture.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/terrain.h"

namespace vantrel {

class TerrainTexture {
 public:
  // Samples the active terrain as it is now (see Terrain::activeTerrain).
  TerrainTexture();
  // Samples `terrain` (none gives a sampler that always answers layer 0).
  explicit TerrainTexture(Terrain* terrain);

  // The first texture layer whose weight under `playerPos` exceeds 0.5, or 0
  // when none does. The map cell is clamped to the splat map, so a wheel past
  // the terrain's edge reads the edge; no terrain or an empty map gives 0.
  int GetTextureID(Vector3 playerPos);
  // Weight of `layer` at splat-map cell (row, col); 0 outside the map.
  float SplatWeight(int row, int col, int layer) const;

  std::shared_ptr<TerrainData> mTerrainData;
  Vector3 TerrainCord;  // the last map coordinate computed: (column x, 0, row z), unclamped
  Ref<Terrain> myTerain;
  int mNumTextures = 0;
  // The splat-map weights taken at construction, alphamapHeight rows of
  // alphamapWidth columns of mNumTextures layers.
  std::vector<float> mSplatmapData;
  Vector3 terPosition;
  int alphamapWidth = 0;
  int alphamapHeight = 0;
};

}  // namespace vantrel
