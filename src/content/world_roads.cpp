// The city's drawn roads (streets, squares, the paved courses), the bridges
// where roads cross the river, and the water volumes of the river and the
// harbour. The roads' grip comes from the terrain's asphalt and dirt layers;
// their meshes only draw them, a few centimetres above the ground.
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "car/water_top.h"
#include "content/world_parts.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/render/surface_textures.h"
#include "platform/render/texture_scroll.h"

namespace vantrel {

namespace {

constexpr float kGroundTileMetres = 8;
constexpr float kPlainU = 0.27f;  // across the road picture: a lane, no marking
constexpr float kWaterTileMetres = 16;
constexpr float kStreetLift = 0.05f;
constexpr float kCourseLift = 0.08f;  // over the streets it crosses

// The road pictures carry the asphalt's colour; the vertex colour only
// darkens dirt a little so that lots and tracks differ.
constexpr Color kRoadTint = Color::white();

void AddVertex(Mesh& mesh, Vector3 p, Vector2 uv) {
  mesh.vertices.push_back(p);
  mesh.normals.push_back(Vector3::up());
  mesh.colors.push_back(kRoadTint);
  mesh.uv.push_back(uv);
}

// A flat quad strip along a-b following the ground, in pieces of at most
// 8 m, plus a disc at b so that bends leave no gap. Its texture runs across
// the road in u (0 on the left) and along it in v from `along` metres, so
// that the road picture's markings follow the road; `along` comes back
// advanced by the strip's length.
void AddRibbon(Mesh& mesh, const CityModel& model, Vector2 a, Vector2 b, float half, float lift,
               bool joint, float& along) {
  const Vector2 d = b - a;
  const float len = std::hypot(d.x, d.y);
  if (len < 1e-3f) return;
  const Vector2 dir = d / len;
  const Vector2 right(dir.y, -dir.x);
  const int pieces = std::max(1, static_cast<int>(std::ceil(len / 8)));
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  constexpr float kTile = SurfaceTextures::kRoadTileMetres;
  for (int i = 0; i <= pieces; ++i) {
    const float t = static_cast<float>(i) / pieces;
    const Vector2 p = a + d * t;
    const float v = (along + len * t) / kTile;
    for (float side : {-1.0f, 1.0f}) {
      const Vector2 q = p + right * (half * side);
      AddVertex(mesh, {q.x, model.HillHeight(q.x, q.y) + lift, q.y}, {side < 0 ? 0.0f : 1.0f, v});
    }
  }
  for (int i = 0; i < pieces; ++i) {
    const uint32_t l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    mesh.triangles.insert(mesh.triangles.end(), {l0, l1, r1, l0, r1, r0});
  }
  along += len;
  if (!joint) return;
  // The disc fills the wedge on the outside of the bend with plain road
  // (a lane's asphalt: markings laid round a disc would come out jagged).
  const uint32_t centre = static_cast<uint32_t>(mesh.vertices.size());
  const float vEnd = along / kTile;
  AddVertex(mesh, {b.x, model.HillHeight(b.x, b.y) + lift - 0.005f, b.y}, {kPlainU, vEnd});
  constexpr int kSides = 10;
  for (int k = 0; k < kSides; ++k) {
    const float ang = k * 2 * Mathf::PI / kSides;
    const Vector2 off = Vector2(std::sin(ang), std::cos(ang)) * half;
    const Vector2 q = b + off;
    const float v = vEnd + (off.x * dir.x + off.y * dir.y) / kTile;
    AddVertex(mesh, {q.x, model.HillHeight(q.x, q.y) + lift - 0.005f, q.y}, {kPlainU, v});
  }
  for (int k = 0; k < kSides; ++k) {
    const uint32_t p0 = centre + 1 + k, p1 = centre + 1 + (k + 1) % kSides;
    mesh.triangles.insert(mesh.triangles.end(), {centre, p0, p1});
  }
}

// A paved or dirt rectangle, its texture laid in world metres.
void AddFlatRect(Mesh& mesh, const CityModel& model, Vector2 min, Vector2 max, float lift) {
  const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  float along = 0;
  AddRibbon(mesh, model, {0.5f * (min.x + max.x), min.y}, {0.5f * (min.x + max.x), max.y},
            0.5f * (max.x - min.x), lift, false, along);
  for (size_t i = first; i < mesh.vertices.size(); ++i)
    mesh.uv[i] = {mesh.vertices[i].x / kGroundTileMetres, mesh.vertices[i].z / kGroundTileMetres};
}

// The whole path of a road as one strip with its bends.
void AddRoad(Mesh& mesh, const CityModel& model, const CityRoad& road, float lift) {
  float along = 0;
  // Neighbouring pieces overlap on the inside of a bend: every other one
  // lies 2 mm higher, so the overlap shows one piece's markings instead of
  // flickering between both.
  for (size_t i = 1; i < road.path.size(); ++i)
    AddRibbon(mesh, model, road.path[i - 1], road.path[i], road.width / 2,
              lift + (i % 2 ? 0.0f : 0.002f), i + 1 < road.path.size(), along);
}

std::shared_ptr<Material> RoadMaterial(const std::string& name,
                                       std::shared_ptr<Texture2D> texture) {
  static std::map<std::string, std::shared_ptr<Material>> made;
  std::shared_ptr<Material>& m = made[name];
  if (!m) {
    m = CityMaterial(name, Color::white());
    m->mainTexture = std::move(texture);
  }
  return m;
}

// The water's lit material with its ripples, shared by every water piece.
std::shared_ptr<Material> WaterMaterial() {
  static const std::shared_ptr<Material> water = [] {
    auto m = CityMaterial("Water", Color::white());
    m->mainTexture = SurfaceTextures::Water();
    m->smoothness = 0.8f;
    return m;
  }();
  return water;
}

// Surfaces that lie on the ground (`flat`: streets, courses, water) cast no
// shadow: it would fall on the ground just under them, where nobody sees
// it, and drawing them into the sun's map each frame is most of its work.
void ShowWithMaterials(GameObject& go, std::shared_ptr<Mesh> mesh,
                       std::vector<std::shared_ptr<Material>> materials, bool flat = false) {
  go.AddComponent<MeshFilter>()->mesh = std::move(mesh);
  auto* renderer = go.AddComponent<MeshRenderer>();
  renderer->materials = std::move(materials);
  if (flat) renderer->castShadows = false;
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
  auto mesh = Meshes::Plane(size.x, size.y, 1, Color(0.2f, 0.4f, 0.56f, 1));
  mesh->name = name;
  // Laid in world metres so that neighbouring pieces meet without a seam
  // and one scrolling material moves the sheen over all of them.
  const Quaternion turn = Quaternion::Euler(0, yaw, 0);
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vector3 w = turn * mesh->vertices[i];
    mesh->uv[i] = {(centre.x + w.x) / kWaterTileMetres, (centre.y + w.z) / kWaterTileMetres};
  }
  mesh->MarkChanged();
  ShowWithMaterials(*go, mesh, {WaterMaterial()}, true);
}

}  // namespace

void BuildCityRoads(const CityModel& model) {
  const CityLayout& city = model.layout();
  // One mesh for the streets and squares, one per course: few objects, and
  // a course can be told apart by name. The streets' mesh has three parts:
  // paved squares, dirt (squares and roads) and the marked streets.
  GameObject* streets = GameObject::Create("Streets");
  auto paved = std::make_shared<Mesh>(), dirt = std::make_shared<Mesh>(),
       marked = std::make_shared<Mesh>();
  for (const CityArea& area : city.areas)
    AddFlatRect(area.surface == kSurfaceDirt ? *dirt : *paved, model, area.min, area.max,
                kStreetLift - 0.01f);
  for (const CityRoad& road : model.roads()) {
    if (road.course) continue;
    if (road.surface == kSurfaceDirt) {
      const uint32_t first = static_cast<uint32_t>(dirt->vertices.size());
      AddRoad(*dirt, model, road, kStreetLift);
      for (size_t i = first; i < dirt->vertices.size(); ++i)
        dirt->uv[i] = {dirt->vertices[i].x / kGroundTileMetres,
                       dirt->vertices[i].z / kGroundTileMetres};
    } else {
      AddRoad(*marked, model, road, kStreetLift);
    }
  }
  const Matrix4x4 same = Matrix4x4::identity();
  auto mesh =
      Meshes::MergeSubMeshes({{{paved, same}}, {{dirt, same}}, {{marked, same}}}, "Streets");
  mesh->RecalculateBounds();
  ShowWithMaterials(*streets, mesh,
                    {RoadMaterial("Asphalt", SurfaceTextures::Asphalt()),
                     RoadMaterial("Dirt", SurfaceTextures::Dirt()),
                     RoadMaterial("Street", SurfaceTextures::StreetRoad())},
                    true);
  for (const CityRoad& road : model.roads()) {
    if (!road.course) continue;
    GameObject* go = GameObject::Create(road.name);
    auto course = std::make_shared<Mesh>();
    course->name = road.name;
    AddRoad(*course, model, road, kCourseLift);
    course->RecalculateBounds();
    const bool isDirt = road.surface == kSurfaceDirt;
    ShowWithMaterials(*go, course,
                      {isDirt ? RoadMaterial("DirtCourse", SurfaceTextures::Dirt())
                              : RoadMaterial("Course", SurfaceTextures::CourseRoad())},
                      true);
  }
  for (const CityBridge& bridge : model.bridges()) BuildBridge(model, bridge);
}

void BuildCityWater(const CityModel& model) {
  const CityLayout& city = model.layout();
  GameObject* water = GameObject::Create("Water");
  // The ripples drift slowly downstream-ish: the sheen moves.
  auto* scroll = water->AddComponent<TextureScroll>();
  scroll->material = WaterMaterial();
  scroll->speed = {0.02f, 0.035f};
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
