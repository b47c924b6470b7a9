// The quality manager: the settings table by quality level, the stored
// values that are not a level, the once-a-second refresh pulse and the
// traffic density across the city's edge.
#include "state/manage_quality.h"

#include <gtest/gtest.h>

#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/services/traffic.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Builds the scene the quality manager works on: a tagged camera, a terrain, a city centre, the
// player's car standing on that centre, and a traffic spawner. The manager itself is left to Make,
// so that a test can set Config before it comes to life.
class ManageQualityTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    GameObject* ground = GameObject::Create("Terrain");
    terrain = ground->AddComponent<Terrain>();
    // The grass density is kept in this separate data object, and the table test reads it through
    // the terrain.
    terrain->terrainData = std::make_shared<TerrainData>();
    GameObject::Create("CityCenter")->transform().setPosition({100, 5, 200});
    car = GameObject::Create("Player");
    car->transform().setPosition({100, 0, 200});
    spawner = GameObject::Create("TrafficCarsContainer")->AddComponent<TrafficSpawner>();
  }

  ManageQuality* Make() {
    quality = GameObject::Create("Fps")->AddComponent<ManageQuality>();
    // Handed over before the first frame, so the manager has its spawner by the time it applies
    // the scene's settings.
    quality->myFTS = spawner;
    return quality;
  }

  Camera* camera = nullptr;
  Terrain* terrain = nullptr;
  GameObject* car = nullptr;
  TrafficSpawner* spawner = nullptr;
  ManageQuality* quality = nullptr;
};

struct QualityRow {
  int stored;  // Config::Quality as the store gave it
  int level;   // the level it counts as
  float pixelError, baseMap, tree, billboard, fade, grass, grassDensity, objects, farPlane;
  float small, medium, large, nearRange;
  bool vertexLit;
  int shadowMapSize;
};

TEST_F(ManageQualityTest, SceneStartAppliesTheTableOfItsLevel) {
  const QualityRow rows[] = {
      {-1, -1, 180, 400, 400, 15, 10, 0, 0, 500, 500, 120, 250, 450, 20, true, 512},
      {0, 0, 170, 400, 650, 20, 15, 0, 0, 500, 800, 140, 280, 500, 20, false, 1024},
      {1, 1, 120, 500, 900, 25, 20, 150, 1, 550, 1300, 180, 380, 600, 30, false, 2048},
      // Not a level: high quality, rather than an object distance of 0 that
      // hides the whole city.
      {2, 1, 120, 500, 900, 25, 20, 150, 1, 550, 1300, 180, 380, 600, 30, false, 2048},
      {-7, 1, 120, 500, 900, 25, 20, 150, 1, 550, 1300, 180, 380, 600, 30, false, 2048},
  };
  for (const QualityRow& row : rows) {
    SCOPED_TRACE(row.stored);
    Config::Quality = row.stored;
    // Cleared so that values left by the previous row can't pass for this row's result. The car
    // count below is zeroed for the same reason.
    Config::ObjectDistance = 0;
    spawner->SetCarCount(0);
    Make();
    RunFrames(1);
    // The level is written back to Config: a stored 2 or -7 reads as 1 from here on.
    EXPECT_EQ(Config::Quality, row.level);
    EXPECT_FLOAT_EQ(terrain->heightmapPixelError, row.pixelError);
    EXPECT_FLOAT_EQ(terrain->basemapDistance, row.baseMap);
    EXPECT_FLOAT_EQ(terrain->treeDistance, row.tree);
    EXPECT_FLOAT_EQ(terrain->treeBillboardDistance, row.billboard);
    EXPECT_FLOAT_EQ(terrain->treeCrossFadeLength, row.fade);
    EXPECT_FLOAT_EQ(terrain->detailObjectDistance, row.grass);
    EXPECT_FLOAT_EQ(terrain->terrainData->detailDensity, row.grassDensity);
    EXPECT_FLOAT_EQ(Config::ObjectDistance, row.objects);
    EXPECT_FLOAT_EQ(camera->farClipPlane, row.farPlane);
    EXPECT_TRUE(camera->layerCullSpherical);
    // Checks all 32 layers, so that a distance written to a layer other than 13, 14 or 15 is
    // noticed.
    for (int layer = 0; layer < 32; ++layer) {
      const float expected = layer == 13   ? row.small
                             : layer == 14 ? row.medium
                             : layer == 15 ? row.large
                                           : 0;
      EXPECT_FLOAT_EQ(camera->layerCullDistances[layer], expected) << "layer " << layer;
    }
    EXPECT_EQ(camera->renderingPath == Camera::RenderingPath::VertexLit, row.vertexLit);
    EXPECT_EQ(camera->shadowMapSize, row.shadowMapSize);
    // The number of cars is the same for each level; what changes with the level is their near
    // range.
    EXPECT_EQ(spawner->carCount(), 7);
    EXPECT_FLOAT_EQ(spawner->nearRange, row.nearRange);
    // The table is applied when a manager starts, so each row needs a new one. The frame below
    // lets the old one go first.
    GameObject::Destroy(&quality->gameObject());
    RunFrames(1);
  }
}

TEST_F(ManageQualityTest, LowerLevelsHideTheInteriorAndSimplifyTheGlassForGood) {
  Make();
  GameObject* interior = GameObject::Create("InteriorHD");
  quality->InteriorHD = interior;
  quality->GlassCar = std::make_shared<Material>("Glass", Material::Shader::Car);
  // 0.5 is below the high level of 1, and that is enough to hide the interior and swap the glass
  // shader.
  quality->SetQuality(0.5f);
  EXPECT_FALSE(interior->activeSelf());
  EXPECT_EQ(quality->GlassCar->shader, Material::Shader::Lit);
  // Going back up restores only the interior. The glass keeps the simple shader, so the change to
  // the material is one-way.
  quality->SetQuality(1);
  EXPECT_TRUE(interior->activeSelf());
  EXPECT_EQ(quality->GlassCar->shader, Material::Shader::Lit);
}

TEST_F(ManageQualityTest, RefreshPulsesForOneFrameEachSecondAndOnDemand) {
  Make();
  int pulses = 0, longestRun = 0, run = 0;
  // 300 frames are five seconds at 60 a second. With the pulse of the creation frame that makes
  // five or six, depending on whether the last second closes inside the loop.
  for (int frame = 0; frame < 300; ++frame) {
    RunFrames(1);
    if (Config::refreshObjectQuality) {
      ++pulses;
      // A run longer than 1 would mean that the flag stayed up for a second frame and made the
      // culling work twice.
      longestRun = std::max(longestRun, ++run);
    } else {
      run = 0;
    }
    // The creation frame is a refresh frame.
    if (frame == 0) {
      EXPECT_TRUE(Config::refreshObjectQuality);
    }
  }
  EXPECT_GE(pulses, 5);
  EXPECT_LE(pulses, 6);
  EXPECT_EQ(longestRun, 1);

  // A teleport asks for the next frame to refresh.
  RunFrames(3);
  // Makes sure that the pulse below comes from the request and is not a regular one already under
  // way.
  ASSERT_FALSE(Config::refreshObjectQuality);
  // The timer is pushed far past its one-second period, so the next frame finds the refresh
  // overdue.
  Config::refreshObjectQualityTime = 999;
  RunFrames(1);
  EXPECT_TRUE(Config::refreshObjectQuality);
  RunFrames(1);
  EXPECT_FALSE(Config::refreshObjectQuality);
}

TEST_F(ManageQualityTest, TrafficDensityFollowsTheCarAcrossTheCityEdge) {
  Make();
  // The three entries are equal, so the expected count does not depend on which one is used.
  quality->FTSnbCarCity_C = {9, 9, 9};
  quality->FTSnbCarOffroad_C = {3, 3, 3};
  RunFrames(1);
  ASSERT_TRUE(quality->isInCity);
  struct Step {
    Vector3 position;  // city centre at (100, 200); height ignored
    bool inCity;
    int cars;
  };
  const Step steps[] = {
      {{100 + 500, 80, 200 + 360}, true, 9},  // exactly 860: still inside
      {{100 + 500, 0, 200 + 361}, false, 3},
      {{100 - 2000, 0, 200}, false, 3},
      {{100, 0, 200 - 860}, true, 9},
  };
  for (const Step& s : steps) {
    // The distance is the sum of both offsets: 500 + 360 = 860 is still city and 861 is not. The
    // straight line for the first step would be only about 616. The last step shows that coming
    // back restores the city traffic.
    car->transform().setPosition(s.position);
    Config::refreshObjectQualityTime = 999;
    RunFrames(1);
    EXPECT_EQ(quality->isInCity, s.inCity) << s.position.x << "," << s.position.z;
    EXPECT_EQ(spawner->carCount(), s.inCity ? 9 : 3);
  }
  // Between refreshes nothing is measured.
  car->transform().setPosition({5000, 0, 5000});
  // The last step has just forced a refresh, so these two frames fall between pulses. The car is
  // far outside, yet isInCity keeps the earlier answer.
  RunFrames(2);
  EXPECT_TRUE(quality->isInCity);
}

}  // namespace
}  // namespace vantrel
