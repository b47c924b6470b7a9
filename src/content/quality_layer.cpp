// The city's scenery is built as a few merged meshes, one per district or
// scatter group, each spanning hundreds of metres, so distance culling by
// object would switch whole districts at once. Here each group's picture is
// cut into tiles (whole parts: a building, a lamp, a crown stays in one
// tile), each a child object at its own centre carrying a distance marker.
// The group keeps its colliders: culling changes what is drawn, never what
// the car can hit.
#include "content/quality_layer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/player_move.h"
#include "missions/start_mission.h"
#include "platform/core/operations.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/services/traffic.h"
#include "state/config.h"
#include "state/distance_objects.h"
#include "state/fps.h"
#include "state/manage_limit.h"
#include "state/manage_object.h"
#include "state/manage_quality.h"

namespace vantrel {

namespace {

// Props switch at a third of the object distance, so their tiles are
// smaller: a lamp never pops in closer than about a tile's half-size.
constexpr float kTileSize = 200;
constexpr float kMiniTileSize = 80;

// The connected parts of a mesh: vertex sets joined by triangles.
std::vector<std::vector<uint32_t>> Parts(const Mesh& mesh) {
  std::vector<uint32_t> root(mesh.vertices.size());
  std::iota(root.begin(), root.end(), 0u);
  const auto find = [&](uint32_t v) {
    while (root[v] != v) v = root[v] = root[root[v]];
    return v;
  };
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const uint32_t a = find(mesh.triangles[i]);
    root[find(mesh.triangles[i + 1])] = a;
    root[find(mesh.triangles[i + 2])] = a;
  }
  std::map<uint32_t, std::vector<uint32_t>> byRoot;
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
    byRoot[find(mesh.triangles[i])].push_back(static_cast<uint32_t>(i));
  std::vector<std::vector<uint32_t>> parts;
  for (auto& [r, triangles] : byRoot) parts.push_back(std::move(triangles));
  return parts;
}

enum class Kind { Object, Mini, Mission };

void AddMarker(GameObject& go, Kind kind) {
  switch (kind) {
    case Kind::Object:
      go.AddComponent<DistanceObject>();
      break;
    case Kind::Mini:
      go.AddComponent<DistanceObjectMini>();
      break;
    case Kind::Mission:
      go.AddComponent<DistanceObjectMission>();
      break;
  }
}

// Moves the group's picture into marked tiles under it. Returns the tiles made.
int Tile(GameObject& group, Kind kind) {
  auto* filter = group.GetComponent<MeshFilter>();
  auto* renderer = group.GetComponent<MeshRenderer>();
  if (!filter || !renderer || !filter->mesh || !filter->mesh->subMeshes.empty() ||
      filter->mesh->vertices.empty())
    return 0;
  const Mesh& mesh = *filter->mesh;
  const Matrix4x4 toWorld = LocalToWorldMatrix(group.transform());
  const float size = kind == Kind::Mini ? kMiniTileSize : kTileSize;

  // Tile key -> triangle starts of the parts whose centre lies in it.
  std::map<std::pair<int, int>, std::vector<uint32_t>> tiles;
  for (const std::vector<uint32_t>& part : Parts(mesh)) {
    Bounds b(mesh.vertices[mesh.triangles[part.front()]], Vector3::zero());
    for (uint32_t t : part)
      for (int k = 0; k < 3; ++k) b.Encapsulate(mesh.vertices[mesh.triangles[t + k]]);
    const Vector3 c = toWorld.MultiplyPoint3x4(b.center);
    auto& list =
        tiles[{static_cast<int>(std::floor(c.x / size)), static_cast<int>(std::floor(c.z / size))}];
    list.insert(list.end(), part.begin(), part.end());
  }

  int made = 0;
  for (const auto& [key, triangles] : tiles) {
    std::map<uint32_t, uint32_t> remap;
    auto tile = std::make_shared<Mesh>();
    tile->name = mesh.name + "_" + std::to_string(key.first) + "_" + std::to_string(key.second);
    Bounds b(mesh.vertices[mesh.triangles[triangles.front()]], Vector3::zero());
    for (uint32_t t : triangles)
      for (int k = 0; k < 3; ++k) b.Encapsulate(mesh.vertices[mesh.triangles[t + k]]);
    const Vector3 anchor = b.center;
    for (uint32_t t : triangles)
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = mesh.triangles[t + k];
        auto [it, fresh] = remap.try_emplace(v, static_cast<uint32_t>(tile->vertices.size()));
        if (fresh) {
          tile->vertices.push_back(mesh.vertices[v] - anchor);
          if (!mesh.normals.empty()) tile->normals.push_back(mesh.normals[v]);
          if (!mesh.uv.empty()) tile->uv.push_back(mesh.uv[v]);
          if (!mesh.colors.empty()) tile->colors.push_back(mesh.colors[v]);
        }
        tile->triangles.push_back(it->second);
      }
    tile->RecalculateBounds();
    GameObject* go = GameObject::Create(tile->name, &group.transform());
    go->setLayer(group.layer());
    go->transform().setLocalPosition(anchor);
    go->AddComponent<MeshFilter>()->mesh = tile;
    auto* shown = go->AddComponent<MeshRenderer>();
    shown->materials = renderer->materials;
    shown->castShadows = renderer->castShadows;
    shown->receiveShadows = renderer->receiveShadows;
    AddMarker(*go, kind);
    ++made;
  }
  renderer->setEnabled(false);
  return made;
}

// The city's scenery groups: root objects on the scenery layers that show a
// merged mesh. A group a start spot hides for its mission keeps its tiles'
// state while a mission runs.
void MarkCityScenery() {
  std::set<const GameObject*> hiddenInMissions;
  for (StartMission* spot : FindObjectsOfType<StartMission>(true))
    for (const Ref<GameObject>& hidden : spot->HideObject_M)
      if (GameObject* go = hidden.get()) hiddenInMissions.insert(go);
  std::vector<GameObject*> groups;
  for (Renderer* r : Renderer::all()) {
    GameObject& go = r->gameObject();
    const int layer = go.layer();
    if (layer < ManageQuality::kLayerSmall || layer > ManageQuality::kLayerLarge) continue;
    if (go.transform().parent() || !r->enabled()) continue;
    groups.push_back(&go);
  }
  for (GameObject* group : groups) {
    Kind kind = group->layer() == ManageQuality::kLayerSmall ? Kind::Mini : Kind::Object;
    if (hiddenInMissions.count(group)) kind = Kind::Mission;
    Tile(*group, kind);
  }
}

// A red band just inside the world's edge that ManageLimit shows while the
// car is out beyond the playable square. Only a picture: the push back is
// the world limit's own.
GameObject* BuildLimitWarning() {
  GameObject* root = GameObject::Create("LimitWarning");
  auto material = std::make_shared<Material>("LimitWarning", Material::Shader::Transparent);
  material->color = Color(0.9f, 0.1f, 0.1f, 0.35f);
  const float at = ManageLimit::kLimit + 10, span = 2 * at, height = 60;
  struct Side {
    const char* name;
    Vector3 position, size;
  };
  for (const Side& side : {Side{"North", {0, height / 2, at}, {span, height, 1}},
                           Side{"South", {0, height / 2, -at}, {span, height, 1}},
                           Side{"East", {at, height / 2, 0}, {1, height, span}},
                           Side{"West", {-at, height / 2, 0}, {1, height, span}}}) {
    GameObject* go =
        GameObject::Create(std::string("LimitWarning") + side.name, &root->transform());
    go->transform().setPosition(side.position);
    go->AddComponent<MeshFilter>()->mesh = Meshes::Box(side.size, Color::white());
    go->AddComponent<MeshRenderer>()->setMaterial(material);
  }
  return root;
}

void RegisterQualityOperations() {
  const auto answer = [](void (Fps::*action)()) {
    return [action](Fps& fps, const OperationRegistry::Args& args) -> std::string {
      if (!args.empty()) return "usage: no arguments";
      if (!fps.dialogShown()) return "the low-frame-rate dialog is not showing";
      (fps.*action)();
      return "";
    };
  };
  OperationRegistry::Bind<Fps>("Fps", "onClick_FpsIncreasePerf",
                               answer(&Fps::onClick_FpsIncreasePerf));
  OperationRegistry::Bind<Fps>("Fps", "onClick_FpsNo", answer(&Fps::onClick_FpsNo));
  OperationRegistry::Bind<ManageQuality>(
      "ManageQuality", "SetQuality",
      [](ManageQuality& quality, const OperationRegistry::Args& args) -> std::string {
        float f = 0;
        try {
          size_t used = 0;
          if (args.size() == 1) f = std::stof(args[0], &used);
          if (args.size() != 1 || used != args[0].size() || !(f >= 0 && f <= 1))
            return "usage: ManageQuality.SetQuality F (0 low, 0.5 normal, 1 high)";
        } catch (const std::exception&) {
          return "usage: ManageQuality.SetQuality F (0 low, 0.5 normal, 1 high)";
        }
        quality.SetQuality(f);
        return "";
      });
}

}  // namespace

void BuildQualityLayer() {
  RegisterQualityOperations();
  MarkCityScenery();

  GameObject* holder = GameObject::Create(ManageQuality::kObjectName);
  auto* quality = holder->AddComponent<ManageQuality>();
  if (GameObject* traffic = GameObject::Find("TrafficCarsContainer"))
    quality->myFTS = traffic->GetComponent<TrafficSpawner>();
  if (GameObject* car = GameObject::Find("Player")) {
    if (auto* manager = car->GetComponentInChildren<MyPlayerManager>(true))
      quality->InteriorHD = manager->InteriorHD;
    for (Renderer* r : car->GetComponentsInChildren<Renderer>(true))
      for (const std::shared_ptr<Material>& m : r->materials)
        if (m && m->name == "Glass" && !quality->GlassCar) quality->GlassCar = m;
  }
  holder->AddComponent<Fps>();

  GameObject::Create("ManageObject")->AddComponent<ManageObject>();
  auto* limit = GameObject::Create("ManageLimit")->AddComponent<ManageLimit>();
  limit->thisGameobject = BuildLimitWarning();
}

}  // namespace vantrel
