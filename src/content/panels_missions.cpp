// The resources and the driving-screen dialogs of the mission screens, and
// the operations their controls bind for scripts.
#include "content/panels_missions.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "frontend/ad_show.h"
#include "frontend/base_panel.h"
#include "frontend/lost_panel.h"
#include "frontend/sprites.h"
#include "frontend/ui_builder.h"
#include "frontend/win_panel.h"
#include "missions/fade_in.h"
#include "missions/item_mission.h"
#include "missions/loading_mission_gui.h"
#include "missions/manage_dialog.h"
#include "missions/manage_mission.h"
#include "missions/missions_gui.h"
#include "missions/win_gui.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"
#include "platform/ui/ui.h"
#include "state/config.h"

namespace vantrel {

namespace {

// This name and the next are used twice: to register the factory and to tell the screen what to
// load. Sharing the constant keeps the two from drifting apart.
constexpr const char* kItemResource = "Missions/ItemMission";
constexpr const char* kAddCoinsResource = "Missions/AddCoins";
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kScreen{0.03f, 0.05f, 0.1f, 0.92f};
constexpr Color kCard{0, 0, 0, 0.35f};

// Drawing order of the driving screen's canvases; the front end's canvas
// draws at 0.
constexpr int kResultsOrder = 1;
// Higher orders draw on top: the list covers the results, the fade darkens both, and the loading
// screen stays visible over the fade.
constexpr int kListOrder = 2;
constexpr int kFadeOrder = 3;
constexpr int kLoadingOrder = 4;

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

Text* Label(Transform* parent, const std::string& name, const std::string& text, Vector2 at,
            Vector2 size, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter) {
  return ui::MakeLabel(parent, name, text, at, size, fontSize, alignment);
}

Text* Caption(Transform* parent, const std::string& name, const char* zh, const char* en,
              Vector2 at, Vector2 size, int fontSize) {
  return ui::MakeBilingualLabel(parent, name, zh, en, at, size, fontSize);
}

// Returns the Image instead of its object, for callers that keep the picture in a field or switch
// off its touches.
Image* Picture(Transform* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
               const std::string& sprite) {
  return ui::MakeImage(parent, name, at, size, color, sprite)->GetComponent<Image>();
}

// A root of the driving screen: a canvas of its own under "GuiManager".
GameObject* MakeScreenRoot(Transform* parent, const std::string& name, int order) {
  // Each screen has its own canvas so that its order can be set apart from the others, with the
  // front end's reference size so that coordinates mean the same in both.
  GameObject* go = CreateUIObject(name, parent);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = order;
  return go;
}

// A full-screen layer that takes the touches meant for what lies under it.
GameObject* MakeBackdrop(Transform* parent, const std::string& name, Color color) {
  GameObject* go = CreateUIObject(name, parent);
  RectOf(go)->Stretch();
  go->AddComponent<Image>()->color = color;
  return go;
}

GameObject* MakeForm(Transform* parent, Vector2 size, Color color = ui::kForm) {
  return ui::MakeImage(parent, "form", {0, 0}, size, color, "panel");
}

// The pictures of the eight tracks: a tinted ground with the course drawn
// as a light loop, different for every track.
std::shared_ptr<Sprite> TrackSprite(int spot) {
  // Each track's picture is drawn once and then shared. The spot must be at least 1, since 0 would
  // index slot -1. Spots beyond 8 wrap round: 9 uses the slot of 1 and gets whichever picture was
  // made first.
  static std::array<std::shared_ptr<Sprite>, 8> sprites;
  // A reference to the slot, so the assignment at the end fills the cache and later calls return
  // on the next line.
  std::shared_ptr<Sprite>& sprite = sprites[(spot - 1) % 8];
  if (sprite) return sprite;
  constexpr int kW = 96, kH = 60;
  static const Color kGround[8] = {{0.2f, 0.45f, 0.3f, 1},  {0.35f, 0.35f, 0.45f, 1},
                                   {0.5f, 0.4f, 0.25f, 1},  {0.25f, 0.35f, 0.55f, 1},
                                   {0.45f, 0.25f, 0.3f, 1}, {0.3f, 0.5f, 0.5f, 1},
                                   {0.4f, 0.45f, 0.2f, 1},  {0.3f, 0.3f, 0.3f, 1}};
  auto texture = std::make_shared<Texture2D>(kW, kH, "track" + std::to_string(spot));
  // Higher spots bend the course more: the swing is 0.08 for the first track and 0.64 for the
  // eighth.
  const float wobble = 0.08f * static_cast<float>(spot);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Maps pixel centres to the range -1 to 1 on both axes: x = 0 gives about -0.99 and x = 95
      // about 0.99.
      const float u = (x + 0.5f) / kW * 2 - 1, v = (y + 0.5f) / kH * 2 - 1;
      const float angle = std::atan2(v, u);
      // The course's distance from the centre in this direction, with spot + 1 bulges around it.
      // The factor must stay a whole number, or the sine would not match where the angle jumps
      // from pi to -pi and the loop would break there.
      const float radius = 0.7f + wobble * std::sin(angle * static_cast<float>(spot + 1));
      // The unequal weights flatten the loop: a radius of 0.7 is reached at about 0.78 sideways
      // but 0.64 up or down.
      const float r = std::sqrt(u * u * 0.8f + v * v * 1.2f);
      // The road is the band within 0.07 either side of that radius.
      const bool road = std::fabs(r - radius) < 0.07f;
      const Color ground = kGround[(spot - 1) % 8];
      // Ground brightness runs from about 0.70 at v near -1 to nearly 1 at v near 1; the road is
      // not shaded.
      const float shade = 0.85f + 0.15f * v;
      texture->SetPixel(x, y,
                        road ? Color(0.9f, 0.9f, 0.85f, 1)
                             : Color(ground.r * shade, ground.g * shade, ground.b * shade, 1));
    }
  sprite = MakeSprite("track" + std::to_string(spot), texture);
  return sprite;
}

// The star of a star not won: the lit star's shape, darkened.
std::shared_ptr<Sprite> UnlitStar() {
  // Made on the first call and shared by the results, the list and the loading screen.
  static std::shared_ptr<Sprite> sprite = [] {
    const std::shared_ptr<Sprite> lit = GeneratedSprite("star");
    const Texture2D* from = lit->texture.get();
    // A lit sprite without a texture is treated as one white pixel, so the result is still a
    // usable dark sprite.
    const int w = from ? from->width() : 1, h = from ? from->height() : 1;
    auto texture = std::make_shared<Texture2D>(w, h, "starOff");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color c = from ? from->GetPixel(x, y) : Color::white();
        // Alpha is copied so that the outline matches the lit star. Blue is dimmed a little less
        // than the rest: white becomes 0.3, 0.3, 0.35.
        texture->SetPixel(x, y, Color(c.r * 0.3f, c.g * 0.3f, c.b * 0.35f, c.a));
      }
    return MakeSprite("starOff", texture);
  }();
  return sprite;
}

// ---------------------------------------------------------------- front-end panels

GameObject* MakeWinPanel() {
  // The size serves both the form and the bar. With the bar centred at -270 it spans -345 to -195,
  // below the results card, which ends at -130.
  const Vector2 size{1180, 150};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  // MakePanelRoot hands back the component and fills form and root through its last two arguments.
  auto* panel = ui::MakePanelRoot<WinPanel>(WinPanel::kTypeName, size, form, root);
  // The results dialog takes the screen's upper part; the way on lies below
  // it, on a bar of the form (the form itself stays centred, where the
  // safe area and the pop-in place it).
  auto* frame = form->gameObject().GetComponent<Image>();
  // The centred form would lie across the results card, so it is made invisible and lets touches
  // through; the visible surface is the bar.
  frame->color = kClear;
  frame->sprite = nullptr;
  frame->raycastTarget = false;
  Transform* bar = &ui::MakeImage(form, "bar", {0, -270}, size, ui::kForm, "panel")->transform();
  // The four buttons stand 290 apart and are 260 wide, leaving gaps of 30 and ending at 565,
  // inside the bar's half width of 590.
  panel->homeBtn =
      ui::MakeButton(bar, "homeBtn", "主页", "Home", {-435, 0}, {260, 90}, ui::kGrey, 32);
  panel->restartBtn =
      ui::MakeButton(bar, "restartBtn", "重新开始", "Restart", {-145, 0}, {260, 90}, ui::kBlue, 32);
  // The won mission's close control: leave the track and drive on in free
  // ride where the mission ended (the panel closes itself as the game
  // drives on).
  Button* driveOn = ui::MakeButton(bar, "driveOnBtn", "自由驾驶", "Drive on", {145, 0}, {260, 90},
                                   ui::kAccent, 32);
  // Looks up the manager at each press instead of holding on to one. Outside stepWinMission a
  // press only makes the click sound, so a late press cannot end a mission that is no longer in
  // its won step.
  driveOn->onClick.AddListener([] {
    BasePanel::ClickSound();
    if (ManageMission* manager = Config::myMissionManager.get())
      if (Config::Step == Config::stepWinMission) manager->onClickWinEndMission();
  });
  panel->nextBtn =
      ui::MakeButton(bar, "nextBtn", "下一关", "Next", {435, 0}, {260, 90}, ui::kGreen, 32);
  return root;
}

GameObject* MakeLostPanel() {
  const Vector2 size{760, 440};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<LostPanel>(LostPanel::kTypeName, size, form, root);
  Caption(form, "title", "任务失败", "Mission Failed", {0, 160}, {640, 70}, 48);
  ui::MakeImage(form, "icon", {0, 70}, {90, 90}, ui::kRed, "circle");
  // Empty until a reason for the failure is written into it; the rectangle is 90 high at font size
  // 28, leaving room for more than one line.
  panel->textFailedExplication = Label(form, "textFailedExplication", "", {0, -30}, {700, 90}, 28);
  panel->homeBtn =
      ui::MakeButton(form, "homeBtn", "主页", "Home", {-150, -150}, {260, 90}, ui::kGrey, 32);
  panel->restartBtn = ui::MakeButton(form, "restartBtn", "重新开始", "Restart", {150, -150},
                                     {260, 90}, ui::kBlue, 32);
  return root;
}

// ---------------------------------------------------------------- small resources

GameObject* MakeFade() {
  // The canvas has no reference size, unlike the other screens: its single picture stretches to
  // fill it, so no layout depends on scale.
  GameObject* root = CreateUIObject(FadeIn::kResourceName, nullptr);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kFadeOrder;
  GameObject* img = CreateUIObject("img", &root->transform());
  RectOf(img)->Stretch();
  auto* image = img->AddComponent<Image>();
  // Starts fully transparent, so creating the fade does not itself darken the screen.
  image->color = Color(0, 0, 0, 0);
  // The fade darkens; it takes no touches from the screens drawn over it.
  image->raycastTarget = false;
  root->AddComponent<FadeIn>()->img = image;
  return root;
}

// A small burst of coins that the results dialog knows by resource name. It is a plain UI object
// without a canvas, so it has to be placed under one to be drawn.
GameObject* MakeAddCoins() {
  GameObject* root = CreateUIObject("AddCoins", nullptr);
  RectOf(root)->Place({0.5f, 0.5f}, {0, 0}, {140, 60});
  // The burst appears over other controls and must not swallow their touches.
  root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // The coins stand at x -40, 0 and 40, the middle one raised by 14 to form a shallow arch.
  for (int i = 0; i < 3; ++i) {
    Image* coin =
        Picture(&root->transform(), "coin" + std::to_string(i),
                {-40.0f + 40.0f * i, i == 1 ? 14.0f : 0.0f}, {36, 36}, Color::white(), "coin");
    coin->raycastTarget = false;
  }
  // Attached last, when the three coins already exist as its children.
  root->AddComponent<CoinBurst>();
  return root;
}

// One cell of the mission list. The order of creation matters: later children are drawn over
// earlier ones, so frame, pictures and labels come first, then the button and last the lock cover.
GameObject* MakeItemMission() {
  GameObject* root = CreateUIObject("ItemMission", nullptr);
  RectOf(root)->Place({0.5f, 0.5f}, {0, 0}, {140, 160});
  auto* item = root->AddComponent<ItemMission>();
  Transform* t = &root->transform();
  // The inner picture is 8 units smaller each way, which leaves a rim of 4 units of this box
  // showing. The component keeps only the outer box, so tinting it colours the rim.
  item->box = Picture(t, "box", {0, 0}, {140, 160}, Color::white(), "panel");
  Picture(t, "inner", {0, 0}, {132, 152}, ui::kForm, "panel");
  item->background = Picture(t, "background", {0, 24}, {124, 78}, Color::white(), "");
  item->nbMission = Label(t, "nbMission", "", {-46, 64}, {44, 30}, 24);
  // The "!" is a child of the mark, so switching this one object shows or hides both.
  GameObject* damage = ui::MakeImage(t, "CarDamaged", {48, 64}, {30, 30}, ui::kRed, "circle");
  Label(&damage->transform(), "Text", "!", {0, 0}, {30, 30}, 22);
  item->CarDamaged = damage;
  item->DPTile = Label(t, "DPTile", "", {0, -32}, {130, 26}, 18);
  item->DPGoal = Label(t, "DPGoal", "", {0, -58}, {130, 30}, 24);
  // The whole item is its button, drawn over the pictures.
  GameObject* bt = ui::MakeImage(t, "bt", {0, 0}, {140, 160}, kClear, "");
  // The image is transparent but spans the whole cell, giving the button its area to press without
  // hiding what lies below.
  item->bt = bt->AddComponent<Button>();
  // The listener outlives this function, so it holds a checked handle instead of the item pointer.
  Ref<ItemMission> self(item);
  item->bt->onClick.AddListener([self] {
    if (ItemMission* i = self.get()) i->OnClickBT();
  });
  GameObject* locked = ui::MakeImage(t, "Locked", {0, 0}, {140, 160}, {0, 0, 0, 0.7f}, "panel");
  // The cover lies over bt and has a button of its own, so while it is active it takes the press
  // in place of bt. No listener is attached to it here.
  locked->AddComponent<Button>();
  Picture(&locked->transform(), "lock", {0, 20}, {56, 56}, Color::white(), "lock")->raycastTarget =
      false;
  Caption(&locked->transform(), "Text", "看视频解锁", "Unlock", {0, -45}, {130, 30}, 20);
  item->Locked = locked;
  return root;
}

// ---------------------------------------------------------------- GuiManager

void BuildResultsDialog(Transform* parent, ManageDialog* dialogs) {
  // Fills one WinGui with its stars, goal rows and coin total, and leaves the whole screen
  // inactive with ManageDialog holding it.
  GameObject* root = MakeScreenRoot(parent, "WinUI", kResultsOrder);
  root->AddComponent<CanvasGroup>();
  auto* gui = root->AddComponent<WinGui>();
  gui->StarOn = GeneratedSprite("star");
  gui->StarOff = UnlitStar();
  // Only the name is stored; RegisterMissionScreens ties it to MakeAddCoins and must have run
  // before the burst is loaded.
  gui->AddCoinsObj = kAddCoinsResource;
  GameObject* card =
      ui::MakeImage(&root->transform(), "dialog", {0, 95}, {860, 450}, ui::kForm, "panel");
  Transform* c = &card->transform();
  Caption(c, "title", "任务完成", "MISSION COMPLETE", {0, 185}, {700, 60}, 44);
  // Pointers to the fields let the loop assign them in turn, left to right. The middle star is
  // larger, 110 against 90, and sits 10 higher.
  Ref<Image>* starImages[] = {&gui->Star1, &gui->Star2, &gui->Star3};
  for (int i = 0; i < 3; ++i) {
    const float size = i == 1 ? 110.0f : 90.0f;
    *starImages[i] =
        Picture(c, "Star" + std::to_string(i + 1), {-120.0f + 120.0f * i, i == 1 ? 105.0f : 95.0f},
                {size, size}, Color::white(), "star");
  }
  gui->myScore = Label(c, "myScore", "", {0, 30}, {700, 44}, 32);
  // One row per star count, three stars first.
  Ref<Text>* goals[] = {&gui->goalScore1, &gui->goalScore2, &gui->goalScore3};
  Ref<Text>* coins[] = {&gui->coinScore1, &gui->coinScore2, &gui->coinScore3};
  for (int stars = 3; stars >= 1; --stars) {
    // Rows are 50 apart: three stars at -25, two at -75, one at -125. The last label ends at -145,
    // just above the coins box, whose top is at -158.
    const float y = -25.0f - 50.0f * (3 - stars);
    const std::string n = std::to_string(stars);
    for (int j = 0; j < stars; ++j)
      Picture(c, "rowStar" + n + "_" + std::to_string(j), {-340.0f + 30.0f * j, y}, {26, 26},
              Color::white(), "star")
          ->raycastTarget = false;
    *goals[stars - 1] =
        Label(c, "goalScore" + n, "", {-90, y}, {380, 40}, 26, TextAnchor::MiddleLeft);
    Picture(c, "rowCoin" + n, {170, y}, {30, 30}, Color::white(), "coin")->raycastTarget = false;
    *coins[stars - 1] =
        Label(c, "coinScore" + n, "", {260, y}, {150, 40}, 26, TextAnchor::MiddleLeft);
  }
  GameObject* box = ui::MakeImage(c, "coinsBox", {0, -185}, {320, 54}, kCard, "panel");
  Picture(&box->transform(), "coinIcon", {-125, 0}, {40, 40}, Color::white(), "coin");
  gui->totalCoins = Label(&box->transform(), "totalCoins", "0", {20, 0}, {240, 50}, 32);
  // ManageDialog keeps the reference, so the dialog can be reached and shown after it is switched
  // off on the next line.
  dialogs->WinUI = root;
  root->SetActive(false);
}

void BuildMissionList(Transform* parent, ManageDialog* dialogs) {
  GameObject* root = MakeScreenRoot(parent, "MissionsUI", kListOrder);
  auto* list = root->AddComponent<MissionsGui>();
  list->staron = GeneratedSprite("star");
  list->staroff = UnlitStar();
  // Slot n - 1 points at field trackn, so the loop below can hand each spot its picture; a ninth
  // track would need a field, a slot here and a ground colour in TrackSprite.
  std::shared_ptr<Sprite>* tracks[] = {&list->track1, &list->track2, &list->track3, &list->track4,
                                       &list->track5, &list->track6, &list->track7, &list->track8};
  for (int spot = 1; spot <= 8; ++spot) *tracks[spot - 1] = TrackSprite(spot);
  list->ItemMissionObj = kItemResource;
  // The list receives its video and alert functions from here, which keeps the AdShow calls out of
  // this wiring's receiver. The owner is passed along with the callback, and done is moved because
  // the lambda has its own copy.
  list->showVideo = [](const std::string& reason, std::function<void(bool)> done,
                       Component* owner) { AdShow::ShowVideo(reason, std::move(done), owner); };
  list->alert = [](const std::string& chinese, const std::string& english) {
    AdShow::AdAlert(chinese, english);
  };
  // Created before the form, so it is drawn behind it.
  MakeBackdrop(&root->transform(), "backdrop", kScreen);
  const Vector2 size{1240, 690};
  GameObject* form = MakeForm(&root->transform(), size);
  Transform* f = &form->transform();
  Caption(f, "title", "任务", "MISSIONS", {0, 305}, {600, 60}, 44);
  GameObject* content = CreateUIObject("Content", f);
  // The width follows the list's own cell size and column count, so changing either there needs no
  // edit here. Content starts empty; no cells are made in this function.
  RectOf(content)->Place({0.5f, 0.5f}, {0, 10}, {list->cellSize.x * list->columns, 510});
  list->Content = &content->transform();
  // The prizes of the five groups of missions along the bottom.
  static const char* kGroups[] = {"1-5", "6-10", "11-15", "16-20", "21-24"};
  // Five groups stand 240 apart from x = -480 to 480, each with its range, a coin and the prize in
  // a row. The ranges are fixed text and must be changed by hand if missions are regrouped.
  for (int g = 0; g < 5; ++g) {
    const float x = -480.0f + 240.0f * g;
    Label(f, "group" + std::to_string(g + 1), kGroups[g], {x - 50, -300}, {90, 36}, 22);
    Picture(f, "prizeCoin" + std::to_string(g + 1), {x + 10, -300}, {30, 30}, Color::white(),
            "coin")
        ->raycastTarget = false;
    // Pushed in group order, so index 0 is the prize of missions 1-5.
    list->allDCPrize.push_back(
        Label(f, "DCPrize" + std::to_string(g + 1), "", {x + 70, -300}, {90, 36}, 22));
  }
  Button* close = ui::MakeCloseButton(f, "closeBtn", size);
  Ref<MissionsGui> self(list);
  // The manager is told first and the list hidden after; the list closes even when there is no
  // manager to tell.
  close->onClick.AddListener([self] {
    if (ManageMission* manager = Config::myMissionManager.get()) manager->onClickMissionsHide();
    if (MissionsGui* l = self.get()) l->showMissions(false);
  });
  dialogs->MissionsUI = root;
  // The list starts inactive, which is why BindList has to search inactive objects as well.
  root->SetActive(false);
}

GameObject* MakeStartButton(Transform* parent, const std::string& name, const char* zh,
                            const char* en, Vector2 at) {
  // Returns the object rather than the Button, because the loading screen keeps it in an object
  // field; callers fetch the Button to add their listener.
  return &ui::MakeButton(parent, name, zh, en, at, {320, 90}, ui::kGreen, 36)->gameObject();
}

// The loading indicator in the start button's place: a caption over a bar.
GameObject* MakeLoadingIndicator(Transform* parent, const std::string& name,
                                 const std::string& labelName, Vector2 at, Ref<Text>& label,
                                 Ref<Image>* bar) {
  GameObject* go = ui::MakeImage(parent, name, at, {320, 90}, kCard, "panel");
  // Written through the caller's reference, so it lands directly in the LoadingMissionGui field.
  label = ui::MakeBilingualLabel(&go->transform(), labelName, "加载中...", "Loading...", {0, 14},
                                 {300, 40}, 28);
  Image* back = Picture(&go->transform(), "progressBack", {0, -24}, {280, 14}, ui::kGrey, "panel");
  back->raycastTarget = false;
  // The bar is optional: with a null pointer only the grey strip is made and no field is written.
  if (bar) {
    Image* fill =
        Picture(&go->transform(), "foregroundProgress", {0, -24}, {280, 14}, ui::kGreen, "panel");
    // The fill has the same rectangle as the strip behind it and is revealed from the side by
    // fillAmount: 0 shows nothing, 0.5 shows 140 of the 280 units. Progress is thus set without
    // resizing the picture.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    *bar = fill;
  }
  return go;
}

// Builds both variants under one root and one LoadingMissionGui. The root stays active and only
// the two variants are switched off, so the component remains a live object for the operations
// bound to it below.
void BuildLoadingScreen(Transform* parent) {
  GameObject* root = MakeScreenRoot(parent, "LoadingMissionUI", kLoadingOrder);
  auto* gui = root->AddComponent<LoadingMissionGui>();
  gui->StarOn = GeneratedSprite("star");
  gui->StarOff = UnlitStar();
  Ref<LoadingMissionGui> self(gui);

  // The mission variant.
  GameObject* mission = MakeBackdrop(&root->transform(), "UILoadingMission", kScreen);
  // Each variant is its own backdrop with a form on it, so switching this object shows or hides
  // everything of the variant together.
  gui->UILoadingMission = mission;
  Transform* m = &MakeForm(&mission->transform(), {960, 600})->transform();
  gui->NbMission = Label(m, "NbMission", "", {0, 250}, {600, 40}, 30);
  gui->NameMission = Label(m, "NameMission", "", {0, 200}, {800, 56}, 44);
  Ref<Image>* starImages[] = {&gui->Star1, &gui->Star2, &gui->Star3};
  // Stars at -80, 0 and 80, all of one size, unlike those of the results dialog.
  for (int i = 0; i < 3; ++i)
    *starImages[i] = Picture(m, "Star" + std::to_string(i + 1), {-80.0f + 80.0f * i, 135}, {64, 64},
                             Color::white(), "star");
  gui->Label1 = Label(m, "Label1", "", {-290, 60}, {280, 40}, 28);
  gui->Label2 = Label(m, "Label2", "", {0, 60}, {280, 40}, 28);
  gui->Label3 = Label(m, "Label3", "", {290, 60}, {300, 40}, 28);
  gui->Objective = Label(m, "Objective", "", {0, -10}, {900, 50}, 28);
  gui->Hint = Label(m, "Hint", "", {0, -42}, {900, 30}, 20);
  Caption(m, "goalCaption", "目标漂移点数", "DriftPoint goal", {-200, -80}, {340, 36}, 24);
  gui->DriftPointGoal = Label(m, "DriftPointGoal", "", {-200, -120}, {340, 50}, 40);
  Caption(m, "prizeCaption", "奖励漂移金币", "DriftCoins prize", {200, -80}, {340, 36}, 24);
  gui->DriftCoinsPrize = Label(m, "DriftCoinsPrize", "", {200, -120}, {340, 50}, 40);
  // Indicator and start button share position and size, so one can take the other's place without
  // a jump. Both are left active here; choosing between them is up to the component.
  gui->BtLoading = MakeLoadingIndicator(m, "BtLoading", "Loading", {0, -220}, gui->Loading,
                                        &gui->foregroundProgress);
  GameObject* go = MakeStartButton(m, "BtGo", "开始", "START", {0, -220});
  // The press goes to the same method as the OnClickGo operation, so buttons and scripts take one
  // path.
  go->GetComponent<Button>()->onClick.AddListener([self] {
    if (LoadingMissionGui* g = self.get()) g->OnClickGo();
  });
  // Free ride instead of this mission: the preparation is dropped and the
  // car placed for driving about.
  Button* freeRide = ui::MakeButton(m, "freeRideBtn", "自由驾驶", "Free ride", {-340, -220},
                                    {240, 70}, ui::kGrey, 28);
  freeRide->onClick.AddListener([self] {
    BasePanel::ClickSound();
    // With no mission to prepare the game is in free ride already.
    if (LoadingMissionGui* g = self.get(); g && g->showingNoMission()) {
      g->showLoadingMission(false, 0);
      return;
    }
    // Once the game has left the loading step, a press does nothing more than sound, so a running
    // mission cannot be aborted from here.
    if (Config::Step != Config::stepLoadingMission) return;
    // The screen is hidden first and the manager then drops the mission; without a manager the
    // screen still closes.
    if (LoadingMissionGui* g = self.get()) g->showLoadingMission(false, 0);
    if (ManageMission* manager = Config::myMissionManager.get()) manager->onClickAbortMission();
  });
  gui->BtGo = go;
  // Kept as an object so that the component can show or hide the button as a whole.
  gui->freeRideBtn = &freeRide->gameObject();
  mission->SetActive(false);

  // The refuel variant.
  GameObject* refuel = MakeBackdrop(&root->transform(), "UIRefuel", kScreen);
  gui->UIRefuel = refuel;
  Transform* r = &MakeForm(&refuel->transform(), {760, 480})->transform();
  Caption(r, "title", "加油站", "REFUEL", {0, 180}, {600, 60}, 44);
  gui->KMtext = Label(r, "KMtext", "", {0, 90}, {680, 40}, 30);
  gui->Speedtext = Label(r, "Speedtext", "", {0, 40}, {680, 40}, 30);
  gui->Startext = Label(r, "Startext", "", {0, -10}, {680, 40}, 30);
  // Passes no bar, so refuelling shows a caption and an empty strip without measured progress.
  gui->BtLoadingFUEL =
      MakeLoadingIndicator(r, "BtLoadingFUEL", "LoadingFUEL", {0, -140}, gui->LoadingFUEL, nullptr);
  GameObject* goFuel = MakeStartButton(r, "BtGoFUEL", "继续", "CONTINUE", {0, -140});
  goFuel->GetComponent<Button>()->onClick.AddListener([self] {
    if (LoadingMissionGui* g = self.get()) g->OnClickGoFuel();
  });
  gui->BtGoFUEL = goFuel;
  // Both variants start hidden; showLoadingMission is the way in, taking whether to show and a
  // type.
  refuel->SetActive(false);
}

// ---------------------------------------------------------------- operations

std::string ParseBool(const std::string& word, bool& value) {
  // Returns an empty string on success and the error text otherwise, leaving value untouched on
  // error. The match is exact, so "True" and "yes" are refused.
  if (word == "true" || word == "1") {
    value = true;
  } else if (word == "false" || word == "0") {
    value = false;
  } else {
    return "not a bool: " + word;
  }
  return "";
}

// The list is hidden until shown, so its operations find it hidden too.
void BindList(const std::string& op,
              std::function<std::string(MissionsGui&, const OperationRegistry::Args&)> fn) {
  // Registers the full name itself, such as "MissionsGui.showMissions", instead of using Bind as
  // the other operations do, because it needs its own search. The handler is copied into the
  // lambda, as it must outlast this call.
  OperationRegistry::Register("MissionsGui." + op,
                              [fn](const OperationRegistry::Args& args) -> std::string {
                                // The true argument includes inactive objects. The search runs on
                                // every call, so the operation does not depend on a list that
                                // existed at registration.
                                MissionsGui* list = FindObjectOfType<MissionsGui>(true);
                                if (!list) return "no live MissionsGui";
                                return fn(*list, args);
                              });
}

// Handlers report in one way throughout: an empty string means the operation was accepted, other
// text is the error for the script.
void BindOperations() {
  OperationRegistry::BindNoArgs<WinPanel>(WinPanel::kTypeName, "Next", &WinPanel::Next);
  OperationRegistry::BindNoArgs<WinPanel>(WinPanel::kTypeName, "Restart", &WinPanel::Restart);
  OperationRegistry::BindNoArgs<WinPanel>(WinPanel::kTypeName, "GoHome", &WinPanel::GoHome);
  OperationRegistry::BindNoArgs<LostPanel>(LostPanel::kTypeName, "Restart", &LostPanel::Restart);
  OperationRegistry::BindNoArgs<LostPanel>(LostPanel::kTypeName, "GoHome", &LostPanel::GoHome);
  OperationRegistry::BindNoArgs<LoadingMissionGui>("LoadingMissionGui", "OnClickGo",
                                                   &LoadingMissionGui::OnClickGo);
  OperationRegistry::BindNoArgs<LoadingMissionGui>("LoadingMissionGui", "OnClickGoFuel",
                                                   &LoadingMissionGui::OnClickGoFuel);
  OperationRegistry::Bind<LoadingMissionGui>(
      "LoadingMissionGui", "showLoadingMission",
      [](LoadingMissionGui& screen, const OperationRegistry::Args& args) -> std::string {
        // The type is optional and stays 0 when left out, so "true" alone is a complete call.
        if (args.empty() || args.size() > 2)
          return "usage: LoadingMissionGui.showLoadingMission true|false [type]";
        bool yes = false;
        if (std::string error = ParseBool(args[0], yes); !error.empty()) return error;
        int type = 0;
        if (args.size() == 2) {
          try {
            // Throws for words and for values too large for an int; both come back as the same
            // message instead of escaping to the caller.
            type = std::stoi(args[1]);
          } catch (...) {
            return "not a type: " + args[1];
          }
        }
        screen.showLoadingMission(yes, type);
        return "";
      });
  BindList("showMissions", [](MissionsGui& list, const OperationRegistry::Args& args) {
    // The literal is wrapped so that both returns have the type std::string; the lambda has no
    // declared return type and would not compile with two different ones.
    if (args.size() != 1) return std::string("usage: MissionsGui.showMissions true|false");
    bool show = false;
    std::string error = ParseBool(args[0], show);
    // The list is touched only when the word was understood.
    if (error.empty()) list.showMissions(show);
    return error;
  });
  BindList("AD_Unlock", [](MissionsGui& list, const OperationRegistry::Args& args) {
    if (!args.empty()) return std::string("usage: MissionsGui.AD_Unlock (no arguments)");
    // Called directly on the list, whether or not it is visible at the time.
    list.AD_Unlock();
    return std::string();
  });
  // The control that opens the list: the manager enters the list step and
  // the list comes up refreshed.
  BindList("Open", [](MissionsGui& list, const OperationRegistry::Args& args) {
    if (!args.empty()) return std::string("usage: MissionsGui.Open (no arguments)");
    // The manager goes first because it decides whether the list may open; the step read
    // afterwards is its answer. The operation returns an empty string even when the list stays
    // shut, so a script that needs to know must look at the state itself.
    if (ManageMission* manager = Config::myMissionManager.get()) manager->onClickMissionsShow();
    // The manager opens the list from free ride only; elsewhere it stays shut.
    if (Config::Step == Config::stepShowMissions) list.showMissions(true);
    return std::string();
  });
}

}  // namespace

void RegisterMissionScreens() {
  // A second call returns at once, so the prefabs and operations are registered a single time per
  // run.
  static bool registered = false;
  if (registered) return;
  registered = true;
  Resources::RegisterPrefab("UI/WinPanel", MakeWinPanel);
  Resources::RegisterPrefab("UI/LostPanel", MakeLostPanel);
  Resources::RegisterPrefab(FadeIn::kResourceName, MakeFade);
  // The names registered here are the ones BuildMissionList and BuildResultsDialog store, so this
  // must have run before either resource is loaded.
  Resources::RegisterPrefab(kItemResource, MakeItemMission);
  Resources::RegisterPrefab(kAddCoinsResource, MakeAddCoins);
  BindOperations();
}

// Unlike the registration above, this creates live objects, and a new set on every call.
// ManageDialog is attached first because the results and list builders write their roots into it;
// the loading screen is reached through its own component and needs no entry there.
void BuildGuiManager() {
  GameObject* manager = GameObject::Create(ManageDialog::kObjectName);
  auto* dialogs = manager->AddComponent<ManageDialog>();
  Transform* t = &manager->transform();
  BuildResultsDialog(t, dialogs);
  BuildMissionList(t, dialogs);
  BuildLoadingScreen(t);
  // An empty, inactive object that only fills ManageDialog's field. The visible failure screen is
  // the separate panel made by MakeLostPanel.
  GameObject* lost = CreateUIObject("LostUI", t);
  dialogs->LostUI = lost;
  lost->SetActive(false);
}

}  // namespace vantrel
