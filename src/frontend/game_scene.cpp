#include "frontend/game_scene.h"

#include "car/car_physics.h"
#include "frontend/ad_show.h"
#include "frontend/game_panel.h"
#include "frontend/ui_manager.h"

namespace vantrel {

void GameScene::Awake() { UIManager::instance().ShowPanel<GamePanel>(); }

void GameScene::Start() {
  GameObject* player = GameObject::Find("Player");
  myAircraft = player ? player->GetComponent<CarPhysics>() : nullptr;
  Invoke(
      "ShowAd", [] { AdShow::ReqOperate(3); }, 1.0f);
}

}  // namespace vantrel
