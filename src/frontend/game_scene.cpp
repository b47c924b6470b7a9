#include "frontend/game_scene.h"

#include "car/car_physics.h"
#include "frontend/ad_show.h"
#include "frontend/game_panel.h"
#include "frontend/ui_manager.h"
#include "missions/loading_mission_gui.h"
#include "missions/manage_mission.h"
#include "missions/start_mission.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/one_mission.h"

namespace vantrel {

void GameScene::Awake() { UIManager::instance().ShowPanel<GamePanel>(); }

void GameScene::Start() {
  GameObject* player = GameObject::Find("Player");
  myAircraft = player ? player->GetComponent<CarPhysics>() : nullptr;
  // Every object of the scene has started by the time scheduled calls run,
  // so the manager has placed the car for free ride first.
  Invoke(
      "PrepareLevel", [this] { PrepareLevel(); }, 0.0f);
  Invoke(
      "ShowAd", [] { AdShow::ReqOperate(3); }, 1.0f);
}

void GameScene::PrepareLevel() {
  ManageMission* manager = Config::myMissionManager.get();
  const MissionListPtr all = Config::AllMissions;
  const int level = BrawnManager::instance().tempLevelId;
  if (!manager || !all || level < 1 || level > static_cast<int>(all->size())) return;
  const std::shared_ptr<OneMission>& record = (*all)[level - 1];
  StartMission* spot = record ? manager->GetStartMissionFromSpotId(record->spotId) : nullptr;
  if (!spot) {
    // The level has no course in this city (its data could not be read):
    // say so, and let the player drive in free ride.
    if (LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true))
      screen->ShowNoMission();
    return;
  }
  manager->PreLaunchMission(spot, level);
  if (Config::Step != Config::stepLoadingMission) return;
  if (LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true))
    screen->showLoadingMission(true, 0);
}

}  // namespace vantrel
