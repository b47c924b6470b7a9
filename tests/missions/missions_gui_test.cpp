// The mission list: its items, the rewarded unlock, choosing a mission and
// the fade to black that follows.
#include "missions/missions_gui.h"

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/panels_missions.h"
#include "missions/fade_in.h"
#include "missions/item_mission.h"
#include "missions/loading_mission_gui.h"
#include "missions/manage_dialog.h"
#include "missions/manage_mission.h"
#include "missions/start_mission.h"
#include "platform/core/engine.h"
#include "platform/core/operations.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/init_missions.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class MissionsGuiTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    RegisterMissionScreens();
    ads().SetScriptPolicy(true);
    InitMissions::setAllMissions();
    {
      Engine::BuildScope scope;
      // The manager with one start spot per track; the car stays where it is.
      GameObject* missions = GameObject::Create("Missions");
      auto* manager = missions->AddComponent<ManageMission>();
      manager->DontSpawnMission = true;
      for (int id = 1; id <= 8; ++id) {
        GameObject* spot = GameObject::Create("Spot" + std::to_string(id), &missions->transform());
        spot->AddComponent<StartMission>()->ID = id;
      }
      BuildGuiManager();
    }
    list = FindObjectOfType<MissionsGui>(true);
    ASSERT_NE(list, nullptr);
  }
  AdService& ads() { return engine.service<AdService>(); }
  int OpenCount() const {
    int open = 0;
    for (const Ref<ItemMission>& item : list->allItemMission)
      open += item->bt->interactable ? 1 : 0;
    return open;
  }
  // Opens the list as its control does: the manager's list step, then the
  // refreshed list.
  void Open() {
    Config::Step = Config::stepInGameButNotReady;  // free ride, where the list opens
    ASSERT_EQ(OperationRegistry::Call("MissionsGui.Open", {}), "");
    RunFrames(1);
  }

  MissionsGui* list = nullptr;
};

TEST_F(MissionsGuiTest, AFreshInstallShowsTheFirstMissionOpenAndTheRestLocked) {
  EXPECT_FALSE(ManageDialog::Find()->missionsVisible()) << "hidden until shown";
  Open();
  EXPECT_TRUE(ManageDialog::Find()->missionsVisible());
  EXPECT_EQ(Config::Step, Config::stepShowMissions);
  ASSERT_EQ(list->allItemMission.size(), 24u);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kUnlockLevel, 0), 1);
  EXPECT_EQ(OpenCount(), 1);

  const ItemMission& first = *list->allItemMission[0];
  EXPECT_EQ(first.nbMission->text, "1");
  EXPECT_EQ(first.DPGoal->text, "1 500");
  EXPECT_EQ(first.DPTile->text, "DriftPoint");
  EXPECT_FALSE(first.Locked->activeSelf());
  const ItemMission& locked = *list->allItemMission[5];
  EXPECT_EQ(locked.DPGoal->text, "");
  EXPECT_EQ(locked.DPTile->text, "");
  EXPECT_TRUE(locked.Locked->activeSelf());

  // Every item carries its record: Id, track, picture, damage marker.
  for (size_t i = 0; i < 24; ++i) {
    const OneMission& record = *(*Config::AllMissions)[i];
    const ItemMission& item = *list->allItemMission[i];
    EXPECT_EQ(item.initMissionId, record.Id);
    EXPECT_EQ(item.spotId, record.spotId);
    EXPECT_EQ(item.background->sprite, list->TrackPicture(record.spotId));
    EXPECT_EQ(item.CarDamaged->activeSelf(), record.opt3 > 0) << "mission " << record.Id;
  }
  // The prizes come from missions 1, 6, 11, 16 and 21.
  for (size_t g = 0; g < 5; ++g)
    EXPECT_EQ(list->allDCPrize[g]->text, std::to_string((*Config::AllMissions)[g * 5]->coin));
}

TEST_F(MissionsGuiTest, EachWatchedVideoUnlocksOneMoreMissionAndAFailedOneAlerts) {
  for (int language : {LanguageManager::English, LanguageManager::Chinese}) {
    LanguageManager::mLanguage = language;
    ads().SetScriptPolicy(false);
    list->AD_Unlock();
    RunFrames(2);
    EXPECT_EQ(ads().alerts().back(), language == LanguageManager::Chinese
                                         ? "请观看完整视频以获得奖励!"
                                         : "Watch the full video to get rewarded!");
  }
  LanguageManager::mLanguage = LanguageManager::English;
  Open();
  EXPECT_EQ(OpenCount(), 1) << "a failed video unlocks nothing";

  ads().SetScriptPolicy(true);
  // A tap on a locked item's overlay asks for the video; a second tap while
  // it plays asks for nothing more.
  Button* lock = list->allItemMission[1]->lockButton();
  ads().TakeRecorded();
  lock->onClick.Invoke();
  lock->onClick.Invoke();
  int videos = 0;
  for (const auto& message : ads().TakeRecorded())
    if (message.at(0) == "ADShowVideo" && message.at(1) == MissionsGui::kUnlockReason &&
        message.at(2) == true)
      ++videos;
  EXPECT_EQ(videos, 1);
  RunFrames(2);
  EXPECT_EQ(OpenCount(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kUnlockLevel, 0), 2);

  // The count keeps growing past the list's end.
  PlayerPrefs::SetInt(PrefKeys::kUnlockLevel, 24);
  list->AD_Unlock();
  RunFrames(2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kUnlockLevel, 0), 25);
  EXPECT_EQ(OpenCount(), 24);
}

TEST_F(MissionsGuiTest, ChoosingAMissionPreparesItBehindAFadeAndShowsItsLoadingScreen) {
  PlayerPrefs::SetInt(PrefKeys::kUnlockLevel, 12);
  Open();
  ItemMission& item = *list->allItemMission[10];  // mission 11, track 3

  // Outside the list step the click does nothing.
  Config::Step = Config::stepInGameButNotReady;
  item.bt->onClick.Invoke();
  RunFrames(1);
  EXPECT_EQ(GameObject::Find(FadeIn::kResourceName), nullptr);
  EXPECT_EQ(Config::MissionStep, Config::mstepNone);

  Config::Step = Config::stepShowMissions;
  item.bt->onClick.Invoke();
  EXPECT_EQ(Config::Step, Config::stepLoadingMission);
  EXPECT_EQ(Config::MissionStep, Config::mstepLoading);
  EXPECT_EQ(Config::currentMISSION->Id, 11);
  EXPECT_EQ(Config::myMissionManager->currentMissionStart->ID, item.spotId);
  EXPECT_FALSE(ManageDialog::Find()->missionsVisible());
  LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true);
  EXPECT_TRUE(screen->shown());
  EXPECT_EQ(screen->NbMission->text, "- Mission 11 - ");

  // The fade is black after 1 / 1.6 s and stays while the mission is prepared.
  GameObject* fade = GameObject::Find(FadeIn::kResourceName);
  ASSERT_NE(fade, nullptr);
  auto* fadeIn = fade->GetComponent<FadeIn>();
  RunFrames(18);  // 0.3 s
  EXPECT_NEAR(fadeIn->img->color.a, 0.3f * FadeIn::kRate, 0.03f);
  RunFrames(30);
  EXPECT_FLOAT_EQ(fadeIn->img->color.a, 1.0f);
  EXPECT_NE(GameObject::Find(FadeIn::kResourceName), nullptr);

  // The start button launches the mission; the fade goes.
  RunFrames(60);  // the preparation's second
  screen->BtGo->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Config::MissionStep, Config::mstepInGame);
  EXPECT_FALSE(screen->shown());
  RunFrames(2);
  EXPECT_EQ(GameObject::Find(FadeIn::kResourceName), nullptr);
}

}  // namespace
}  // namespace vantrel
