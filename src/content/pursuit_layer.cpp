#include "content/pursuit_layer.h"

#include <cmath>
#include <set>

#include "ai/ai_checks.h"
#include "ai/ai_main.h"
#include "ai/ai_move.h"
#include "ai/ai_physique.h"
#include "ai/ai_point_to_point_move.h"
#include "ai/control_ai.h"
#include "ai/heli_rotate.h"
#include "ai/search_light.h"
#include "ai/suspect_driver.h"
#include "frontend/ui_builder.h"
#include "hud/map_gui.h"
#include "missions/pursuit.h"
#include "missions/pursuit_alert.h"
#include "platform/audio/audio.h"
#include "platform/core/data_files.h"
#include "platform/core/json_fields.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace vantrel {

namespace {

constexpr const char* kRouteFile = "pursuits.json";
constexpr const char* kHelicopterResource = "ai/Helicopter";
// Above the driving screen's panels, beside the pickups' message.
constexpr int kAlertOrder = 5;
// The helicopter's layer: no car or wheel ray meets it.
constexpr int kHelicopterLayer = 2;

std::shared_ptr<Material> Paint(const std::string& name, Color color,
                                Material::Shader shader = Material::Shader::Lit) {
  auto m = std::make_shared<Material>(name, shader);
  m->color = color;
  return m;
}

void AddMesh(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->setMaterial(std::move(material));
}

GameObject* Part(const std::string& name, Transform* parent, Vector3 at, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().setLocalPosition(at);
  AddMesh(go, std::move(mesh), std::move(material));
  return go;
}

// A cone of unit height hanging down from its apex at the origin, open at
// the bottom, seen from inside and outside alike.
std::shared_ptr<Mesh> BeamCone(float radius, int segments) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "SearchBeam";
  mesh->vertices.push_back(Vector3::zero());
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * Mathf::PI * i / segments;
    mesh->vertices.push_back({radius * std::cos(a), -1, radius * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = 1 + i, b = 1 + (i + 1) % segments;
    mesh->triangles.insert(mesh->triangles.end(), {0, a, b, 0, b, a});
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// The police helicopter: "AI" with its body, flight model, commands, pilot
// and engine sound; the model "AIModele" with the rotors "ai_pale1" (main)
// and "ai_pale2" (tail); the searchlight below it.
GameObject* MakeHelicopter() {
  GameObject* root = GameObject::Create("AI");
  root->setLayer(kHelicopterLayer);
  auto* body = root->AddComponent<Rigidbody>();
  body->setMass(1500);
  body->setUseGravity(false);
  body->setFreezeRotation(true);
  // A trigger: it flies over (and through) the roofs without being held by
  // them; the flight model sets its velocity every step anyway.
  auto* hull = root->AddComponent<SphereCollider>();
  hull->setRadius(3);
  hull->setIsTrigger(true);

  static const auto navy = Paint("HeliNavy", Color(0.08f, 0.12f, 0.3f, 1));
  static const auto white = Paint("HeliWhite", Color(0.92f, 0.93f, 0.95f, 1));
  static const auto glass = Paint("HeliGlass", Color(0.35f, 0.55f, 0.7f, 1));
  static const auto dark = Paint("HeliRotor", Color(0.12f, 0.12f, 0.12f, 1));
  static const auto beamPaint =
      Paint("SearchBeam", Color(1, 0.95f, 0.7f, 0.07f), Material::Shader::Additive);
  static const auto spotPaint =
      Paint("SearchSpot", Color(1, 0.95f, 0.75f, 0.45f), Material::Shader::Additive);

  GameObject* model = GameObject::Create("AIModele", &root->transform());
  Transform* m = &model->transform();
  Part("Cabin", m, {0, 0, 0.4f}, Meshes::Box({2.4f, 2.2f, 4.4f}), navy);
  Part("Stripe", m, {0, -0.2f, 0.4f}, Meshes::Box({2.46f, 0.45f, 4.2f}), white);
  Part("Canopy", m, {0, 0.2f, 2.5f}, Meshes::Box({2.0f, 1.5f, 1.0f}), glass);
  Part("TailBoom", m, {0, 0.4f, -3.6f}, Meshes::Box({0.5f, 0.5f, 4.6f}), navy);
  Part("Fin", m, {0, 1.1f, -5.7f}, Meshes::Box({0.15f, 1.4f, 0.9f}), navy);
  Part("SkidL", m, {-1.1f, -1.5f, 0.4f}, Meshes::Box({0.12f, 0.12f, 4.4f}), dark);
  Part("SkidR", m, {1.1f, -1.5f, 0.4f}, Meshes::Box({0.12f, 0.12f, 4.4f}), dark);
  GameObject* pale1 = GameObject::Create("ai_pale1", m);
  pale1->transform().setLocalPosition({0, 1.35f, 0.3f});
  pale1->AddComponent<HeliRotateY>();
  Part("Blade1", &pale1->transform(), {}, Meshes::Box({10.5f, 0.06f, 0.35f}), dark);
  Part("Blade2", &pale1->transform(), {}, Meshes::Box({0.35f, 0.06f, 10.5f}), dark);
  GameObject* pale2 = GameObject::Create("ai_pale2", m);
  pale2->transform().setLocalPosition({0.3f, 0.9f, -5.8f});
  pale2->AddComponent<HeliRotateX>();
  Part("Blade", &pale2->transform(), {}, Meshes::Box({0.05f, 1.8f, 0.2f}), dark);

  GameObject* light = GameObject::Create("Searchlight", &root->transform());
  light->transform().setLocalPosition({0, -1.6f, 1.8f});
  auto* search = light->AddComponent<SearchLight>();
  GameObject* beam = GameObject::Create("SearchBeam", &root->transform());
  AddMesh(beam, BeamCone(3.5f, 20), beamPaint);
  GameObject* spot = GameObject::Create("SearchSpot", &root->transform());
  AddMesh(spot, Meshes::Cylinder(4, 0.04f, 24), spotPaint);
  auto* glow = spot->AddComponent<Light>();
  glow->type = Light::Type::Point;
  glow->color = Color(1, 0.95f, 0.8f, 1);
  glow->intensity = 2.5f;
  glow->range = 14;
  search->beam = &beam->transform();
  search->spot = &spot->transform();

  auto* phys = root->AddComponent<AiPhysique>();
  // Fast enough to keep over a fleeing car: the caps scale with it.
  phys->ratioSpeed = 2.6f;
  auto* sound = root->AddComponent<AudioSource>();
  sound->clip = Resources::Load<AudioClip>("Sounds/Rotor");
  sound->loop = true;
  sound->playOnAwake = true;
  sound->volume = 0.6f;
  root->AddComponent<AiMove>();
  root->AddComponent<AiPointToPointMove>();
  return root;
}

// One route as a chain of groups under `parent`; returns its first group.
AIChecks* BuildRoute(const PursuitRouteData& route, const PursuitRouteLayout& layout,
                     Transform* parent) {
  const std::vector<Vector2> points = PursuitRoutePoints(route, layout.spacing);
  GameObject* holder = GameObject::Create(route.name, parent);
  AIChecks* first = nullptr;
  AIChecks* previous = nullptr;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 p = points[i];
    // The lane lies to the right of the way in (or out, at the start).
    const Vector2 d = i > 0 ? p - points[i - 1] : points[1] - p;
    const float len = std::hypot(d.x, d.y);
    const Vector2 right = len > 0 ? Vector2(d.y, -d.x) / len : Vector2(1, 0);
    GameObject* go = GameObject::Create(route.name + "_" + std::to_string(i), &holder->transform());
    go->transform().setPosition({p.x, 0, p.y});
    GameObject::Create("Centre", &go->transform());
    GameObject* lane = GameObject::Create("Lane", &go->transform());
    lane->transform().setLocalPosition({right.x * layout.lane, 0, right.y * layout.lane});
    auto* group = go->AddComponent<AIChecks>();
    group->minDistanceOK = layout.reach;
    group->Collect();
    if (previous) previous->nextId = group;
    if (!first) first = group;
    previous = group;
  }
  return first;
}

// The alert and the outcome sit in the middle of the screen, under the row
// of buttons at the top of both driving screens; the chase's status line
// sits between the top readouts, above the road ahead.
GameObject* MakeAlertScreen() {
  GameObject* root = CreateUIObject("PursuitAlert", nullptr);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = kAlertOrder;
  auto* alert = root->AddComponent<PursuitAlert>();
  Transform* r = &root->transform();

  GameObject* offer = ui::MakeImage(r, "offerBand", {0, -10}, {840, 230},
                                    Color(0.08f, 0.06f, 0.16f, 0.88f), "panel");
  offer->GetComponent<Image>()->raycastTarget = false;
  Transform* o = &offer->transform();
  ui::MakeImage(o, "lightRed", {-380, 80}, {40, 40}, ui::kRed)
      ->GetComponent<Image>()
      ->raycastTarget = false;
  ui::MakeImage(o, "lightBlue", {380, 80}, {40, 40}, ui::kBlue)
      ->GetComponent<Image>()
      ->raycastTarget = false;
  alert->offerTitle = ui::MakeLabel(o, "offerTitle", "", {0, 80}, {640, 56}, 44,
                                    TextAnchor::MiddleCenter, ui::kAccent);
  alert->offerText = ui::MakeLabel(o, "offerText", "", {0, 22}, {800, 48}, 28);
  alert->offerTimer = ui::MakeLabel(o, "offerTimer", "", {0, -70}, {120, 44}, 28);
  Button* accept =
      ui::MakeButton(o, "acceptBtn", "追捕", "Pursue", {-210, -70}, {240, 70}, ui::kGreen);
  Button* decline =
      ui::MakeButton(o, "declineBtn", "忽略", "Ignore", {210, -70}, {240, 70}, ui::kGrey);
  alert->offerBand = offer;

  GameObject* status = ui::MakeImage(r, "statusBand", {0, 250}, {620, 56},
                                     Color(0.08f, 0.06f, 0.16f, 0.7f), "panel");
  status->GetComponent<Image>()->raycastTarget = false;
  alert->statusText = ui::MakeLabel(&status->transform(), "statusText", "", {0, 0}, {600, 50}, 28);
  alert->statusBand = status;

  GameObject* result = ui::MakeImage(r, "resultBand", {0, -10}, {760, 110},
                                     Color(0.05f, 0.07f, 0.14f, 0.85f), "panel");
  result->GetComponent<Image>()->raycastTarget = false;
  alert->resultText = ui::MakeLabel(&result->transform(), "resultText", "", {0, 0}, {720, 90}, 40,
                                    TextAnchor::MiddleCenter, ui::kAccent);
  alert->resultBand = result;
  offer->SetActive(false);
  status->SetActive(false);
  result->SetActive(false);

  accept->onClick.AddListener([alert] {
    if (Pursuit* p = alert->pursuit.get()) p->Accept();
  });
  decline->onClick.AddListener([alert] {
    if (Pursuit* p = alert->pursuit.get()) p->Decline();
  });
  return root;
}

std::shared_ptr<Texture2D> TargetPicture() {
  constexpr int kSide = 32;
  auto t = std::make_shared<Texture2D>(kSide, kSide, "img/suspect");
  t->Fill(Color::clear());
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float u = (x + 0.5f) / kSide * 2 - 1, v = (y + 0.5f) / kSide * 2 - 1;
      const float r = std::sqrt(u * u + v * v);
      if (r < 0.95f) t->SetPixel(x, y, r < 0.7f ? Color(0.95f, 0.1f, 0.1f, 1) : Color::white());
    }
  return t;
}

}  // namespace

bool ParsePursuitRoutes(const std::string& text, PursuitRouteLayout& out, std::string& error,
                        const std::string& file) {
  out = PursuitRouteLayout();
  const JsonReader root = JsonReader::Parse(text, file);
  PursuitRouteLayout parsed;
  bool ok = root.ok() && root.Number("reach", parsed.reach, 1, 100) &&
            root.Number("spacing", parsed.spacing, 10, 1000) &&
            root.Number("lane", parsed.lane, 0, 20);
  const std::optional<JsonReader> list =
      ok ? root.Array("routes", JsonReader::kRequired) : std::nullopt;
  ok = ok && list.has_value();
  std::set<std::string> names;
  for (std::size_t i = 0; ok && i < list->size(); ++i) {
    const std::optional<JsonReader> entry = list->Object(i, JsonReader::kRequired);
    PursuitRouteData route;
    ok = entry && entry->String("name", route.name, JsonReader::kRequired);
    if (ok && route.name.empty()) ok = entry->Fail("name", "is empty");
    if (ok && !names.insert(route.name).second) ok = entry->Fail("name", "used twice");
    const std::optional<JsonReader> path =
        ok ? entry->Array("path", JsonReader::kRequired, 2) : std::nullopt;
    ok = ok && path.has_value();
    for (std::size_t k = 0; ok && k < path->size(); ++k) {
      Vector2 p;
      ok = path->Vector2(k, p, JsonReader::kRequired);
      if (ok && std::fabs(p.x) > 5000) ok = path->Fail(k, "lies outside the world");
      if (ok && std::fabs(p.y) > 5000) ok = path->Fail(k, "lies outside the world");
      if (ok) route.path.push_back(p);
    }
    if (ok) parsed.routes.push_back(std::move(route));
  }
  if (!ok) {
    error = root.error();
    return false;
  }
  out = std::move(parsed);
  return true;
}

const PursuitRouteLayout& PursuitRoutesData() {
  static const PursuitRouteLayout layout = [] {
    PursuitRouteLayout read;
    std::string tried;
    if (const std::optional<DataFileText> text = ReadDataFile(kRouteFile, &tried)) {
      std::string error;
      if (!ParsePursuitRoutes(text->text, read, error, text->path))
        Debug::LogError("pursuits: " + error + "; there are no pursuits");
    } else {
      Debug::LogError(std::string("pursuits: cannot read ") + kRouteFile + " (tried " + tried +
                      "); there are no pursuits");
    }
    return read;
  }();
  return layout;
}

std::vector<Vector2> PursuitRoutePoints(const PursuitRouteData& route, float spacing) {
  std::vector<Vector2> points;
  if (route.path.empty()) return points;
  points.push_back(route.path[0]);
  for (size_t i = 1; i < route.path.size(); ++i) {
    const Vector2 a = route.path[i - 1], b = route.path[i];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1e-3f) continue;
    const int pieces = std::max(1, static_cast<int>(std::ceil(len / std::max(1.0f, spacing))));
    for (int k = 1; k <= pieces; ++k)
      points.push_back(a + (b - a) * (static_cast<float>(k) / pieces));
  }
  return points;
}

void RegisterPursuitContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Resources::RegisterPrefab(kHelicopterResource, MakeHelicopter);
}

Pursuit* BuildPursuitLayer() {
  RegisterPursuitContent();
  const PursuitRouteLayout& layout = PursuitRoutesData();
  GameObject* holder = GameObject::Create("PursuitRoutes");
  GameObject* control = GameObject::Create("ControlAI");
  auto* controlAI = control->AddComponent<ControlAI>();

  GameObject* go = GameObject::Create(Pursuit::kObjectName);
  auto* pursuit = go->AddComponent<Pursuit>();
  pursuit->helicopterResource = kHelicopterResource;
  pursuit->controlAI = controlAI;
  pursuit->equipSuspect = [](GameObject& suspect, AIMain& ai) {
    auto* driver = suspect.AddComponent<SuspectDriver>();
    driver->ai = &ai;
  };
  for (const PursuitRouteData& route : layout.routes)
    if (AIChecks* first = BuildRoute(route, layout, &holder->transform()))
      pursuit->routes.push_back({route.name, first});
  auto* siren = go->AddComponent<AudioSource>();
  siren->clip = Resources::Load<AudioClip>("Sounds/Siren");
  pursuit->alertSound = siren;

  GameObject* screen = MakeAlertScreen();
  screen->GetComponent<PursuitAlert>()->pursuit = pursuit;
  return pursuit;
}

void LinkPursuitToMinimap() {
  MapGui* map = FindObjectOfType<MapGui>(true);
  Pursuit* pursuit = FindObjectOfType<Pursuit>(true);
  if (!map || !pursuit) return;
  static const std::shared_ptr<Texture2D> picture = TargetPicture();
  map->txtTarget = picture;
  map->target = [p = Ref<Pursuit>(pursuit)](Vector3& at) {
    const Pursuit* live = p.get();
    const GameObject* suspect = live ? live->suspect() : nullptr;
    if (!suspect || live->state() != Pursuit::State::Chasing) return false;
    at = suspect->transform().position();
    return true;
  };
}

}  // namespace vantrel
