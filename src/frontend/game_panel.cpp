/*
 * Turns presses into driving input and the car's speed into fuel burn and labels. Init wires the
 * buttons and loads the fuel level; the hold buttons send a force on press and 0 on release
 * through the player in Config. Update takes the speed from the scene's car, lowers the fuel and,
 * at empty, opens the refill panel behind a flag.
 */
#include "frontend/game_panel.h"

#include <cmath>

#include "car/car_physics.h"
#include "controls/player_move.h"
#include "frontend/ad_show.h"
#include "frontend/game_button.h"
#include "frontend/game_scene.h"
#include "frontend/get_fuel_panel.h"
#include "frontend/level_panel.h"
#include "frontend/pause_panel.h"
#include "frontend/setting_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/config.h"

namespace vantrel {

GamePanel* GamePanel::Live() {
  // The cast gives null both when no panel is live and when the one found is of another type.
  return dynamic_cast<GamePanel*>(UIManager::instance().LivePanel(kTypeName));
}

void GamePanel::SetHoldButtonsShown(bool shown) {
  if (shown == holdShown_) return;
  holdShown_ = shown;
  for (const Ref<GameButton>* button : {&leftBtn, &rightBtn, &frontBtn, &backBtn}) {
    GameButton* b = button->get();
    if (!b) continue;
    CanvasGroup* group = b->GetComponent<CanvasGroup>();
    if (!group) group = b->gameObject().AddComponent<CanvasGroup>();
    group->alpha = shown ? 1.0f : 0.0f;
  }
}

void GamePanel::Forward(float force) {
  // Looked up on each call, since there may be no player or move component at that moment; the
  // input is then dropped.
  MyPlayerManager* player = Config::MyPlayer.get();
  if (PlayerMove* move = player ? player->playerMove.get() : nullptr)
    move->Forward(force, PlayerMove::Source::Buttons);
}

void GamePanel::Turn(float force) {
  MyPlayerManager* player = Config::MyPlayer.get();
  if (PlayerMove* move = player ? player->playerMove.get() : nullptr)
    move->Turn(force, PlayerMove::Source::Buttons);
}

void GamePanel::WireHold(const Ref<GameButton>& button, std::function<void()> down,
                         std::function<void()> up) {
  GameButton* hold = button.get();
  if (!hold) return;
  // An unset list is created first; a list already filled keeps its callbacks, and the new one
  // runs after them.
  if (!hold->onPointerDown) hold->onPointerDown.emplace();
  if (!hold->onPointerUp) hold->onPointerUp.emplace();
  hold->onPointerDown->push_back(std::move(down));
  hold->onPointerUp->push_back(std::move(up));
}

void GamePanel::Init() {
  gameScene = FindObjectOfType<GameScene>();
  WireButton(pauseBtn, [] { UIManager::instance().ShowPanel<PausePanel>(); });
  WireButton(settingBtn, [] { UIManager::instance().ShowPanel<SettingPanel>(); });
  WireButton(missionBtn, [] { UIManager::instance().ShowPanel<LevelPanel>(); });
  WireHold(
      frontBtn,
      [] {
        Forward(1);
        AdShow::AdInGame();
      },
      [] { Forward(0); });
  WireHold(
      backBtn,
      [] {
        Forward(-1);
        AdShow::AdInGame();
      },
      [] { Forward(0); });
  WireHold(
      leftBtn,
      [] {
        Turn(-1);
        AdShow::AdInGame();
      },
      [] { Turn(0); });
  WireHold(
      rightBtn,
      [] {
        Turn(1);
        AdShow::AdInGame();
      },
      [] { Turn(0); });

  fuelCL = PlayerPrefs::GetFloat(saveFuelName, 1.0f);
  if (fuelCL <= 0) {
    // A dry tank stored by an older build; every run starts full.
    fuelCL = 1;
    PlayerPrefs::SetFloat(saveFuelName, 1.0f);
  }
}

void GamePanel::Update() {
  const GameScene* scene = gameScene.get();
  // Without a scene or a car the speed counts as 0, so no fuel burns.
  const CarPhysics* car = scene ? scene->myAircraft.get() : nullptr;
  const float v = car ? car->Speed : 0.0f;
  // Burnt by the metre: the scaled frame time makes the burn the same at
  // any frame rate and stops it while the game is paused.
  fuelCL -= std::fabs(v) * Time::deltaTime() * kBurnPerMetre;
  // The fuel shows as a percentage: 0.456 becomes 46.
  if (Text* t = heath.get()) t->text = std::to_string(Mathf::RoundToInt(fuelCL * 100));
  if (Text* t = speed.get()) t->text = std::to_string(Mathf::RoundToInt(v * Config::SpeedAdjust));
  if (fuelCL <= 0 && !noFuel) {
    Debug::Log("没油了");
    // Without this flag the refill panel would be requested on every frame while the tank stays
    // empty.
    noFuel = true;
    UIManager::instance().ShowPanel<GetFuelPanel>();
  }
}

void GamePanel::ShowPanel() {
  // Cancels a slide-out still pending, whose finish would otherwise deactivate the panel again.
  BeginShowing();
  gameObject().SetActive(true);
}

void GamePanel::HidePanel(std::function<void()> cellBack) {
  gameObject().SetActive(false);
  // The panel is already inactive here; the callback is left to the end of the base slide-out and
  // is not called at once.
  BasePanel::HidePanel(std::move(cellBack));
}

}  // namespace vantrel
