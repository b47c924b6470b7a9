// The HUD writer and the minimap, with their pictures, styles and the map
// camera. The pictures are drawn by code: an arrow for the objective, the
// car's arrow, a round spot marker and the two parts of the damage gauge.
#include "content/hud_layer.h"

#include <cmath>
#include <memory>
#include <string>

#include "frontend/ui_builder.h"
#include "hud/map_gui.h"
#include "hud/write.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"
#include "state/config.h"

namespace vantrel {

namespace {
constexpr int kMapPictureSide = 512;
// The map camera looks straight down from above everything the city holds.
constexpr float kMapCameraHeight = 900;
constexpr int kInstructionOrder = 5;

std::shared_ptr<Texture2D> Plain(const std::string& name, Color c) {
  auto t = std::make_shared<Texture2D>(1, 1, name);
  t->Fill(c);
  return t;
}

// An arrow pointing up (towards the top of the screen), outlined.
std::shared_ptr<Texture2D> ArrowPicture(const std::string& name, Color fill, Color outline) {
  constexpr int kSide = 64;
  auto t = std::make_shared<Texture2D>(kSide, kSide, name);
  t->Fill(Color::clear());
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // u across, v up, both -1..1; the head is a triangle, the tail a notch.
      const float u = (x + 0.5f) / kSide * 2 - 1, v = (y + 0.5f) / kSide * 2 - 1;
      const float halfWidth = (0.9f - v) * 0.5f;
      const bool inside = v < 0.9f && v > -0.85f && std::fabs(u) < halfWidth &&
                          !(v < -0.35f && std::fabs(u) < (-0.35f - v) * 0.9f);
      const bool inner = v < 0.8f && v > -0.75f && std::fabs(u) < halfWidth - 0.1f &&
                         !(v < -0.3f && std::fabs(u) < (-0.25f - v) * 0.9f);
      if (inside) t->SetPixel(x, y, inner ? fill : outline);
    }
  return t;
}

std::shared_ptr<Texture2D> MarkerPicture() {
  constexpr int kSide = 32;
  auto t = std::make_shared<Texture2D>(kSide, kSide, "img/spot");
  t->Fill(Color::clear());
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float u = (x + 0.5f) / kSide * 2 - 1, v = (y + 0.5f) / kSide * 2 - 1;
      const float r = std::sqrt(u * u + v * v);
      if (r < 0.95f) t->SetPixel(x, y, r < 0.78f ? Color(0.95f, 0.5f, 0.1f, 1) : Color::white());
    }
  return t;
}

std::shared_ptr<Texture2D> Asset(const std::string& name,
                                 const std::function<std::shared_ptr<Texture2D>()>& make) {
  if (auto found = Resources::Load<Texture2D>(name)) return found;
  auto made = make();
  Resources::RegisterAsset(name, made);
  return made;
}

GUIStyle HudLabel(const std::string& name, TextAnchor alignment, Color color, FontStyle font) {
  GUIStyle s(name);
  s.alignment = alignment;
  s.normal.textColor = color;
  s.fontStyle = font;
  s.wordWrap = false;
  s.richText = true;
  return s;
}

Ref<AudioSource> ClickSource(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  auto* source = go->AddComponent<AudioSource>();
  source->clip = Resources::Load<AudioClip>("Sounds/Button");
  return source;
}

// The retained-mode box the typewriter types into, hidden until an
// instruction comes.
void BuildInstructionBox(Write& write) {
  GameObject* root = CreateUIObject("InstructionCanvas", nullptr);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->sortingOrder = kInstructionOrder;
  GameObject* box = ui::MakeImage(&root->transform(), "InstructionBox", {0, -250}, {900, 90},
                                  Color(0, 0, 0, 0.6f));
  write.InstructionText =
      ui::MakeLabel(&box->transform(), "InstructionText", "", {0, 0}, {860, 80}, 30);
  write.InstructionCanvas = root;
  root->SetActive(false);
}

// The top-down camera of the map picture: it sees the world square of the
// map's projection, x to the right and z up, and draws only when asked.
void BuildMapCamera(MapGui& map) {
  GameObject* go = GameObject::Create("MapCamera");
  go->transform().setPosition({0, kMapCameraHeight, 0});
  go->transform().setRotation(Quaternion::Euler(90, 0, 0));
  auto* camera = go->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = MapGui::kWorldSize / 2;
  camera->nearClipPlane = 1;
  camera->farClipPlane = kMapCameraHeight + 200;
  camera->clearSky = false;
  camera->backgroundColor = Color(0.16f, 0.2f, 0.17f, 1);
  camera->depth = -10;
  map.mapTarget = std::make_shared<RenderTexture>(kMapPictureSide, kMapPictureSide, "Minimap");
  camera->targetTexture = map.mapTarget;
  // Off for the frame loop: the map picture is drawn once, on request.
  camera->setEnabled(false);
  map.mapCamera = camera;
}

void RegisterOperations() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  OperationRegistry::BindNoArgs<MapGui>("MapGui", "wholemapShow", &MapGui::wholemapShow);
  OperationRegistry::BindNoArgs<MapGui>("MapGui", "wholemapHide", &MapGui::wholemapHide);
}
}  // namespace

void EnsureHudStyles() {
  if (!Config::guiskin) Config::guiskin = GUISkin::MakeDefault();
  GUISkin& skin = *Config::guiskin;
  auto add = [&skin](GUIStyle style) {
    if (!skin.FindStyle(style.name)) skin.AddStyle(std::move(style));
  };
  GUIStyle topLeft =
      HudLabel("GameLabelTopLeft", TextAnchor::UpperRight, Color::white(), FontStyle::Bold);
  // A light shade behind the line keeps it readable over a bright sky.
  topLeft.normal.background = Plain("gui/hud-label", Color(0, 0, 0, 0.45f));
  topLeft.padding.top = 2;
  add(topLeft);
  add(HudLabel("GameLabelLimit", TextAnchor::MiddleCenter, Color(1, 0.25f, 0.2f, 1),
               FontStyle::Bold));
  add(HudLabel("GameLabelLeft", TextAnchor::UpperRight, Color::white(), FontStyle::Bold));
  add(HudLabel("GameLabelLeft2", TextAnchor::UpperRight, Color::white(), FontStyle::Normal));
  add(HudLabel("GameLabelMission", TextAnchor::UpperCenter, Color::white(), FontStyle::Bold));
}

void BuildHudLayer() {
  RegisterOperations();
  EnsureHudStyles();

  const auto arrow = Asset("img/fleche", [] {
    return ArrowPicture("img/fleche", Color(1, 0.85f, 0.1f, 1), Color(0.1f, 0.1f, 0.1f, 1));
  });
  if (GameObject* cam = GameObject::Find("Main Camera")) {
    auto* write = cam->AddComponent<Write>();
    write->RadarTexture = arrow;
    write->JaugeDamage =
        Asset("img/jaugeDamage", [] { return Plain("img/jaugeDamage", Color(1, 1, 1, 0.35f)); });
    write->JaugeArrest = write->JaugeDamage;
    write->JaugeRightCurrent = write->JaugeDamage;
    write->JaugeFill = Asset("img/jaugeFill",
                             [] { return Plain("img/jaugeFill", Color(0.9f, 0.2f, 0.15f, 0.9f)); });
    write->audioTypeWriter = ClickSource(cam, "audioTypeWriter");
    BuildInstructionBox(*write);
  }

  GameObject* button = GameObject::Find("MapButton");
  if (!button) button = GameObject::Create("MapButton");
  auto* map = button->AddComponent<MapGui>();
  map->txtPlayer = Asset("img/carArrow", [] {
    return ArrowPicture("img/carArrow", Color(0.2f, 0.55f, 1, 1), Color::white());
  });
  map->txtLevel = Asset("img/spot", MarkerPicture);
  map->audioSource = ClickSource(button, "mapSound");
  BuildMapCamera(*map);
}

std::function<void(bool)> WholeMapLink() {
  return [](bool held) {
    if (MapGui* map = FindObjectOfType<MapGui>()) map->SetWholeMap(held);
  };
}

}  // namespace vantrel
