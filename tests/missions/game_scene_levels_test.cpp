// The game scene as the game builds it: the start-up's car and click sound
// exist when the mission manager wakes, and the front end's level number
// decides between a prepared mission and free ride.
#include <gtest/gtest.h>

#include "car/car_physics.h"
#include "content/content.h"
#include "content/missions_scene.h"
#include "content/track_data.h"
#include "controls/player_move.h"
#include "missions/loading_mission_gui.h"
#include "missions/manage_mission.h"
#include "missions/start_mission.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class GameSceneLevelsTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    RegisterMissionManager();
    ASSERT_FALSE(TrackSpots().empty()) << "the course data is readable";
  }
  void Load(int level) {
    BrawnManager::instance().tempLevelId = level;
    ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
    engine.RunFrame(1.0f / 60);
    manager = Config::myMissionManager.get();
    ASSERT_NE(manager, nullptr);
  }
  ManageMission* manager = nullptr;
};

TEST_F(GameSceneLevelsTest, LevelNPreparesMissionNAtItsTrackAndOtherNumbersDriveFree) {
  struct Case {
    int level;
    bool prepared;
  };
  for (const Case& c : {Case{1, true}, Case{24, true}, Case{0, false}, Case{25, false}}) {
    SCOPED_TRACE(c.level);
    Load(c.level);
    // The start-up's objects existed when the manager woke.
    EXPECT_NE(manager->audioClic.get(), nullptr);
    EXPECT_NE(manager->myCam.get(), nullptr);
    EXPECT_EQ(manager->allMission.size(), TrackSpots().size());
    ASSERT_NE(Config::MyPlayer.get(), nullptr);
    LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true);
    ASSERT_NE(screen, nullptr) << "the game scene has its loading screen";
    if (!c.prepared) {
      // The spots are the course data's, with the scenery they hide found
      // among the city's objects.
      for (const Ref<StartMission>& ref : manager->allMission) {
        const StartMission* spot = ref.get();
        ASSERT_NE(spot, nullptr);
        const TrackSpotData* data = FindTrackSpot(spot->ID);
        ASSERT_NE(data, nullptr) << spot->ID;
        EXPECT_LT(Vector3::Distance(spot->ReSpawn->position(), data->respawn.position), 1e-3f);
        EXPECT_LT(Vector3::Distance(spot->SpawnStart->position(), data->spawnStart.position),
                  1e-3f);
        EXPECT_EQ(spot->HideObject_M.size(), data->hideObjects.size()) << spot->ID;
      }
      EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
      EXPECT_EQ(Config::MissionStep, Config::mstepNone);
      EXPECT_FALSE(screen->shown());
      // The car's fall into the water reaches this manager.
      CarPhysics* car = Config::MyPlayer->carPhysics.get();
      ASSERT_TRUE(car && car->lostMission);
      car->lostMission();
      EXPECT_EQ(Config::Step, Config::stepFinFailed);
      continue;
    }
    EXPECT_EQ(Config::Step, Config::stepLoadingMission);
    EXPECT_EQ(Config::MissionStep, Config::mstepLoading);
    ASSERT_NE(Config::currentMISSION, nullptr);
    EXPECT_EQ(Config::currentMISSION->Id, c.level);
    ASSERT_NE(manager->currentMissionStart.get(), nullptr);
    EXPECT_EQ(manager->currentMissionStart->ID, Config::currentMISSION->spotId);
    EXPECT_TRUE(screen->shown());
  }
}

}  // namespace
}  // namespace vantrel
