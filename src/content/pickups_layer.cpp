#include "content/pickups_layer.h"

#include <optional>
#include <set>

#include "content/world_layout.h"
#include "frontend/sprites.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "missions/achievement.h"
#include "missions/find_bonus.h"
#include "missions/stars_main.h"
#include "missions/stars_one.h"
#include "platform/audio/audio.h"
#include "platform/core/data_files.h"
#include "platform/core/json_fields.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/render.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

namespace vantrel {

namespace {

constexpr const char* kPickupFile = "pickups.json";
constexpr const char* kBurstResource = "Pickups/Burst";
constexpr const char* kMessageResource = "UI/FindBonus";
// Above the results dialog and the mission list of the driving screen.
constexpr int kMessageOrder = 5;
constexpr int kCelebrationOrder = 6;
constexpr float kBurstSeconds = 2.5f;
// The coin floats this high over the ground, its trigger around it.
constexpr float kPickupHeight = 1.2f;

// A firework of the celebration: a burst of stars that blooms from nothing
// and fades each time it is switched on.
class FireworkBloom : public Component {
 public:
  void OnEnable() override {
    Transform& t = transform();
    Tweens::Kill(t);
    t.setLocalScale(Vector3::zero());
    Tweens::Scale(t, 1.0f, 0.45f).SetEase(Ease::OutBack);
    if (auto* group = GetComponent<CanvasGroup>()) {
      Tweens::Kill(*group);
      group->alpha = 1;
      Tweens::Fade(*group, 0.0f, 1.2f).SetDelay(0.4f);
    }
  }
};

// The coin of a pickup turns slowly, so it catches the eye once seen.
class PickupSpin : public Component {
 public:
  float degreesPerSecond = 90;
  void Update() override;
};

std::shared_ptr<Material> GoldMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>("PickupGold");
    m->color = Color(1.0f, 0.78f, 0.15f, 1);
    return m;
  }();
  return material;
}

GameObject* MakeBurst() {
  GameObject* go = GameObject::Create("BalloonExplode");
  auto* burst = go->AddComponent<ParticleEmitter>();
  burst->emitting = false;
  burst->shape = ParticleEmitter::Shape::Sphere;
  burst->radius = 0.5f;
  burst->startLifetime = 1.2f;
  burst->startSpeed = 7;
  burst->startSize = 0.5f;
  burst->endSize = 0.1f;
  burst->startColor = Color(1.0f, 0.85f, 0.2f, 1);
  burst->endColor = Color(1, 1, 1, 0);
  burst->gravityModifier = 0.6f;
  burst->additive = true;
  burst->Emit(90);
  Object::Destroy(go, kBurstSeconds);
  return go;
}

GameObject* MakeScreen(const std::string& name, int order) {
  GameObject* go = CreateUIObject(name, nullptr);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = order;
  return go;
}

// The message of a found pickup: a band across the upper screen with the
// two lines, which takes no touch (the driving controls stay under it).
GameObject* MakeMessage() {
  GameObject* root = MakeScreen("FindBonus", kMessageOrder);
  auto* bonus = root->AddComponent<FindBonus>();
  GameObject* band = ui::MakeImage(&root->transform(), "band", {0, 190}, {760, 130},
                                   Color(0.05f, 0.07f, 0.14f, 0.8f), "panel");
  band->GetComponent<Image>()->raycastTarget = false;
  Transform* b = &band->transform();
  Image* coin = ui::MakeImage(b, "coinIcon", {-320, 0}, {70, 70}, Color::white(), "coin")
                    ->GetComponent<Image>();
  coin->raycastTarget = false;
  bonus->txtText = ui::MakeLabel(b, "txtText", "", {30, 22}, {620, 56}, 40,
                                 TextAnchor::MiddleCenter, ui::kAccent);
  bonus->txtText2 = ui::MakeLabel(b, "txtText2", "", {30, -34}, {620, 44}, 30);
  return root;
}

GameObject* MakeCelebration() {
  GameObject* root = MakeScreen("Achievement", kCelebrationOrder);
  auto* celebration = root->AddComponent<Achievement>();
  celebration->leavingForGarage = [] { UIManager::instance().HideAllPanels(); };
  auto* sound = root->AddComponent<AudioSource>();
  sound->clip = Resources::Load<AudioClip>("Sounds/Win");
  GameObject* backdrop = CreateUIObject("backdrop", &root->transform());
  backdrop->GetComponent<RectTransform>()->Stretch();
  backdrop->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);

  const struct {
    Vector2 at;
    Color color;
  } fireworks[] = {{{-360, 150}, Color(1, 0.35f, 0.3f, 1)},
                   {{380, 190}, Color(0.35f, 0.8f, 1, 1)},
                   {{0, 250}, Color(1, 0.9f, 0.3f, 1)}};
  Ref<GameObject>* slots[] = {&celebration->Firework1, &celebration->Firework2,
                              &celebration->Firework3};
  for (int i = 0; i < 3; ++i) {
    GameObject* fw = ui::MakeImage(&root->transform(), "Firework" + std::to_string(i + 1),
                                   fireworks[i].at, {220, 220}, fireworks[i].color, "star");
    fw->GetComponent<Image>()->raycastTarget = false;
    fw->AddComponent<CanvasGroup>()->alpha = 0;
    fw->AddComponent<FireworkBloom>();
    fw->SetActive(false);
    *slots[i] = fw;
  }

  GameObject* form =
      ui::MakeImage(&root->transform(), "form", {0, -60}, {700, 320}, ui::kForm, "panel");
  Transform* f = &form->transform();
  ui::MakeBilingualLabel(f, "title", "成就达成！", "ACHIEVEMENT !", {0, 100}, {640, 64}, 48,
                         TextAnchor::MiddleCenter, ui::kAccent);
  ui::MakeBilingualLabel(f, "txtText", "你的金币又创新高。", "Your coins reached a new total.",
                         {0, 30}, {640, 48}, 30);
  Button* back = ui::MakeButton(f, "retourBtn", "返回", "Back", {-150, -90}, {240, 76}, ui::kGrey);
  back->onClick.AddListener([celebration] { celebration->RetourBT(); });
  Button* garage =
      ui::MakeButton(f, "garageBtn", "车库", "Garage", {150, -90}, {240, 76}, ui::kBlue);
  garage->onClick.AddListener([celebration] { celebration->GarageBT(); });
  return root;
}

}  // namespace

void PickupSpin::Update() { transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }

bool ParsePickupLayout(const std::string& text, PickupLayout& out, std::string& error,
                       const std::string& file) {
  out = PickupLayout();
  const JsonReader root = JsonReader::Parse(text, file);
  PickupLayout parsed;
  std::set<int> ids;
  bool ok = root.ok() && root.Number("radius", parsed.radius, 0.5, 50);
  const std::optional<JsonReader> list =
      ok ? root.Array("pickups", JsonReader::kRequired) : std::nullopt;
  ok = ok && list.has_value();
  for (std::size_t i = 0; ok && i < list->size(); ++i) {
    const std::optional<JsonReader> entry = list->Object(i, JsonReader::kRequired);
    PickupSpot spot;
    ok = entry && entry->Int("id", spot.id, 0, 1000000, JsonReader::kRequired) &&
         entry->String("name", spot.name) && entry->Vector2("at", spot.at, JsonReader::kRequired);
    if (ok && !ids.insert(spot.id).second) ok = entry->Fail("id", "used twice");
    if (ok) parsed.spots.push_back(spot);
  }
  if (!ok) {
    error = root.error();
    return false;
  }
  out = std::move(parsed);
  return true;
}

void RegisterPickupContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Resources::RegisterPrefab(kBurstResource, MakeBurst);
  Resources::RegisterPrefab(kMessageResource, MakeMessage);
  Resources::RegisterPrefab(Achievement::kResource, MakeCelebration);
  OperationRegistry::BindNoArgs<Achievement>("Achievement", "RetourBT", &Achievement::RetourBT);
  OperationRegistry::BindNoArgs<Achievement>("Achievement", "GarageBT", &Achievement::GarageBT);
  OperationRegistry::Register("Achievement.Show", [](const OperationRegistry::Args& args) {
    if (!args.empty()) return std::string("usage: Achievement.Show (no arguments)");
    return Achievement::Show() ? std::string() : std::string("no celebration resource");
  });
}

PickupLayout LoadPickupLayout(bool report) {
  PickupLayout layout;
  std::string tried;
  if (const std::optional<DataFileText> text = ReadDataFile(kPickupFile, &tried)) {
    std::string error;
    if (!ParsePickupLayout(text->text, layout, error, text->path) && report)
      Debug::LogError("pickups: " + error + "; there are no bonus pickups");
  } else if (report) {
    Debug::LogError(std::string("pickups: cannot read ") + kPickupFile + " (tried " + tried +
                    "); there are no bonus pickups");
  }
  return layout;
}

void BuildPickupsLayer() {
  RegisterPickupContent();
  const PickupLayout layout = LoadPickupLayout(true);

  GameObject* main = GameObject::Create(StarsMain::kObjectName);
  auto* manager = main->AddComponent<StarsMain>();
  manager->balloonExplode = kBurstResource;
  manager->FindBonusUi = kMessageResource;
  const CityLayout& city = CityLayoutData();
  static const std::shared_ptr<Mesh> coin =
      Meshes::Cylinder(0.8f, 0.2f, 20, Color(1.0f, 0.8f, 0.2f, 1));
  for (const PickupSpot& spot : layout.spots) {
    GameObject* go = GameObject::Create("Pickup" + std::to_string(spot.id), &main->transform());
    go->transform().setPosition(
        {spot.at.x, CityHillHeight(city, spot.at.x, spot.at.y) + kPickupHeight, spot.at.y});
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->setRadius(layout.radius);
    trigger->setIsTrigger(true);
    go->AddComponent<StarsOne>()->ID = spot.id;
    // The coin stands on its edge, turning about the vertical.
    GameObject* spin = GameObject::Create("Spin", &go->transform());
    spin->AddComponent<PickupSpin>();
    GameObject* face = GameObject::Create("Coin", &spin->transform());
    face->transform().setLocalRotation(Quaternion::Euler(90, 0, 0));
    face->AddComponent<MeshFilter>()->mesh = coin;
    face->AddComponent<MeshRenderer>()->setMaterial(GoldMaterial());
  }
}

}  // namespace vantrel
