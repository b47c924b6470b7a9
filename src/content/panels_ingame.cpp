// The panels of the driving screen: the in-game panel with its hold
// buttons and drift scorer, the fuel refill and the pause panel.
#include <string>

#include "car/drift_manager.h"
#include "content/content.h"
#include "content/drift_panel.h"
#include "frontend/game_button.h"
#include "frontend/game_panel.h"
#include "frontend/get_fuel_panel.h"
#include "frontend/pause_panel.h"
#include "frontend/ui_builder.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"

namespace vantrel {

namespace {
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kHoldColor{1, 1, 1, 0.35f};

// A round-cornered pad that reports press and release; its arrow is a label
// so that it reads in both languages.
GameButton* MakeHoldButton(Transform* parent, const std::string& name, const std::string& arrow,
                           Vector2 position) {
  GameObject* pad = ui::MakeImage(parent, name, position, {150, 150}, kHoldColor);
  ui::MakeLabel(&pad->transform(), "Text", arrow, {0, 0}, {150, 150}, 64);
  if (auto* label = ui::FindDescendant(*pad, "Text"))
    if (auto* text = label->GetComponent<Text>()) text->raycastTarget = false;
  return pad->AddComponent<GameButton>();
}

// The in-game panel lies over the driving view: nothing of it but its
// buttons takes touches.
GameObject* MakeGamePanel() {
  ui::PanelParts parts = ui::MakePanel(GamePanel::kTypeName, {1280, 720}, kClear, kClear);
  parts.root->GetComponent<Image>()->raycastTarget = false;
  auto* formImage = parts.form->GetComponent<Image>();
  formImage->raycastTarget = false;
  formImage->sprite = nullptr;
  auto* panel = parts.root->AddComponent<GamePanel>();
  auto* formRect = parts.form->GetComponent<RectTransform>();
  formRect->Stretch();
  panel->formTransForm = formRect;
  Transform* form = &parts.form->transform();

  // The top corners belong to the drift scorer's boxes; the panel's own
  // buttons sit below them.
  panel->pauseBtn =
      ui::MakeButton(form, "pauseBtn", "暂停", "Pause", {-560, 140}, {140, 70}, ui::kGrey, 28);
  panel->settingBtn =
      ui::MakeButton(form, "settingBtn", "设置", "Settings", {-400, 140}, {140, 70}, ui::kGrey, 26);
  panel->missionBtn =
      ui::MakeButton(form, "missionBtn", "关卡", "Levels", {560, 140}, {140, 70}, ui::kBlue, 28);

  ui::MakeBilingualLabel(form, "fuelCaption", "油量", "FUEL", {-240, 310}, {100, 40}, 24);
  panel->heath = ui::MakeLabel(form, "heath", "100", {-150, 310}, {90, 40}, 28);
  // The speed beside the fuel, clear of the car in the middle of the view.
  panel->speed = ui::MakeLabel(form, "speed", "0", {230, 310}, {150, 60}, 48);
  ui::MakeLabel(form, "speedUnit", "km/h", {320, 298}, {70, 30}, 22);

  panel->leftBtn = MakeHoldButton(form, "leftBtn", "<", {-540, -230});
  panel->rightBtn = MakeHoldButton(form, "rightBtn", ">", {-360, -230});
  panel->backBtn = MakeHoldButton(form, "backBtn", "v", {360, -230});
  panel->frontBtn = MakeHoldButton(form, "frontBtn", "^", {540, -230});

  GameObject* drift = BuildDriftManager(form);
  panel->driftManager = drift->GetComponent<DriftManager>();
  return parts.root;
}

GameObject* MakeGetFuelPanel() {
  const Vector2 formSize{720, 440};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<GetFuelPanel>(GetFuelPanel::kTypeName, formSize, form, root);
  ui::MakeBilingualLabel(form, "title", "没油了", "Out of fuel", {0, 150}, {600, 70}, 44);
  ui::MakeImage(form, "fuelIcon", {0, 50}, {110, 110}, ui::kRed);
  ui::MakeBilingualLabel(form, "hint", "观看视频加满油箱", "Watch a video to fill the tank",
                         {0, -40}, {640, 50}, 28);
  panel->freeBtn = ui::MakeButton(form, "freeBtn", "免费加油", "Free fuel", {130, -140}, {240, 80},
                                  ui::kGreen, 30);
  panel->noBtn =
      ui::MakeButton(form, "noBtn", "放弃", "Give up", {-130, -140}, {240, 80}, ui::kGrey, 30);
  return root;
}

GameObject* MakePausePanel() {
  const Vector2 formSize{560, 480};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<PausePanel>(PausePanel::kTypeName, formSize, form, root);
  ui::MakeBilingualLabel(form, "title", "暂停", "Paused", {0, 170}, {400, 70}, 48);
  panel->resumeBtn =
      ui::MakeButton(form, "resumeBtn", "继续", "Resume", {0, 60}, {320, 80}, ui::kGreen, 32);
  panel->restartBtn =
      ui::MakeButton(form, "restartBtn", "重新开始", "Restart", {0, -50}, {320, 80}, ui::kBlue, 32);
  panel->homeBtn =
      ui::MakeButton(form, "homeBtn", "主页", "Home", {0, -160}, {320, 80}, ui::kGrey, 32);
  return root;
}

void BindOperations() {
  OperationRegistry::BindNoArgs<GetFuelPanel>("GetFuelPanel", "GetFuel", &GetFuelPanel::GetFuel);
  OperationRegistry::BindNoArgs<PausePanel>("PausePanel", "Restart", &PausePanel::Restart);
  OperationRegistry::BindNoArgs<PausePanel>("PausePanel", "GoHome", &PausePanel::GoHome);
  OperationRegistry::BindNoArgs<PausePanel>("PausePanel", "Resume", &PausePanel::Resume);
}
}  // namespace

void RegisterInGamePanels() {
  Resources::RegisterPrefab("UI/GamePanel", MakeGamePanel);
  Resources::RegisterPrefab("UI/GetFuelPanel", MakeGetFuelPanel);
  Resources::RegisterPrefab("UI/PausePanel", MakePausePanel);
  BindOperations();
}

}  // namespace vantrel
