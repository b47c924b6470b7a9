// Terrain data, the height-field collider and the car's terrain texture sampler.
#include "platform/physics/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "car/terrain_texture.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// A 5 x 5 height map over 40 x 10 x 40 m with a flat plateau at 3 m in the
// middle and uneven slopes round it.
std::shared_ptr<TerrainData> HillData() {
  auto data = std::make_shared<TerrainData>();
  data->SetHeightmapResolution(5);
  data->size = {40, 10, 40};
  const float rows[5][5] = {{0.0f, 0.1f, 0.2f, 0.1f, 0.0f},
                            {0.1f, 0.3f, 0.3f, 0.3f, 0.05f},
                            {0.2f, 0.3f, 0.3f, 0.3f, 0.1f},
                            {0.1f, 0.3f, 0.3f, 0.3f, 0.2f},
                            {0.0f, 0.05f, 0.1f, 0.2f, 0.4f}};
  std::vector<float> values;
  for (const auto& row : rows) values.insert(values.end(), row, row + 5);
  data->SetHeights(0, 0, 5, values);
  return data;
}

class TerrainTest : public EngineFixture {
 protected:
  Terrain* MakeTerrain(std::shared_ptr<TerrainData> data, Vector3 position, bool collider = true) {
    GameObject* go = GameObject::Create("Terrain");
    go->transform().setPosition(position);
    auto* terrain = go->AddComponent<Terrain>();
    terrain->terrainData = std::move(data);
    if (collider) go->AddComponent<HeightFieldCollider>();
    return terrain;
  }
};

TEST_F(TerrainTest, HeightsReadBackInMetresAndWritesStayInsideTheMap) {
  auto data = HillData();
  EXPECT_FLOAT_EQ(data->GetHeight(1, 1), 3.0f);
  EXPECT_FLOAT_EQ(data->GetHeight(4, 4), 4.0f);
  EXPECT_FLOAT_EQ(data->GetHeight(9, -3), data->GetHeight(4, 0));  // clamped indices
  // Bilinear between (0,0)=0, (1,0)=1, (0,1)=1, (1,1)=3 metres.
  EXPECT_NEAR(data->GetInterpolatedHeight(0.125f, 0.125f), 1.25f, 1e-5f);
  EXPECT_NEAR(data->GetInterpolatedHeight(0.5f, 0.5f), 3.0f, 1e-5f);
  EXPECT_NEAR(data->GetInterpolatedHeight(2.0f, -1.0f), 0.0f, 1e-5f);

  data->SetHeights(3, 3, 3, {2.0f, 0.5f, 0.5f, -1.0f, 0.5f, 0.5f});
  EXPECT_FLOAT_EQ(data->GetHeight(3, 3), 10.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(data->GetHeight(4, 3), 5.0f);
  EXPECT_FLOAT_EQ(data->GetHeight(3, 4), 0.0f);
  EXPECT_EQ(data->heights.size(), 25u);  // the parts past the edge were dropped

  EXPECT_FALSE(data->SetAlphamaps(2, 2, 2, {1, 0, 1}));
  EXPECT_TRUE(data->SetAlphamaps(2, 1, 2, {0.1f, 0.9f, 0.7f, 0.3f}));
  EXPECT_FLOAT_EQ(data->Alphamap(0, 1, 0), 0.7f);
  EXPECT_FLOAT_EQ(data->Alphamap(1, 0, 0), 0.0f);
}

TEST_F(TerrainTest, SampleHeightFollowsTheColliderSurface) {
  Terrain* terrain = MakeTerrain(HillData(), {-20, 2, -20});
  const Vector3 points[] = {{-17, 0, -18}, {-11, 0, -16}, {7, 0, 9},         {15, 0, -12},
                            {18, 0, 17},   {0, 0, 0},     {-19.5f, 0, 19.5f}};
  for (Vector3 p : points) {
    SCOPED_TRACE(p.x);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({p.x, 50, p.z}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2 + terrain->SampleHeight(p), 1e-3f);
    EXPECT_EQ(hit.collider, terrain->GetComponent<HeightFieldCollider>());
  }
  // Beyond the edge the terrain's border height is given.
  EXPECT_FLOAT_EQ(terrain->SampleHeight({100, 0, 100}), 4.0f);
  EXPECT_FLOAT_EQ(terrain->SampleHeight({-100, 0, -100}), 0.0f);
  EXPECT_EQ(Terrain::activeTerrain(), terrain);
  EXPECT_EQ(terrain->GetPosition(), (Vector3{-20, 2, -20}));
}

// Wheels cast short rays from their body; the terrain answers those with
// its own walk over the few cells they cross. It must give what Bullet's
// walk gives for the same ray (cast here without the body, through Bullet):
// on cell edges and corners, slanted, from below the surface (the normal
// turned to face the ray) and past the terrain's edge.
TEST_F(TerrainTest, ShortRaysFromABodyHitTheFieldAsBulletsOwnWalkDoes) {
  MakeTerrain(HillData(), {-20, 2, -20});
  GameObject* car = GameObject::Create("Car");
  car->transform().setPosition({0, 30, 0});
  car->AddComponent<BoxCollider>();
  auto* body = car->AddComponent<Rigidbody>();
  body->setIsKinematic(true);
  struct RayCase {
    const char* what;
    Vector3 from;
    Vector3 direction;
    float length;
  };
  const std::vector<RayCase> cases = {
      {"inside a cell", {-13, 5, -17}, Vector3::down(), 3},
      {"on a cell edge", {-10, 5.5f, -13}, Vector3::down(), 3},
      {"on a cell corner", {0, 6, 0}, Vector3::down(), 3},
      {"on the diagonal", {-15, 5, -5}, Vector3::down(), 3},
      {"slanted across cells", {-3, 6, 2}, Vector3(0.4f, -1, -0.3f), 3.5f},
      {"from below the surface", {7, 3, 9}, Vector3::up(), 3},
      {"past the edge", {25, 6, 0}, Vector3::down(), 3},
      {"short of the ground", {-13, 9, -17}, Vector3::down(), 1},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit own, bullet;
    const bool hitOwn =
        Physics::Raycast(c.from, c.direction, own, c.length, Physics::kAllLayers, false, body);
    const bool hitBullet = Physics::Raycast(c.from, c.direction, bullet, c.length);
    ASSERT_EQ(hitOwn, hitBullet);
    if (!hitOwn) continue;
    EXPECT_NEAR(own.distance, bullet.distance, 1e-4f);
    EXPECT_NEAR((own.point - bullet.point).magnitude(), 0, 1e-4f);
    EXPECT_NEAR((own.normal - bullet.normal).magnitude(), 0, 1e-4f);
    EXPECT_EQ(own.collider, bullet.collider);
  }
}

TEST_F(TerrainTest, SphereComesToRestOnTheHeightField) {
  Terrain* terrain = MakeTerrain(HillData(), {-20, 2, -20});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().setPosition({1, 12, -1});
  ball->AddComponent<SphereCollider>()->setRadius(0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  for (int i = 0; i < 200; ++i) engine.RunFrame(0.02f);
  const Vector3 p = rb->position();
  EXPECT_NEAR(p.y, 2 + terrain->SampleHeight(p) + 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 1, 0.05f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST_F(TerrainTest, ActiveTerrainSkipsSwitchedOffOnes) {
  Terrain* off = MakeTerrain(HillData(), {}, false);
  Terrain* on = MakeTerrain(HillData(), {}, false);
  off->setEnabled(false);
  EXPECT_EQ(Terrain::activeTerrain(), on);
  on->gameObject().SetActive(false);
  EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

// A 4 x 4 splat map of 3 layers over a 40 x 40 m terrain at (100, 0, 200):
// each cell is 10 m.
std::shared_ptr<TerrainData> SplatData() {
  auto data = std::make_shared<TerrainData>();
  data->size = {40, 10, 40};
  std::vector<float> weights;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Row 0: grass (0) in column 0, sand (2) after; row 1: dirt (1);
      // row 2: columns 0-1 sand, 2-3 an even mix; row 3: sand, but column 3
      // holds exactly one half of layer 1.
      float w[3] = {0, 0, 0};
      if (row == 0) w[col == 0 ? 0 : 2] = 1;
      if (row == 1) w[1] = 0.8f, w[0] = 0.2f;
      if (row == 2) {
        if (col < 2)
          w[2] = 0.9f, w[1] = 0.1f;
        else
          w[0] = w[1] = w[2] = 1.0f / 3;
      }
      if (row == 3) w[col == 3 ? 1 : 2] = col == 3 ? 0.5f : 0.6f;
      weights.insert(weights.end(), w, w + 3);
    }
  EXPECT_TRUE(data->SetAlphamaps(4, 4, 3, weights));
  return data;
}

TEST_F(TerrainTest, TextureIdIsTheFirstLayerAboveOneHalfClampedToTheMap) {
  Terrain* terrain = MakeTerrain(SplatData(), {100, 0, 200}, false);
  TerrainTexture sampler;
  EXPECT_EQ(sampler.myTerain.get(), terrain);
  EXPECT_EQ(sampler.mNumTextures, 3);
  EXPECT_EQ(sampler.alphamapWidth, 4);
  EXPECT_EQ(sampler.alphamapHeight, 4);
  EXPECT_EQ(sampler.terPosition, (Vector3{100, 0, 200}));

  struct Case {
    float x, z;
    int layer;
  };
  const Case cases[] = {
      {105, 205, 0},                   // row 0
      {135, 215, 1},                   // row 1
      {115, 225, 2},                   // row 2, sand
      {135, 225, 0},                   // row 2, no layer above one half
      {135, 235, 0},                   // row 3, column 3: exactly one half is not above it
      {125, 239.9f, 2}, {50, 225, 2},  // left of the terrain: column 0 of row 2
      {300, 215, 1},                   // right of it: column 3 of row 1
      {115, 150, 2},                   // before it: row 0, column 1
      {112, 900, 2},                   // past its far edge: row 3, column 1
      {145, 205, 2},  // just past the right edge: column 3, not the next row's column 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sampler.GetTextureID({c.x, 7, c.z}), c.layer) << c.x << ", " << c.z;
  }
  sampler.GetTextureID({300, 0, 190});
  EXPECT_FLOAT_EQ(sampler.TerrainCord.x, 20.0f);  // the unclamped map coordinate
  EXPECT_FLOAT_EQ(sampler.TerrainCord.z, -1.0f);
}

TEST_F(TerrainTest, NoTerrainOrAnEmptySplatMapGivesLayerZero) {
  TerrainTexture none;
  EXPECT_EQ(none.myTerain.get(), nullptr);
  EXPECT_EQ(none.GetTextureID({1, 2, 3}), 0);

  auto bare = std::make_shared<TerrainData>();
  MakeTerrain(bare, {}, false);
  TerrainTexture empty;
  EXPECT_EQ(empty.mNumTextures, 0);
  EXPECT_EQ(empty.GetTextureID({10, 0, 10}), 0);

  auto flat = std::make_shared<TerrainData>();
  flat->size = {0, 0, 0};  // a degenerate terrain divides by nothing
  EXPECT_TRUE(flat->SetAlphamaps(1, 1, 2, {0.0f, 1.0f}));
  TerrainTexture degenerate(MakeTerrain(flat, {}, false));
  EXPECT_EQ(degenerate.GetTextureID({3, 0, 5}), 1);
  flat->size = {10, 10, 10};
  EXPECT_EQ(degenerate.GetTextureID({NAN, 0, 5}), 1);
}

}  // namespace
}  // namespace vantrel
