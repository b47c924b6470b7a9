/*
 * Builds the garage showroom in one pass: light, camera, music, the canvas with its five views,
 * and a toast box. BuildShowroom creates CamGarage on the camera first, because the views built
 * afterwards hand it their root objects and buttons, and the menus keep a pointer back to it. A
 * click runs from a button's listener to the garage or to a menu; in the other direction the
 * garage's onViewShown hook makes the tire and smoke menus redraw their rows. The tire and smoke
 * views share MakeRows, while the paint view also ties a paint engine, its menu and a colour wheel
 * together. The registered operations reach the same methods by name, with their arguments as
 * text.
 */
#include "content/showroom_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/content.h"
#include "frontend/sprites.h"
#include "frontend/ui_builder.h"
#include "garage/cam_garage.h"
#include "garage/color_picker.h"
#include "garage/one_decal.h"
#include "garage/paint_menu.h"
#include "garage/texture_painter.h"
#include "garage/tire_menu.h"
#include "garage/toast.h"
#include "platform/audio/audio.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"

namespace vantrel {

namespace {

// The index is the row's ID and the value its CoinNeeded, so inserting a price in the middle
// renumbers the tires after it. The row count follows the array's size: eight entries put the last
// row at y = 250 - 70 * 7 = -240.
constexpr int kTirePrices[] = {0, 0, 500, 800, 1200, 1600, 2000, 3000};
// One smoke row's terms: price becomes the row's CoinNeeded and color its SmokeColor.
struct SmokeOffer {
  int price;
  Color color;
};
// As with the tires, the position in the array is the row's ID; keep the order and add new offers
// at the end.
constexpr SmokeOffer kSmokes[] = {
    {0, {1, 1, 1, 1}},          {0, {0.3f, 0.3f, 0.32f, 1}},  {600, {1, 0.25f, 0.2f, 1}},
    {600, {0.25f, 0.5f, 1, 1}}, {900, {0.3f, 0.9f, 0.4f, 1}}, {1200, {1, 0.8f, 0.15f, 1}}};

// A null button is skipped, so callers can pass a lookup or a freshly made button without testing
// it. The listener is stored in the button, so whatever fn captures must outlive the button or be
// held by a Ref.
void OnClick(Button* button, std::function<void()> fn) {
  if (button) button->onClick.AddListener(std::move(fn));
}

// Makes an empty UI object stretched over its parent, so that a whole view or tool panel hangs
// under one root and can be switched with it.
GameObject* Overlay(Transform* canvas, const char* name) {
  GameObject* go = CreateUIObject(name, canvas);
  go->GetComponent<RectTransform>()->Stretch();
  return go;
}

// The wheel's picture: hue round the centre, white at the centre, and
// see-through outside the circle (its rim smoothed over one texel).
std::shared_ptr<Sprite> WheelSprite() {
  // The wheel has a radius of 140 texels. Texel 0 maps to -1, texel 140 to 0 and texel 279 to
  // about 0.993, so the exact centre falls on texel (140, 140).
  constexpr int kSize = 280;
  auto texture = std::make_shared<Texture2D>(kSize, kSize, "ColorWheel");
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x - kSize / 2.0f) / (kSize / 2.0f);
      const float dy = (y - kSize / 2.0f) / (kSize / 2.0f);
      const float d = std::sqrt(dx * dx + dy * dy);
      // In the corners d reaches about 1.41; the clamp keeps the blend at the full hue there, and
      // the alpha below hides those texels.
      const float r = std::min(1.0f, d);
      // atan2 gives -PI to PI, so the quotient runs from -0.5 to 0.5 and the negative half is
      // shifted up by one turn. For dx = 0, dy = -1 it is -0.25, which becomes hue 0.75.
      float hue = std::atan2(dy, dx) / (2 * Mathf::PI);
      if (hue < 0) hue += 1;
      Color c = Color::Lerp(Color::white(), Color::HSVToRGB(hue, 1, 1), r);
      // (1 - d) * 140 is the distance to the rim in texels. Half a texel inside gives 0.5 + 0.5 =
      // 1, the rim itself 0.5, and half a texel outside 0.
      c.a = Mathf::Clamp01((1 - d) * kSize / 2.0f + 0.5f);
      texture->SetPixel(x, y, c);
    }
  return MakeSprite("ColorWheel", texture);
}

// Builds a menu's column of buttons with price badges, plus its unlock button. Row needs goPrice
// and txtPrice; Menu needs UnlockBT, OnClickUnlockBT and RefreshUI. fill is called while the rows
// are being built and puts the row into the menu's own list; press is copied into each button's
// listener and runs later with the row's index.
template <class Row, class Menu>
void MakeRows(Transform* overlay, Menu* menu, int count, const char* prefix,
              std::function<void(Row*, int)> fill, std::function<void(int)> press) {
  for (int i = 0; i < count; ++i) {
    Button* b = ui::MakeButton(overlay, prefix + std::to_string(i), prefix + std::to_string(i),
                               prefix + std::to_string(i), {420, 250.0f - 70.0f * i}, {200, 60},
                               ui::kBlue, 24);
    auto* row = b->gameObject().template AddComponent<Row>();
    // fill runs before the badge exists, so it must not touch goPrice or txtPrice, which are set
    // just below.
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
  // The first refresh has to wait until the rows are in the menu's list, their badges are linked
  // and UnlockBT is set.
  menu->RefreshUI();
}

// The paint view: the tool title and arrows, the four tool panels, undo,
// reset and save, and the paint engine working on the showroom camera's
// view of the body colliders.
PaintMenu* BuildPaintView(GameObject* paintView, CamGarage* garage, Camera* camera) {
  // The engine stands outside the canvas as an object of its own. It is switched off once its
  // component is set up, and the garage keeps it in paintEngine.
  GameObject* engine = GameObject::Create("TexturePainter");
  auto* painter = engine->AddComponent<TexturePainter>();
  painter->sceneCamera = camera;
  // The mask has one bit per layer, so the layer number must be shifted: layer 8, for instance,
  // would give 256. Passing the bare number would select other layers.
  painter->hitLayerMask = 1 << kPaintBodyLayer;
  garage->paintEngine = engine;
  engine->SetActive(false);

  GameObject* root = Overlay(&paintView->transform(), "PAINT");
  Transform* paint = &root->transform();
  auto* menu = root->AddComponent<PaintMenu>();
  menu->myTexturePainter = painter;
  menu->myGarage = garage;
  // Menu and garage point at each other: the menu got myGarage above, and the garage now gets the
  // menu.
  garage->myPainter = menu;

  menu->txtSelectTool = ui::MakeLabel(paint, "txtSelectTool", "", {0, 300}, {260, 56}, 34);
  Button* left =
      ui::MakeButton(paint, "flecheLeft", "<", "<", {-190, 300}, {80, 64}, ui::kBlue, 40);
  Button* right =
      ui::MakeButton(paint, "flecheRight", ">", ">", {190, 300}, {80, 64}, ui::kBlue, 40);
  menu->flecheLeft = &left->gameObject();
  menu->flecheRight = &right->gameObject();
  // The arrows send a step, not a tool number: -1 for left and +1 for right.
  OnClick(left, [menu] { menu->OnClickSelectTool(-1); });
  OnClick(right, [menu] { menu->OnClickSelectTool(+1); });
  OnClick(ui::MakeButton(paint, "undoBtn", "撤销", "Undo", {200, -300}, {150, 64}, ui::kBlue, 26),
          [menu] { menu->OnUndo(); });
  OnClick(ui::MakeButton(paint, "resetBtn", "重置", "Reset", {370, -300}, {150, 64}, ui::kGrey, 26),
          [menu] { menu->ResetTexture(); });
  OnClick(ui::MakeButton(paint, "saveBtn", "保存", "Save", {540, -300}, {150, 64}, ui::kGreen, 26),
          [menu] { menu->SaveTexture(); });

  // Puts a two-language caption 30 units above a slider at height y and sets the slider's range.
  // Callers add their onValueChanged listener afterwards, so setting the range here cannot call
  // into the menu.
  auto labelledSlider = [](Transform* panel, const char* name, const char* chinese,
                           const char* english, float y, float lo, float hi) {
    ui::MakeBilingualLabel(panel, std::string(name) + "Label", chinese, english, {480, y + 30},
                           {240, 32}, 22);
    Slider* slider = ui::MakeSlider(panel, name, {480, y}, {220, 24});
    slider->minValue = lo;
    slider->maxValue = hi;
    return slider;
  };

  GameObject* toolPaint = Overlay(paint, "toolPaint");
  menu->toolPaint = toolPaint;
  menu->BrushColor = ui::MakeImage(&toolPaint->transform(), "BrushColor", {350, 20}, {40, 40})
                         ->GetComponent<Image>();
  menu->BrushSize =
      labelledSlider(&toolPaint->transform(), "BrushSize", "笔刷大小", "Brush size", -70, 0.05f, 1);
  menu->BrushSize->onValueChanged.AddListener([menu](float) { menu->OnBrushSizeChanged(); });

  GameObject* toolRepaint = Overlay(paint, "toolRepaint");
  menu->toolRepaint = toolRepaint;
  menu->RepaintColor = ui::MakeImage(&toolRepaint->transform(), "RepaintColor", {350, 20}, {40, 40})
                           ->GetComponent<Image>();
  ui::MakeBilingualLabel(&toolRepaint->transform(), "repaintHint", "点击车身整车重涂",
                         "Touch the car to repaint it all", {480, -50}, {300, 60}, 22);
  // Both swatches start from the engine's own brush colour, so the screen agrees with what the
  // first stroke or repaint would use.
  for (const Ref<Image>* swatch : {&menu->BrushColor, &menu->RepaintColor})
    (*swatch)->color = painter->brushColor;

  GameObject* toolDecal = Overlay(paint, "toolDecal");
  menu->toolDecal = toolDecal;
  menu->DecalRotation = labelledSlider(&toolDecal->transform(), "DecalRotation", "贴花角度",
                                       "Decal rotation", 120, 0, 360);
  menu->DecalRotation->onValueChanged.AddListener(
      [menu](float) { menu->OnDecalRotationChanged(); });
  menu->DecalSize = labelledSlider(&toolDecal->transform(), "DecalSize", "贴花大小", "Decal size",
                                   30, 0.05f, 0.6f);
  menu->DecalSize->onValueChanged.AddListener([menu](float) { menu->OnDecalSizeChanged(); });
  GameObject* strip = ui::MakeImage(&toolDecal->transform(), "ScrollContent", {-560, 20}, {64, 100},
                                    {0, 0, 0, 0.35f}, "panel");
  menu->ScrollContent = &strip->transform();
  menu->ScrollContentSize = strip->GetComponent<RectTransform>();
  menu->SelectSprite =
      ui::MakeImage(&strip->transform(), "SelectSprite", {0, 0}, {56, 56}, ui::kAccent, "panel")
          ->GetComponent<RectTransform>();
  // A sprite that does not load is left out, so allDecals may hold fewer than kDecalCount entries
  // and has no null ones.
  for (int i = 0; i < kDecalCount; ++i)
    if (auto decal = Resources::Load<Sprite>(DecalName(i))) menu->allDecals.push_back(decal);
  // Stored for the menu to call with a parent and an index; it builds one decal button and returns
  // its component.
  menu->decalTemplate = [](Transform* parent, int index) -> OneDecal* {
    // Centres the column on its parent: index 0 stands at +top and the last of kDecalCount at
    // -top. Five decals at a pitch of 60 would give top = 120 and heights 120, 60, 0, -60 and
    // -120.
    const float top = (kDecalCount - 1) * PaintMenu::kDecalPitch / 2;
    Button* b =
        ui::MakeButton(parent, "decal" + std::to_string(index), "", "",
                       {0, top - PaintMenu::kDecalPitch * index}, {46, 46}, {1, 1, 1, 0.15f}, 12);
    auto* one = b->gameObject().AddComponent<OneDecal>();
    one->imgDecal =
        ui::MakeImage(&b->transform(), "imgDecal", {0, 0}, {40, 40})->GetComponent<Image>();
    // The listener holds a Ref and checks it, so a click after the decal component is gone does
    // nothing.
    OnClick(b, [one = Ref<OneDecal>(one)] {
      if (OneDecal* d = one.get()) d->OnClickDecal();
    });
    return one;
  };

  GameObject* toolRender = Overlay(paint, "toolRender");
  menu->toolRender = toolRender;
  // Chinese name first, then English, in the order of the effect index passed to
  // OnCickRenderMaterial. Raising kEffects needs new names here: entries not listed would be null
  // pointers.
  const char* effects[PaintMenu::kEffects][2] = {
      {"日光", "Day"}, {"日落", "Sunset"}, {"夜晚", "Night"}, {"影棚", "Studio"}};
  for (int i = 0; i < PaintMenu::kEffects; ++i)
    OnClick(ui::MakeButton(&toolRender->transform(), "effect" + std::to_string(i), effects[i][0],
                           effects[i][1], {480, 180.0f - 75.0f * i}, {220, 62}, ui::kBlue, 24),
            [menu, i] { menu->OnCickRenderMaterial(i); });
  return menu;
}

// An operation of one whole-number argument.
template <class T>
void BindIntOperation(const char* type, const char* op, std::string (*fn)(T&, int)) {
  // fn is a plain function pointer, so the lambdas passed in must capture nothing. It returns an
  // empty string when the call was made and a message when the argument was refused.
  OperationRegistry::Bind<T>(type, op,
                             [fn](T& target, const OperationRegistry::Args& args) -> std::string {
                               if (args.size() != 1) return "expects one whole number";
                               try {
                                 size_t used = 0;
                                 const int value = std::stoi(args[0], &used);
                                 // stoi stops at the first character that is not part of the
                                 // number: for "12a" it yields 12 with used = 2, which differs
                                 // from the length 3, so the text is refused. Text without digits,
                                 // or a value too large for int, throws instead and ends in the
                                 // catch.
                                 if (used != args[0].size())
                                   return "not a whole number: " + args[0];
                                 return fn(target, value);
                               } catch (...) {
                                 return "not a whole number: " + args[0];
                               }
                             });
}

void BindOperations() {
  // The showroom can be built many times in a run, while the bindings are made on the first build
  // and kept.
  static bool bound = false;
  if (bound) return;
  bound = true;
  using G = CamGarage;
  // The pairs form one initializer list and so must share a type: a method can join it only if its
  // signature matches the others. One that takes an argument goes through BindIntOperation below.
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
  BindIntOperation<TireMenu>("TireMenu", "OnClickTire", [](TireMenu& menu, int row) {
    // The row comes from text, so it is checked against the list before the menu sees it; a
    // button's index comes from MakeRows and needs no such test.
    if (row < 0 || row >= static_cast<int>(menu.allTires.size()))
      return "no row " + std::to_string(row);
    menu.OnClickTire(row);
    // An explicit std::string, because both returns of the lambda must deduce the same type; a
    // bare "" would not compile beside the message above.
    return std::string();
  });
  for (auto [op, fn] : {std::pair{"OnUndo", &PaintMenu::OnUndo},
                        std::pair{"ResetTexture", &PaintMenu::ResetTexture},
                        std::pair{"SaveTexture", &PaintMenu::SaveTexture}})
    OperationRegistry::BindNoArgs<PaintMenu>("PaintMenu", op, fn);
  BindIntOperation<PaintMenu>("PaintMenu", "OnClickSelectTool", [](PaintMenu& menu, int sens) {
    menu.OnClickSelectTool(sens);
    return std::string();
  });
  BindIntOperation<PaintMenu>("PaintMenu", "OnCickRenderMaterial", [](PaintMenu& menu, int e) {
    if (e < 0 || e >= PaintMenu::kEffects) return "no effect " + std::to_string(e);
    menu.OnCickRenderMaterial(e);
    return std::string();
  });
  BindIntOperation<PaintMenu>("PaintMenu", "SetCurrentDecal", [](PaintMenu& menu, int id) {
    menu.SetCurrentDecal(id);
    return std::string();
  });
}

}  // namespace

void BuildShowroom() {
  BindOperations();
  GameObject* light = GameObject::Create("Light");
  light->AddComponent<Light>()->castShadows = true;
  light->transform().setRotation(Quaternion::Euler(50, 30, 0));
  // Places an empty object and returns its transform, which the garage keeps as a reference point
  // for a view.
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
  // The listeners below capture this pointer raw, so the camera object has to live as long as the
  // canvas whose buttons call it.
  auto* garage = cam->AddComponent<CamGarage>();
  auto* music = GameObject::Create("ShowroomMusic")->AddComponent<AudioSource>();
  music->clip = Resources::Load<AudioClip>("Sounds/Music");
  music->loop = true;
  garage->music = music;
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

  // The view roots are handed to the garage and left active here; this function does not choose
  // which one shows.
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
  // One dot per slot, 30 units apart from x = -135; ten slots would end at +135 and so sit
  // centred.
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
  OnClick(garage->viewMoveTireBT.get(), [garage] { garage->CustumTireBT(); });
  OnClick(garage->viewMoveSmokeBT.get(), [garage] { garage->CustumSmokeBT(); });
  OnClick(garage->viewMoveBuyBT.get(), [garage] { garage->CustumBuyBT(); });
  OnClick(garage->viewMovePaintBT.get(), [garage] { garage->CustumPaintBT(); });
  // A child of the canvas and not of a view, so switching a view's root leaves it alone.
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
        // Rows are appended in index order, so a row's place in allTires equals its ID; the
        // OnClickTire operation's range check relies on that.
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
  // MakeRows refreshed both menus once while building; this repeats it for the view named by step,
  // and other steps change nothing.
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
  // The paint engine gets the same camera that carries CamGarage, so touches are judged from the
  // view on the screen.
  PaintMenu* menu = BuildPaintView(paintView, garage, cam->GetComponent<Camera>());

  GameObject* wheel = ui::MakeImage(&paintView->transform(), "ColorPicker", {480, 160}, {200, 200});
  wheel->GetComponent<Image>()->sprite = WheelSprite();
  auto* picker = wheel->AddComponent<ColorPicker>();
  picker->pickerObj =
      ui::MakeImage(&wheel->transform(), "pickerObj", {0, 0}, {16, 16}, Color::black());
  // The menu gets the whole wheel object, which carries the picker, its marker and the value label
  // as one unit.
  menu->ColorPicker = wheel;
  // The picked colour's value goes with the wheel.
  Text* swatch = ui::MakeLabel(&wheel->transform(), "colorValue", "", {0, -140}, {200, 40}, 22);
  // A picked colour goes two ways, to the label as text and to the paint menu as a value. Each
  // target is held by a Ref and tested on its own, so losing one does not stop the other.
  picker->SetColorPick = [swatch = Ref<Text>(swatch), menu = Ref<PaintMenu>(menu)](Color c) {
    if (Text* t = swatch.get()) {
      // Eight characters are exactly '#', six hex digits and the terminator. Channels from 0 to 1
      // give two digits each: (1, 0.2, 0) becomes 255, 51, 0 and so "#FF3300".
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", Mathf::RoundToInt(c.r * 255),
                    Mathf::RoundToInt(c.g * 255), Mathf::RoundToInt(c.b * 255));
      t->text = hex;
    }
    if (PaintMenu* m = menu.get()) m->SetColorPick(c);
  };

  // The toast counts down on an object that stays active; its box shows.
  GameObject* toastRoot = Overlay(canvas, "ToastRoot");
  GameObject* toastBox = ui::MakeImage(&toastRoot->transform(), "Toast", {0, 150}, {600, 80},
                                       {0, 0, 0, 0.7f}, "panel");
  ui::MakeLabel(&toastBox->transform(), "toastText", "", {0, 0}, {580, 70}, 28);
  auto* toast = toastRoot->AddComponent<Toast>();
  toast->box = toastBox;
  // The label is a child of the box and is hidden along with it, while the root that holds the
  // Toast component is left on.
  toastBox->SetActive(false);
}

}  // namespace vantrel
