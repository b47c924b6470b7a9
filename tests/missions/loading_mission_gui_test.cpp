// The loading screen: what it presents of the prepared mission and of the
// trip, its start button from the next frame on, launching, and the sound
// it holds back while it is up.
#include "missions/loading_mission_gui.h"

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/panels_missions.h"
#include "missions/manage_mission.h"
#include "missions/start_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/operations.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/init_missions.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// The screen is the one BuildGuiManager makes and the missions are the game's own, so the expected
// texts below depend on the catalogue's first record and change with it.
class LoadingMissionGuiTest : public EngineFixture {
 protected:
  // Prefabs and the mission list come first because the scene is built from them. Inside the build
  // scope the spot gets its ID and the manager its DontSpawnMission flag before either wakes.
  void SetUp() override {
    RegisterContent();
    RegisterMissionScreens();
    InitMissions::setAllMissions();
    {
      Engine::BuildScope scope;
      GameObject* missions = GameObject::Create("Missions");
      missions->AddComponent<ManageMission>()->DontSpawnMission = true;
      GameObject* spot = GameObject::Create("Spot1", &missions->transform());
      spot->AddComponent<StartMission>()->ID = 1;
      BuildGuiManager();
    }
    screen = FindObjectOfType<LoadingMissionGui>(true);
    ASSERT_NE(screen, nullptr);
  }
  // Mission numbers start at 1 and list positions at 0, so mission 1 is read from entry 0. There
  // is no range check: id must lie between 1 and the size of the list.
  void Prepare(int id) {
    Config::myMissionManager->PreLaunchMission(
        Config::myMissionManager->GetStartMissionFromSpotId((*Config::AllMissions)[id - 1]->spotId),
        id);
  }

  LoadingMissionGui* screen = nullptr;
};

// currentMISSION is set directly, which is enough for the screen to fill its texts; the manager's
// preparation is not needed. The goal label groups its digits ("1 500"), while the objective
// sentence writes the same number without a gap.
TEST_F(LoadingMissionGuiTest, TheMissionVariantPresentsThePreparedMission) {
  Config::currentMISSION = (*Config::AllMissions)[0];
  screen->showLoadingMission(true, 0);
  EXPECT_TRUE(screen->UILoadingMission->activeSelf());
  EXPECT_FALSE(screen->UIRefuel->activeSelf());
  EXPECT_EQ(screen->NbMission->text, "- Mission 1 - ");
  EXPECT_EQ(screen->NameMission->text, (*Config::AllMissions)[0]->line1);
  EXPECT_EQ(screen->Label1->text, "Laps : 1");
  EXPECT_EQ(screen->Label2->text, "Time : 01:20");
  EXPECT_EQ(screen->Label3->text, "Bonus : +10% +20%");
  EXPECT_EQ(screen->DriftPointGoal->text, "1 500");
  EXPECT_EQ(screen->DriftCoinsPrize->text, "500");
  EXPECT_EQ(screen->Objective->text,
            "Get <color=#00ff00ff>1500</color> DriftPoints in <color=#00ff00ff>01:20</color> to "
            "win <color=#00ff00ff>500</color> DriftCoins");
  ASSERT_TRUE(screen->Hint);
  EXPECT_EQ(screen->Hint->text, "Press forward once to start, then hold it to drive");

  // The screen is shown again after the language changes, since showing it is what writes the
  // texts.
  LanguageManager::mLanguage = LanguageManager::Chinese;
  screen->showLoadingMission(true, 0);
  EXPECT_EQ(screen->Objective->text,
            "在<color=#00ff00ff>01:20</color>内获得<color=#00ff00ff>1500</color>漂移点数，赢取"
            "<color=#00ff00ff>500</color>漂移金币");
  EXPECT_EQ(screen->Label1->text, "圈数 : 1");
  EXPECT_EQ(screen->Hint->text, "按一次前进开始，然后按住前进加速");
}

TEST_F(LoadingMissionGuiTest, TheBestStarsOfTheMissionAreLit) {
  Config::currentMISSION = (*Config::AllMissions)[0];
  struct Case {
    int best, lit;
  };
  // Only 0, 1 and 2 light fewer than three stars; any other stored value, such as 7 or -1, lights
  // all of them. For best 2, stars 0 and 1 get StarOn and star 2 gets StarOff.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{-1, 3}}) {
    PlayerPrefs::SetInt(PrefKeys::MissionStars(1), c.best);
    screen->showLoadingMission(true, 0);
    const Image* stars[] = {screen->Star1.get(), screen->Star2.get(), screen->Star3.get()};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(stars[i]->sprite, i < c.lit ? screen->StarOn : screen->StarOff)
          << "best " << c.best << ", star " << i + 1;
  }
}

// The second argument picks the variant: 0 for a mission, 1 for the refuel stop. The figures are
// rounded: 12.34 km becomes 12.3, and 30.2 x 4 = 120.8 becomes 121.
TEST_F(LoadingMissionGuiTest, TheRefuelVariantShowsTheTrip) {
  Config::DistanceKM = 12.34f;
  Config::MaxSpeed = 30.2f;  // m/s, shown at the speed scale of 4
  PlayerPrefs::SetInt(PrefKeys::kFindStars, 3);
  screen->showLoadingMission(true, 1);
  EXPECT_FALSE(screen->UILoadingMission->activeSelf());
  EXPECT_TRUE(screen->UIRefuel->activeSelf());
  EXPECT_EQ(screen->KMtext->text, "Total Distance : 12.3 km");
  EXPECT_EQ(screen->Speedtext->text, "Max Speed : 121 km/h");
  EXPECT_EQ(screen->Startext->text, "Bonus $$$ found : 3 / 10");
  EXPECT_FALSE(screen->BtGoFUEL->activeSelf());
  RunFrames(1);
  EXPECT_TRUE(screen->BtGoFUEL->activeSelf());
  EXPECT_FALSE(screen->BtLoadingFUEL->activeSelf());
}

// The mission is prepared through the manager here, because the start button launches it for real.
// Only one frame passes before the click, so the launch also has to finish a preparation that is
// still running.
TEST_F(LoadingMissionGuiTest, TheStartButtonComesUpOnTheNextFrameAndLaunchesTheMission) {
  Prepare(1);
  screen->showLoadingMission(true, 0);
  EXPECT_FALSE(screen->BtGo->activeSelf());
  EXPECT_TRUE(screen->BtLoading->activeSelf());
  EXPECT_EQ(screen->StepLoading, 0);
  RunFrames(1);
  EXPECT_TRUE(screen->BtGo->activeSelf());
  EXPECT_FALSE(screen->BtLoading->activeSelf());
  // The component switches itself off once the buttons are swapped, which ends its work per frame.
  EXPECT_FALSE(screen->enabled());

  // An empty answer means that the operation ran without an error.
  ASSERT_EQ(OperationRegistry::Call("LoadingMissionGui.OnClickGo", {}), "");
  EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
  EXPECT_EQ(Config::MissionStep, Config::mstepInGame);
  EXPECT_FALSE(screen->shown());
}

// The listener starts in the state that the mute flag implies. Unmuted, it goes from playing to
// paused and back; muted, it has to stay paused after the screen closes, so hiding cannot simply
// resume it.
TEST_F(LoadingMissionGuiTest, HidingResumesTheSoundOnlyWhenThePlayerHasNotMutedIt) {
  Config::currentMISSION = (*Config::AllMissions)[0];
  for (bool muted : {false, true}) {
    Config::muteAll = muted;
    AudioListener::setPause(muted);
    screen->showLoadingMission(true, 0);
    EXPECT_TRUE(AudioListener::pause()) << "silent while the screen is up";
    screen->showLoadingMission(false, 0);
    EXPECT_EQ(AudioListener::pause(), muted) << (muted ? "muted" : "not muted");
  }
}

}  // namespace
}  // namespace vantrel
