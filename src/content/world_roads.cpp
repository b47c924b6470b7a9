// The city's drawn roads (streets, squares, the paved courses), the bridges
// where roads cross the river, and the water volumes of the river and the
// harbour. The roads' grip comes from the terrain's asphalt and dirt layers;
// their meshes only draw them, a few centimetres above the ground.
#include <cmath>
#include <memory>

#include "car/water_top.h"
#include "content/world_parts.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace vantrel {

namespace {

constexpr float kStreetLift = 0.05f;
constexpr float kCourseLift = 0.08f;  // over the streets it crosses

Color RoadColor(const CityRoad& road) {
  if (road.surface == kSurfaceDirt) return Color(0.5f, 0.4f, 0.28f, 1);
  return road.course ? Color(0.24f, 0.24f, 0.26f, 1) : Color(0.28f, 0.28f, 0.3f, 1);
}

void AddVertex(Mesh& mesh, Vector3 p, Color color) {
  mesh.vertices.push_back(p);
  mesh.normals.push_back(Vector3::up());
  mesh.colors.push_back(color);
  mesh.uv.push_back({p.x * 0.1f, p.z * 0.1f});
}

// A flat quad strip along a-b following the ground, in pieces of at most
// 8 m, plus a disc at b so that bends leave no gap.
void AddRibbon(Mesh& mesh, const CityModel& model, Vector2 a, Vector2 b, float half, float lift,
               Color color, bool joint) {
  const Vector2 d = b - a;
  const float len = std::hypot(d.x, d.y);
  if (len < 1e-3f) return;
  const Vector2 dir = d / len;
  const Vector2 right(dir.y, -dir.x);
  const int pieces = std::max(1, static_cast<int>(std::ceil(len / 8)));
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  for (int i = 0; i <= pieces; ++i) {
    const Vector2 p = a + d * (static_cast<float>(i) / pieces);
    for (float side : {-1.0f, 1.0f}) {
      const Vector2 q = p + right * (half * side);
      AddVertex(mesh, {q.x, model.HillHeight(q.x, q.y) + lift, q.y}, color);
    }
  }
  for (int i = 0; i < pieces; ++i) {
    const uint32_t l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    mesh.triangles.insert(mesh.triangles.end(), {l0, l1, r1, l0, r1, r0});
  }
  if (!joint) return;
  const uint32_t centre = static_cast<uint32_t>(mesh.vertices.size());
  AddVertex(mesh, {b.x, model.HillHeight(b.x, b.y) + lift - 0.005f, b.y}, color);
  constexpr int kSides = 10;
  for (int k = 0; k < kSides; ++k) {
    const float ang = k * 2 * Mathf::PI / kSides;
    const Vector2 q = b + Vector2(std::sin(ang), std::cos(ang)) * half;
    AddVertex(mesh, {q.x, model.HillHeight(q.x, q.y) + lift - 0.005f, q.y}, color);
  }
  for (int k = 0; k < kSides; ++k) {
    const uint32_t p0 = centre + 1 + k, p1 = centre + 1 + (k + 1) % kSides;
    mesh.triangles.insert(mesh.triangles.end(), {centre, p0, p1});
  }
}

void AddFlatRect(Mesh& mesh, const CityModel& model, Vector2 min, Vector2 max, float lift,
                 Color color) {
  AddRibbon(mesh, model, {0.5f * (min.x + max.x), min.y}, {0.5f * (min.x + max.x), max.y},
            0.5f * (max.x - min.x), lift, color, false);
}

void BuildBridge(const CityModel& model, const CityBridge& bridge) {
  const CityLayout& city = model.layout();
  GameObject* go = GameObject::Create(bridge.name);
  // A drift course runs along the rails: a slide that brushes them, or lands
  // on the deck, goes on.
  if (bridge.course) go->setTag("DriftOK");
  go->transform().setPosition({bridge.center.x, bridge.top, bridge.center.y});
  go->transform().setEulerAngles({0, bridge.yaw, 0});
  const float t = city.bridgeThickness, rail = city.bridgeRailHeight;
  auto* deck = go->AddComponent<BoxCollider>();
  deck->setCenter({0, -t / 2, 0});
  deck->setSize({bridge.width, t, bridge.length});
  auto mesh = std::make_shared<Mesh>();
  Meshes::Append(*mesh,
                 *Meshes::Box({bridge.width, t, bridge.length}, Color(0.55f, 0.55f, 0.56f, 1)),
                 {0, -t / 2, 0});
  for (float side : {-1.0f, 1.0f}) {
    auto* wall = go->AddComponent<BoxCollider>();
    const Vector3 centre(side * (bridge.width / 2 - 0.25f), rail / 2, 0);
    wall->setCenter(centre);
    wall->setSize({0.5f, rail, bridge.length});
    Meshes::Append(*mesh, *Meshes::Box({0.5f, rail, bridge.length}, Color(0.7f, 0.7f, 0.7f, 1)),
                   centre);
  }
  // Two piers in the river bed, for the look only.
  for (float along : {-0.2f, 0.2f}) {
    const float h = bridge.top - city.riverBedY;
    Meshes::Append(*mesh, *Meshes::Box({bridge.width * 0.6f, h, 2}, Color(0.5f, 0.5f, 0.5f, 1)),
                   {0, -h / 2, along * bridge.length});
  }
  mesh->RecalculateBounds();
  mesh->name = bridge.name;
  ShowCityMesh(*go, mesh, "");
}

// One trigger box of water, its top at `top`, reaching down below `bed`,
// with the water surface drawn at its top.
void WaterVolume(Transform* parent, const std::string& name, Vector2 centre, float yaw,
                 Vector2 size, float top, float bed) {
  GameObject* go = GameObject::Create(name, parent);
  go->setLayer(kWaterLayer);
  go->transform().setPosition({centre.x, top, centre.y});
  go->transform().setEulerAngles({0, yaw, 0});
  const float depth = top - bed + 1;
  auto* box = go->AddComponent<BoxCollider>();
  box->setIsTrigger(true);
  box->setCenter({0, -depth / 2, 0});
  box->setSize({size.x, depth, size.y});
  // A car whose roof goes under fails its run; its wheels in it make spray.
  go->AddComponent<WaterTop>();
  auto mesh = Meshes::Plane(size.x, size.y, 1, Color(0.16f, 0.34f, 0.5f, 1));
  mesh->name = name;
  ShowCityMesh(*go, mesh, "");
}

}  // namespace

void BuildCityRoads(const CityModel& model) {
  const CityLayout& city = model.layout();
  // One mesh for the streets and squares, one per course: few objects, and
  // a course can be told apart by name.
  GameObject* streets = GameObject::Create("Streets");
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Streets";
  for (const CityArea& area : city.areas)
    AddFlatRect(
        *mesh, model, area.min, area.max, kStreetLift - 0.01f,
        area.surface == kSurfaceDirt ? Color(0.5f, 0.4f, 0.28f, 1) : Color(0.34f, 0.34f, 0.35f, 1));
  for (const CityRoad& road : model.roads()) {
    if (road.course) continue;
    for (size_t i = 1; i < road.path.size(); ++i)
      AddRibbon(*mesh, model, road.path[i - 1], road.path[i], road.width / 2, kStreetLift,
                RoadColor(road), i + 1 < road.path.size());
  }
  mesh->RecalculateBounds();
  ShowCityMesh(*streets, mesh, "");
  for (const CityRoad& road : model.roads()) {
    if (!road.course) continue;
    GameObject* go = GameObject::Create(road.name);
    auto course = std::make_shared<Mesh>();
    course->name = road.name;
    for (size_t i = 1; i < road.path.size(); ++i)
      AddRibbon(*course, model, road.path[i - 1], road.path[i], road.width / 2, kCourseLift,
                RoadColor(road), i + 1 < road.path.size());
    course->RecalculateBounds();
    ShowCityMesh(*go, course, "");
  }
  for (const CityBridge& bridge : model.bridges()) BuildBridge(model, bridge);
}

void BuildCityWater(const CityModel& model) {
  const CityLayout& city = model.layout();
  GameObject* water = GameObject::Create("Water");
  const std::vector<Vector2>& river = city.riverPath;
  for (size_t i = 1; i < river.size(); ++i) {
    const Vector2 a = river[i - 1], b = river[i];
    const Vector2 d = b - a;
    const float len = std::hypot(d.x, d.y);
    // Each piece reaches half a width past its ends so that bends stay closed.
    WaterVolume(&water->transform(), "River_" + std::to_string(i), (a + b) * 0.5f,
                std::atan2(d.x, d.y) * Mathf::Rad2Deg,
                {city.riverWidth + city.riverBank, len + city.riverWidth}, city.riverWaterY,
                city.riverBedY);
  }
  if (city.hasHarbour) {
    const float m = city.harbourBank * 0.5f;
    const Vector2 size = city.harbourMax - city.harbourMin + Vector2(2 * m, 2 * m);
    WaterVolume(&water->transform(), "Harbour", (city.harbourMin + city.harbourMax) * 0.5f, 0, size,
                city.harbourWaterY, city.harbourBedY);
  }
}

}  // namespace vantrel
