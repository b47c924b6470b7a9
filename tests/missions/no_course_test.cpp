// A level whose course the city does not have (the course file could not be
// read): Play's loading screen says that no mission can be prepared, offers
// free ride alone, and leaves the game in free ride with the sound on.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/missions_scene.h"
#include "missions/loading_mission_gui.h"
#include "missions/manage_mission.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/one_mission.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class NoCourseTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    RegisterMissionManager();
  }
};

TEST_F(NoCourseTest, PlaySaysNoMissionCanBePreparedAndFreeRideClosesTheScreen) {
  BrawnManager::instance().tempLevelId = 1;
  ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
  // The city without its tracks, as when the course file gave no courses.
  ManageMission* manager = Config::myMissionManager.get();
  ASSERT_NE(manager, nullptr);
  manager->allMission.clear();
  RunFrames(3);

  LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->shown());
  EXPECT_TRUE(screen->showingNoMission());
  ASSERT_TRUE(screen->NameMission && screen->Objective);
  EXPECT_EQ(screen->NameMission->text, "No mission can be prepared");
  EXPECT_NE(screen->Objective->text.find("free ride"), std::string::npos);
  ASSERT_TRUE(screen->BtGo && screen->freeRideBtn);
  EXPECT_FALSE(screen->BtGo->activeInHierarchy()) << "there is nothing to start";
  EXPECT_TRUE(screen->freeRideBtn->activeInHierarchy());
  EXPECT_EQ(Config::currentMISSION, nullptr);
  EXPECT_NE(Config::Step, Config::stepLoadingMission);
  EXPECT_FALSE(AudioListener::pause());
  RunFrames(30);
  EXPECT_TRUE(screen->shown()) << "the screen waits for the player";

  const int step = Config::Step;
  screen->freeRideBtn->GetComponent<Button>()->onClick.Invoke();
  RunFrames(2);
  EXPECT_FALSE(screen->shown());
  EXPECT_FALSE(screen->showingNoMission());
  EXPECT_EQ(Config::Step, step) << "the game stays in free ride";
  EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
}  // namespace vantrel
