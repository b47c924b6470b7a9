#include "content/showroom_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "frontend/sprites.h"
#include "frontend/ui_builder.h"
#include "garage/cam_garage.h"
#include "garage/color_picker.h"
#include "garage/tire_menu.h"
#include "garage/toast.h"
#include "platform/core/operations.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"

namespace vantrel {

namespace {

constexpr int kTirePrices[] = {0, 0, 500, 800, 1200, 1600, 2000, 3000};
struct SmokeOffer {
  int price;
  Color color;
};
constexpr SmokeOffer kSmokes[] = {
    {0, {1, 1, 1, 1}},          {0, {0.3f, 0.3f, 0.32f, 1}},  {600, {1, 0.25f, 0.2f, 1}},
    {600, {0.25f, 0.5f, 1, 1}}, {900, {0.3f, 0.9f, 0.4f, 1}}, {1200, {1, 0.8f, 0.15f, 1}}};

void OnClick(Button* button, std::function<void()> fn) {
  if (button) button->onClick.AddListener(std::move(fn));
}

GameObject* Overlay(Transform* canvas, const char* name) {
  GameObject* go = CreateUIObject(name, canvas);
  go->GetComponent<RectTransform>()->Stretch();
  return go;
}

// The wheel's picture: hue round the centre, white at the centre.
std::shared_ptr<Sprite> WheelSprite() {
  constexpr int kSize = 280;
  auto texture = std::make_shared<Texture2D>(kSize, kSize, "ColorWheel");
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x - kSize / 2.0f) / (kSize / 2.0f);
      const float dy = (y - kSize / 2.0f) / (kSize / 2.0f);
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      float hue = std::atan2(dy, dx) / (2 * Mathf::PI);
      if (hue < 0) hue += 1;
      texture->SetPixel(x, y, Color::Lerp(Color::white(), Color::HSVToRGB(hue, 1, 1), r));
    }
  return MakeSprite("ColorWheel", texture);
}

template <class Row, class Menu>
void MakeRows(Transform* overlay, Menu* menu, int count, const char* prefix,
              std::function<void(Row*, int)> fill, std::function<void(int)> press) {
  for (int i = 0; i < count; ++i) {
    Button* b = ui::MakeButton(overlay, prefix + std::to_string(i), prefix + std::to_string(i),
                               prefix + std::to_string(i), {420, 250.0f - 70.0f * i}, {200, 60},
                               ui::kBlue, 24);
    auto* row = b->gameObject().template AddComponent<Row>();
    fill(row, i);
    GameObject* badge =
        ui::MakeImage(&b->transform(), "goPrice", {150, 0}, {100, 44}, {0, 0, 0, 0.5f}, "panel");
    row->goPrice = badge;
    row->txtPrice = ui::MakeLabel(&badge->transform(), "txtPrice", "", {0, 0}, {100, 44}, 22);
    OnClick(b, [press, i] { press(i); });
  }
  menu->UnlockBT =
      ui::MakeButton(overlay, "UnlockBT", "解锁", "Unlock", {170, 250}, {160, 60}, ui::kAccent, 24);
  OnClick(menu->UnlockBT.get(), [menu] { menu->OnClickUnlockBT(); });
  menu->RefreshUI();
}

void BindOperations() {
  static bool bound = false;
  if (bound) return;
  bound = true;
  using G = CamGarage;
  for (auto [op, fn] :
       {std::pair{"NextCar", &G::NextCar}, std::pair{"PreviousCar", &G::PreviousCar},
        std::pair{"CustumCarBT", &G::CustumCarBT}, std::pair{"CustumTireBT", &G::CustumTireBT},
        std::pair{"CustumSmokeBT", &G::CustumSmokeBT}, std::pair{"CustumBuyBT", &G::CustumBuyBT},
        std::pair{"CustumPaintBT", &G::CustumPaintBT}, std::pair{"clickBack", &G::clickBack},
        std::pair{"CallBack", &G::CallBack}, std::pair{"OnClickRate", &G::OnClickRate},
        std::pair{"clickUpdateGame", &G::clickUpdateGame}})
    OperationRegistry::BindNoArgs<G>("CamGarage", op, fn);
  OperationRegistry::BindNoArgs<TireMenu>("TireMenu", "OnClickUnlockBT",
                                          &TireMenu::OnClickUnlockBT);
  OperationRegistry::Bind<TireMenu>(
      "TireMenu", "OnClickTire",
      [](TireMenu& menu, const OperationRegistry::Args& args) -> std::string {
        if (args.size() != 1) return "expects one row index";
        int row = -1;
        try {
          row = std::stoi(args[0]);
        } catch (...) {
          return "not a row index: " + args[0];
        }
        if (row < 0 || row >= static_cast<int>(menu.allTires.size())) return "no row " + args[0];
        menu.OnClickTire(row);
        return "";
      });
}

}  // namespace

void BuildShowroom() {
  BindOperations();
  GameObject* light = GameObject::Create("Light");
  light->AddComponent<Light>();
  light->transform().setRotation(Quaternion::Euler(50, 30, 0));
  auto spot = [](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(at);
    return &go->transform();
  };

  GameObject* canvasObject = CreateUIObject("GarageCanvas", nullptr);
  canvasObject->AddComponent<Canvas>();
  Transform* canvas = &canvasObject->transform();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 2, -5});
  cam->AddComponent<Camera>();
  auto* garage = cam->AddComponent<CamGarage>();
  garage->CustumView_Tire = spot("CustumView_Tire", {-2.6f, 0.6f, 2.6f});
  garage->CustumView_TireLook = spot("CustumView_TireLook", {-0.8f, 0.33f, 1.35f});
  garage->CustumView_Smoke = spot("CustumView_Smoke", {-2.4f, 1.0f, -4.2f});
  garage->CustumView_SmokeLook = spot("CustumView_SmokeLook", {0, 0.33f, -1.3f});
  garage->CustumView_Buy = spot("CustumView_Buy", {3.5f, 2.5f, 3.5f});
  garage->CustumView_BuyLook = spot("CustumView_BuyLook", {0, 0.5f, 0});
  for (int i = 0; i < 2; ++i)
    garage->SmokeParticles[i] =
        GameObject::Create("Smoke" + std::to_string(i))->AddComponent<ParticleEmitter>();

  // Always shown: the balance and the way back.
  garage->CoinsUI = ui::MakeLabel(canvas, "CoinsUI", "0", {-480, 310}, {240, 56}, 30);
  OnClick(ui::MakeButton(canvas, "backBtn", "返回", "Back", {-560, -300}, {140, 64}, ui::kGrey, 26),
          [garage] { garage->clickBack(); });

  GameObject* carView = Overlay(canvas, "CanvasCAR");
  garage->CanvasCAR = carView;
  Transform* car = &carView->transform();
  OnClick(ui::MakeButton(car, "prevBtn", "<", "<", {-540, 0}, {90, 120}, ui::kBlue, 48),
          [garage] { garage->PreviousCar(); });
  OnClick(ui::MakeButton(car, "nextBtn", ">", ">", {540, 0}, {90, 120}, ui::kBlue, 48),
          [garage] { garage->NextCar(); });
  garage->progressAcc = ui::MakeSlider(car, "progressAcc", {-400, 200}, {220, 24});
  garage->progressSpeed = ui::MakeSlider(car, "progressSpeed", {-400, 160}, {220, 24});
  garage->progressHand = ui::MakeSlider(car, "progressHand", {-400, 120}, {220, 24});
  garage->txtStarU = ui::MakeLabel(car, "txtStarU", "", {0, 300}, {260, 50}, 30);
  for (int i = 0; i < CamGarage::kSlots; ++i)
    garage->allPoints.push_back(
        ui::MakeImage(car, "point" + std::to_string(i), {-135.0f + 30.0f * i, -230}, {20, 20})
            ->GetComponent<Image>());
  garage->pointOn = GeneratedSprite("coin");
  garage->pointOff = GeneratedSprite("panel");
  garage->viewMoveTireBT = ui::MakeButton(car, "viewMoveTireBT", "轮胎", "Tires", {-270, -300},
                                          {170, 64}, ui::kBlue, 26);
  garage->viewMoveSmokeBT = ui::MakeButton(car, "viewMoveSmokeBT", "尾烟", "Smoke", {-90, -300},
                                           {170, 64}, ui::kBlue, 26);
  garage->viewMoveBuyBT =
      ui::MakeButton(car, "viewMoveBuyBT", "金币", "Coins", {90, -300}, {170, 64}, ui::kGreen, 26);
  garage->viewMovePaintBT = ui::MakeButton(car, "viewMovePaintBT", "喷漆", "Paint", {270, -300},
                                           {170, 64}, ui::kAccent, 26);
  // Painting comes later: its view exists, its button stays hidden.
  garage->viewMovePaintBT->gameObject().SetActive(false);
  OnClick(garage->viewMoveTireBT.get(), [garage] { garage->CustumTireBT(); });
  OnClick(garage->viewMoveSmokeBT.get(), [garage] { garage->CustumSmokeBT(); });
  OnClick(garage->viewMoveBuyBT.get(), [garage] { garage->CustumBuyBT(); });
  OnClick(garage->viewMovePaintBT.get(), [garage] { garage->CustumPaintBT(); });
  garage->guiColorPick =
      ui::MakeImage(canvas, "guiColorPick", {560, 280}, {128, 128})->GetComponent<Image>();
  garage->guiColorPick->sprite = WheelSprite();

  GameObject* tireView = Overlay(canvas, "CanvasTIRE");
  garage->CanvasTIRE = tireView;
  auto* tires = tireView->AddComponent<TireMenu>();
  tires->myGarage = garage;
  MakeRows<TireOne>(
      &tireView->transform(), tires, static_cast<int>(std::size(kTirePrices)), "tire",
      [tires](TireOne* row, int i) {
        tires->allTires.push_back(row);
        row->ID = i;
        row->CoinNeeded = kTirePrices[i];
      },
      [tires](int i) { tires->OnClickTire(i); });

  GameObject* smokeView = Overlay(canvas, "CanvasSMOKE");
  garage->CanvasSMOKE = smokeView;
  auto* smokes = smokeView->AddComponent<SmokeMenu>();
  smokes->myGarage = garage;
  MakeRows<SmokeColorOne>(
      &smokeView->transform(), smokes, static_cast<int>(std::size(kSmokes)), "smoke",
      [smokes](SmokeColorOne* row, int i) {
        smokes->allColors.push_back(row);
        row->ID = i;
        row->CoinNeeded = kSmokes[i].price;
        row->SmokeColor = kSmokes[i].color;
      },
      [smokes](int i) { smokes->OnClickColor(i); });
  garage->onViewShown = [tires, smokes](int step) {
    if (step == CamGarage::kTireView) tires->RefreshUI();
    if (step == CamGarage::kSmokeView) smokes->RefreshUI();
  };

  GameObject* buyView = Overlay(canvas, "CanvasBUY");
  garage->CanvasBUY = buyView;
  OnClick(ui::MakeButton(&buyView->transform(), "videoBtn", "看视频得500金币", "Video: 500 coins",
                         {0, 60}, {360, 72}, ui::kGreen, 26),
          [garage] { garage->CallBack(); });
  OnClick(ui::MakeButton(&buyView->transform(), "rateBtn", "评分", "Rate", {-100, -40}, {180, 64},
                         ui::kBlue, 26),
          [garage] { garage->OnClickRate(); });
  OnClick(ui::MakeButton(&buyView->transform(), "updateBtn", "更新", "Update", {100, -40},
                         {180, 64}, ui::kBlue, 26),
          [garage] { garage->clickUpdateGame(); });

  GameObject* paintView = Overlay(canvas, "CanvasPAINT");
  garage->CanvasPAINT = paintView;
  GameObject* wheel = ui::MakeImage(&paintView->transform(), "ColorPicker", {480, 160}, {200, 200});
  wheel->GetComponent<Image>()->sprite = WheelSprite();
  auto* picker = wheel->AddComponent<ColorPicker>();
  picker->pickerObj =
      ui::MakeImage(&wheel->transform(), "pickerObj", {0, 0}, {16, 16}, Color::black());
  Text* swatch = ui::MakeLabel(&paintView->transform(), "colorValue", "", {480, 20}, {200, 40}, 22);
  picker->SetColorPick = [swatch = Ref<Text>(swatch)](Color c) {
    if (Text* t = swatch.get()) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", Mathf::RoundToInt(c.r * 255),
                    Mathf::RoundToInt(c.g * 255), Mathf::RoundToInt(c.b * 255));
      t->text = hex;
    }
  };

  // The toast counts down on an object that stays active; its box shows.
  GameObject* toastRoot = Overlay(canvas, "ToastRoot");
  GameObject* toastBox = ui::MakeImage(&toastRoot->transform(), "Toast", {0, 150}, {600, 80},
                                       {0, 0, 0, 0.7f}, "panel");
  ui::MakeLabel(&toastBox->transform(), "toastText", "", {0, 0}, {580, 70}, 28);
  auto* toast = toastRoot->AddComponent<Toast>();
  toast->box = toastBox;
  toastBox->SetActive(false);
}

}  // namespace vantrel
