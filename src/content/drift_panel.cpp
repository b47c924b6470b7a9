// The drift panel's widgets, laid out for the 1280 x 720 canvas: the gauge
// at the top centre, the coin total at the top right in free ride (over the
// gauge on the older screen), the race figures along the top in a race, the
// popup under the gauge and the wrong-way sign below the middle of the
// screen.
#include "content/drift_panel.h"

#include <cmath>
#include <memory>
#include <string>

#include "car/drift_manager.h"
#include "frontend/sprites.h"
#include "frontend/ui_builder.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_animator.h"
#include "state/scene_utilities.h"

namespace vantrel {

namespace {

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Color kBox{0, 0, 0, 0.45f};
constexpr Color kGood{0.35f, 1.0f, 0.45f, 1};
constexpr Color kBad{1.0f, 0.3f, 0.25f, 1};

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

// Moves a widget made centred onto an anchor of its parent.
void Anchor(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
  RectOf(go)->Place(anchor, position, size);
}

// The drift panel lies over the driving screen: none of it may swallow the
// touches meant for the hold buttons.
GameObject* Picture(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                    Color color, const std::string& sprite) {
  GameObject* go = ui::MakeImage(parent, name, position, size, color, sprite);
  go->GetComponent<Image>()->raycastTarget = false;
  return go;
}

GameObject* Group(Transform* parent, const std::string& name) {
  GameObject* go = CreateUIObject(name, parent);
  RectOf(go)->Stretch();
  return go;
}

// An arrow pointing up, for the direction to the next goal.
std::shared_ptr<Sprite> ArrowSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize, "arrow");
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
        const bool head = v > 0.0f && v < 0.95f && std::fabs(u) < (0.95f - v) * 0.85f;
        const bool shaft = v <= 0.0f && v > -0.9f && std::fabs(u) < 0.25f;
        texture->SetPixel(x, y, head || shaft ? Color::white() : Color::clear());
      }
    return MakeSprite("arrow", texture);
  }();
  return sprite;
}

AudioSource* Sound(GameObject* go, const std::string& clip, float pitch = 1.0f) {
  auto* source = go->AddComponent<AudioSource>();
  source->clip = Resources::Load<AudioClip>(clip);
  source->pitch = pitch;
  return source;
}

UIPose Sized(float scale) {
  UIPose pose;
  pose.scale = scale;
  return pose;
}

// A quick pop in green: the drift counted.
UIAnimState PointGoodState() {
  UIAnimState s;
  s.tint = kGood;
  s.start.scale = 0.4f;
  s.keys = {{0.18f, Sized(1.35f), Ease::OutQuad}, {0.14f, Sized(1.0f), Ease::InOutQuad}};
  return s;
}

// A sideways shake in red: the drift was spoiled.
UIAnimState PointBadState() {
  UIAnimState s;
  s.tint = kBad;
  s.start.scale = 1.15f;
  const float swings[] = {-16, 16, -11, 11, -5, 0};
  for (float x : swings) {
    UIPose pose;
    pose.offset = {x, 0};
    s.keys.push_back({0.05f, pose, Ease::Linear});
  }
  return s;
}

// The multiplier swells and settles each time it steps up.
UIAnimState FactorPulseState() {
  UIAnimState s;
  s.keys = {{0.1f, Sized(1.5f), Ease::OutQuad}, {0.2f, Sized(1.0f), Ease::InOutQuad}};
  return s;
}

void BuildGauge(Transform* root, DriftManager* panel) {
  GameObject* all = CreateUIObject("canvasWheelAll", root);
  Anchor(all, kTop, {0, -175}, {170, 170});
  panel->canvasWheelAll = all;
  Transform* gauge = &all->transform();
  Picture(gauge, "wheelBack", {0, 0}, {170, 170}, kBox, "circle");
  GameObject* wheel = Picture(gauge, "imgWheel", {0, 0}, {150, 150}, Color::white(), "wheel");
  auto* image = wheel->GetComponent<Image>();
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Radial360;
  image->fillOrigin = 2;  // from the top
  image->fillAmount = 0;
  panel->imgWheel = image;
  Text* factor = ui::MakeLabel(gauge, "textFactor", "", {0, 0}, {150, 80}, 56);
  factor->fontStyle = FontStyle::Bold;
  factor->gameObject().AddComponent<UIAnimator>()->AddState(DriftManager::kFactorPulse,
                                                            FactorPulseState());
  panel->textFactor = factor;
  panel->textPoint = ui::MakeLabel(gauge, "textPoint", "", {0, -112}, {320, 50}, 40,
                                   TextAnchor::MiddleCenter, ui::kAccent);
}

void BuildFreeRide(Transform* root, DriftManager* panel, DriftPanelPlace place) {
  GameObject* group = Group(root, "FreeFlight");
  panel->FreeFlight = group;
  GameObject* box = Picture(&group->transform(), "coinsBox", {0, 0}, {300, 64}, kBox, "panel");
  if (place == DriftPanelPlace::kOlderScreen) {
    Anchor(box, kTop, {0, -45}, {300, 64});
  } else {
    Anchor(box, kTopRight, {-170, -50}, {300, 64});
  }
  Picture(&box->transform(), "coinsIcon", {-115, 0}, {48, 48}, Color::white(), "coin");
  panel->totalCoins = ui::MakeLabel(&box->transform(), "totalCoins", "0", {30, 0}, {220, 56}, 30,
                                    TextAnchor::MiddleLeft);
}

void BuildRace(Transform* root, DriftManager* panel, DriftPanelPlace place) {
  GameObject* group = Group(root, "Race");
  panel->Race = group;
  Transform* race = &group->transform();
  const bool older = place == DriftPanelPlace::kOlderScreen;

  GameObject* points = Picture(race, "pointsBox", {0, 0}, {340, 150}, kBox, "panel");
  if (older) {
    Anchor(points, kTop, {-300, -90}, {300, 150});
  } else {
    Anchor(points, kTopLeft, {190, -90}, {340, 150});
  }
  Transform* p = &points->transform();
  panel->raceDriftPointLeft =
      ui::MakeLabel(p, "raceDriftPointLeft", "DRIFTPOINT LEFT", {0, 46}, {320, 32}, 22);
  panel->textPointTotalRace = ui::MakeLabel(p, "textPointTotalRace", "0", {0, 2}, {320, 56}, 46);
  panel->textPointPercent = ui::MakeLabel(p, "textPointPercent", "", {0, -44}, {320, 34}, 28,
                                          TextAnchor::MiddleCenter, kGood);

  GameObject* clock = Picture(race, "timeBox", {0, 0}, {260, 150}, kBox, "panel");
  if (older) {
    Anchor(clock, kTop, {290, -90}, {260, 150});
  } else {
    Anchor(clock, kTopRight, {-150, -90}, {260, 150});
  }
  Transform* c = &clock->transform();
  panel->textRaceTime = ui::MakeLabel(c, "textRaceTime", "00:00", {0, 22}, {240, 70}, 52);
  panel->textRaceLap = ui::MakeLabel(c, "textRaceLap", "", {0, -42}, {240, 36}, 28);

  GameObject* damage = Picture(race, "carDamage", {0, 0}, {260, 28}, ui::kGrey, "panel");
  if (older) {
    Anchor(damage, kTop, {290, -190}, {260, 28});
  } else {
    Anchor(damage, kTopRight, {-150, -190}, {260, 28});
  }
  panel->carDamage = damage;
  GameObject* fill =
      Picture(&damage->transform(), "imgDamageFill", {0, 0}, {248, 18}, ui::kGreen, "");
  auto* bar = fill->GetComponent<Image>();
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 1;
  panel->imgDamageFill = bar;

  GameObject* radar = CreateUIObject("myRadar", race);
  Anchor(radar, kTop, {0, -50}, {80, 80});
  auto* arrow = radar->AddComponent<Image>();
  arrow->sprite = ArrowSprite();
  arrow->color = ui::kAccent;
  arrow->raycastTarget = false;
  panel->myRadar = RectOf(radar);
}

}  // namespace

GameObject* BuildDriftManager(Transform* parent, DriftPanelPlace place) {
  // Every component wakes once the tree is complete, the panel's fields
  // wired, even when no prefab instantiation encloses this build.
  Engine::BuildScope scope;
  GameObject* root = CreateUIObject("driftManager", parent);
  RectOf(root)->Stretch();
  Transform* r = &root->transform();
  auto* panel = root->AddComponent<DriftManager>();
  // The good-end chime: its own sound once the content has one, else the
  // coin sound pitched up so that it differs from the count-up.
  if (Resources::Load<AudioClip>("Sounds/DriftEnd")) {
    Sound(root, "Sounds/DriftEnd");
  } else {
    Sound(root, "Sounds/Coin", 1.5f);
  }

  BuildFreeRide(r, panel, place);
  BuildRace(r, panel, place);
  BuildGauge(r, panel);

  GameObject* wrongWay = Picture(r, "imgWrongWay", {0, -90}, {380, 110}, ui::kRed, "panel");
  ui::MakeBilingualLabel(&wrongWay->transform(), "Text", "逆行！", "WRONG WAY !", {0, 0},
                         {360, 100}, 52);
  panel->imgWrongWay = wrongWay;

  Text* popup = ui::MakeLabel(r, "textPointEnd", "", {0, 0}, {480, 76}, 56);
  Anchor(&popup->gameObject(), kTop, {0, -345}, {480, 76});
  popup->fontStyle = FontStyle::Bold;
  popup->gameObject().AddComponent<AutoDesactive>();
  auto* animator = popup->gameObject().AddComponent<UIAnimator>();
  animator->AddState(DriftManager::kPointGood, PointGoodState());
  animator->AddState(DriftManager::kPointBad, PointBadState());
  panel->textPointEnd = popup;

  panel->audioCoin = Sound(CreateUIObject("audioCoin", r), "Sounds/Coin");
  panel->audio4x = Sound(CreateUIObject("audio4x", r), "Sounds/Multiplier");
  return root;
}

}  // namespace vantrel
