// The city's terrain: heights from the hills and the carved water, a splat
// map whose layers (asphalt, grass, dirt, sand) give the car their own
// friction, the height-field collider, and a mesh coloured by surface.
#include <algorithm>
#include <memory>

#include "content/world_parts.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/terrain.h"
#include "platform/render/render.h"

namespace vantrel {

namespace {

// Samples a side of the ground's stand-in mesh (about 20 m apart on the city).
constexpr int kStandInSamples = 129;
Color SurfaceColor(int surface) {
  switch (surface) {
    case kSurfaceAsphalt:
      return Color(0.3f, 0.3f, 0.32f, 1);
    case kSurfaceDirt:
      return Color(0.45f, 0.36f, 0.25f, 1);
    case kSurfaceSand:
      return Color(0.76f, 0.7f, 0.52f, 1);
    default:
      return Color(0.33f, 0.5f, 0.24f, 1);
  }
}
}  // namespace

std::shared_ptr<Material> CityMaterial(const std::string& name, Color color) {
  auto material = std::make_shared<Material>(name, Material::Shader::Lit);
  material->color = color;
  material->smoothness = 0.1f;
  return material;
}

void ShowCityMesh(GameObject& go, std::shared_ptr<Mesh> mesh, const std::string& material) {
  static std::shared_ptr<Material> white = CityMaterial("City", Color::white());
  go.AddComponent<MeshFilter>()->mesh = std::move(mesh);
  auto* renderer = go.AddComponent<MeshRenderer>();
  renderer->setMaterial(material.empty() ? white : CityMaterial(material, Color::white()));
}

void BuildCityTerrain(const CityModel& model) {
  const CityLayout& city = model.layout();
  auto data = std::make_shared<TerrainData>();
  const int n = city.resolution;
  data->SetHeightmapResolution(n);
  data->size = {city.terrainSize, city.heightRange, city.terrainSize};
  const float step = city.terrainSize / static_cast<float>(n - 1);
  std::vector<float> heights(static_cast<size_t>(n) * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float h =
          model.GroundHeight(city.terrainMin.x + x * step, city.terrainMin.y + z * step);
      heights[static_cast<size_t>(z) * n + x] = (h - city.floorY) / city.heightRange;
    }
  data->SetHeights(0, 0, n, heights);

  const int grid = model.gridSize();
  // A layout without layers still paints one, the first (asphalt).
  const int layers = std::max(1, static_cast<int>(city.layerNames.size()));
  std::vector<float> weights(static_cast<size_t>(grid) * grid * layers, 0.0f);
  for (int r = 0; r < grid; ++r)
    for (int c = 0; c < grid; ++c) {
      const int s = std::min(model.SurfaceAt(c, r), layers - 1);
      weights[(static_cast<size_t>(r) * grid + c) * layers + s] = 1;
    }
  if (!data->SetAlphamaps(grid, grid, layers, std::move(weights)))
    Debug::LogError("terrain: the splat map does not match its size; the ground stays unpainted");
  data->layerNames = city.layerNames;

  GameObject* go = GameObject::Create("Terrain");
  go->transform().setPosition({city.terrainMin.x, city.floorY, city.terrainMin.y});
  auto* terrain = go->AddComponent<Terrain>();
  terrain->terrainData = data;
  go->AddComponent<HeightFieldCollider>()->setTerrainData(data);

  // The ground's stand-in, for views that draw no terrains: the height grid
  // coloured by the surface under each vertex (the roads are drawn on top of
  // it by their own meshes), on the 20 m grid the renderer draws the terrain
  // with; the full map would cost a tenth of the scene's loading for a
  // picture nobody sees at that detail.
  const int drawn = std::min(n, kStandInSamples);
  std::vector<float> coarse(static_cast<size_t>(drawn) * drawn);
  for (int z = 0; z < drawn; ++z)
    for (int x = 0; x < drawn; ++x)
      coarse[static_cast<size_t>(z) * drawn + x] =
          data->GetInterpolatedHeight(static_cast<float>(x) / (drawn - 1),
                                      static_cast<float>(z) / (drawn - 1)) /
          city.heightRange;
  auto mesh = Meshes::FromHeights(coarse, drawn, data->size);
  mesh->name = "TerrainMesh";
  mesh->colors.resize(mesh->vertices.size());
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vector3 v = mesh->vertices[i];
    const int c = model.Column(city.terrainMin.x + v.x), r = model.Row(city.terrainMin.y + v.z);
    mesh->colors[i] = SurfaceColor(model.SurfaceAt(c, r));
  }
  mesh->MarkChanged();
  ShowCityMesh(*go, mesh, "");
}

}  // namespace vantrel
