#include "frontend/game_scene.h"

#include "frontend/ad_show.h"
#include "frontend/game_panel.h"
#include "frontend/ui_manager.h"

namespace vantrel {

void GameScene::Awake() { UIManager::instance().ShowPanel<GamePanel>(); }

void GameScene::Start() {
  // The car's physics wrapper is taken from the object named "Player" here
  // once it exists; the car object carries none yet, so nothing is taken.
  myAircraft = nullptr;
  Invoke(
      "ShowAd", [] { AdShow::ReqOperate(3); }, 1.0f);
}

}  // namespace vantrel
