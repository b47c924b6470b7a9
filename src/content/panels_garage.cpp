// The resource of the front end's garage panel and the operations its
// buttons bind for scripts. The panel has no dimmed backdrop or frame: the
// car on its turntable is the picture, and the controls sit round it.
#include <string>

#include "content/content.h"
#include "content/garage_cars.h"
#include "frontend/garage_panel.h"
#include "frontend/ui_builder.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"

namespace vantrel {

namespace {

// Zero alpha in both colours handed to MakePanel, so neither layer paints over the car.
constexpr Color kClear{0, 0, 0, 0};

// Builds the tree and stores its controls in GaragePanel's fields. No click listener is added
// here. Positions are offsets from the centre of a 1280 by 720 screen: closeBtn at x 540, 170
// wide, ends at 625, inside the edge at 640.
GameObject* MakeGaragePanel() {
  ui::PanelParts parts = ui::MakePanel("GaragePanel", {1280, 720}, kClear, kClear);
  auto* panel = parts.root->AddComponent<GaragePanel>();
  panel->formTransForm = parts.form->GetComponent<RectTransform>();
  Transform* form = &parts.form->transform();

  // Children are placed from the wallet's own centre. Its half width is 125: the icon ends at -72,
  // the label spans -65 to 75 and the button 77 to 123, so widening one of them needs the others
  // moved.
  GameObject* wallet =
      ui::MakeImage(form, "wallet", {-480, 300}, {250, 60}, {0, 0, 0, 0.45f}, "panel");
  ui::MakeImage(&wallet->transform(), "coinIcon", {-95, 0}, {46, 46}, Color::white(), "coin");
  panel->coins = ui::MakeLabel(&wallet->transform(), "coins", "0", {5, 0}, {140, 54}, 30);
  panel->coinsBtn = ui::MakeButton(&wallet->transform(), "coinsBtn", "+", "+", {100, 0}, {46, 46},
                                   ui::kGreen, 30);
  panel->closeBtn =
      ui::MakeButton(form, "closeBtn", "返回", "Home", {540, 300}, {170, 64}, ui::kGrey, 28);
  panel->prevBtn = ui::MakeButton(form, "prevBtn", "<", "<", {-540, 0}, {90, 120}, ui::kBlue, 48);
  panel->nextBtn = ui::MakeButton(form, "nextBtn", ">", ">", {540, 0}, {90, 120}, ui::kBlue, 48);

  // The price badge with buyBtn, useBtn, and usedBtn share the bottom strip and overlap, useBtn
  // and usedBtn exactly. They are alternatives, and this builder leaves them all active without
  // choosing.
  GameObject* badge =
      ui::MakeImage(form, "priceObj", {-170, -280}, {220, 64}, {0, 0, 0, 0.5f}, "panel");
  ui::MakeImage(&badge->transform(), "coin", {-75, 0}, {44, 44}, Color::white(), "coin");
  panel->priceObj = badge;
  panel->price = ui::MakeLabel(&badge->transform(), "price", "", {20, 0}, {160, 56}, 30);
  panel->buyBtn =
      ui::MakeButton(form, "buyBtn", "购买", "Buy", {80, -280}, {220, 72}, ui::kAccent, 30);
  panel->useBtn =
      ui::MakeButton(form, "useBtn", "使用", "Use", {0, -280}, {240, 72}, ui::kBlue, 30);
  GameObject* used = ui::MakeImage(form, "usedBtn", {0, -280}, {240, 72}, ui::kGreen, "panel");
  Text* usedLabel =
      ui::MakeBilingualLabel(&used->transform(), "Text", "使用中", "In use", {0, 0}, {240, 72}, 30);
  // The label now follows the size of the badge instead of the fixed 240 by 72 given above.
  usedLabel->gameObject().GetComponent<RectTransform>()->Stretch();
  panel->usedBtn = used;
  panel->showroomBtn = ui::MakeButton(form, "showroomBtn", "改装", "Customise", {500, -280},
                                      {220, 72}, ui::kAccent, 28);
  return parts.root;
}

void RegisterOperations() {
  OperationRegistry::BindNoArgs<GaragePanel>(GaragePanel::kTypeName, "BuyCar",
                                             &GaragePanel::BuyCar);
  OperationRegistry::BindNoArgs<GaragePanel>(GaragePanel::kTypeName, "UseCar",
                                             &GaragePanel::UseCar);
}

}  // namespace

void RegisterGaragePanels() {
  Resources::RegisterPrefab("UI/GaragePanel", MakeGaragePanel);
  // Car numbers start at 1 and include kCarCount, giving names from "carModel/Car1" up. The lambda
  // copies n, since the loop variable is gone by the time a model is made.
  for (int n = 1; n <= kCarCount; ++n)
    Resources::RegisterPrefab("carModel/Car" + std::to_string(n), [n] { return MakeCarModel(n); });
  RegisterOperations();
}

}  // namespace vantrel
