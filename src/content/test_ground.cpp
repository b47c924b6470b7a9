#include "content/test_ground.h"

#include <memory>
#include <vector>

#include "content/world_limit.h"
#include "frontend/game_scene.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/render.h"
#include "state/config.h"
#include "state/vehicle_rules.h"

namespace vantrel {

namespace {
// Sets the waiting step once the scene has started, as placing the car
// does; later the mission manager takes this over.
class FreeRideStart : public Component {
 public:
  void Start() override {
    Config::Step = Config::stepInGameButNotReady;
    Config::MissionStep = Config::mstepNone;
  }
};

GameObject* Block(const std::string& name, const std::string& tag, Vector3 position, Vector3 size,
                  Color color, bool kinematicBody) {
  GameObject* go = GameObject::Create(name);
  go->setTag(tag);
  go->transform().setPosition(position);
  go->AddComponent<BoxCollider>()->setSize(size);
  go->AddComponent<MeshFilter>()->mesh = Meshes::Box(size, color);
  go->AddComponent<MeshRenderer>();
  if (kinematicBody) {
    auto* body = go->AddComponent<Rigidbody>();
    body->setMass(800);
    body->setIsKinematic(true);
  }
  return go;
}
}  // namespace

void BuildFlatGround(Vector3 centre, float size) {
  GameObject* go = GameObject::Create("Ground");
  go->setLayer(0);
  go->transform().setPosition(centre);
  // Two triangles: rays against one huge box come back off its surface.
  const float h = size / 2;
  auto collision = std::make_shared<Mesh>();
  collision->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
  collision->triangles = {0, 1, 2, 0, 2, 3};
  collision->RecalculateBounds();
  go->AddComponent<MeshCollider>()->setSharedMesh(collision);
  go->AddComponent<MeshFilter>()->mesh =
      Meshes::Plane(size, size, 8, Color(0.25f, 0.25f, 0.27f, 1));
  go->AddComponent<MeshRenderer>();
}

// A flat terrain of asphalt with a patch of grass beside the start, so that
// the tires meet both frictions.
void BuildTestTerrain() {
  constexpr float kSize = 600;
  constexpr int kCells = 60;  // 10 m splat cells
  auto data = std::make_shared<TerrainData>();
  data->size = {kSize, 10, kSize};
  data->SetHeightmapResolution(61);
  std::vector<float> weights(kCells * kCells * 2);
  for (int row = 0; row < kCells; ++row)
    for (int col = 0; col < kCells; ++col) {
      // Grass over x 40..100 and z 0..60 of the world (the terrain starts at -300).
      const float x = col * 10.0f - kSize / 2, z = row * 10.0f - kSize / 2;
      const bool grass = x >= 40 && x < 100 && z >= 0 && z < 60;
      weights[(row * kCells + col) * 2 + (grass ? 1 : 0)] = 1;
    }
  if (!data->SetAlphamaps(kCells, kCells, 2, std::move(weights)))
    Debug::LogError("terrain: the splat map does not match its size; the ground stays unpainted");
  data->layerNames = {"Asphalt", "Grass"};
  GameObject* go = GameObject::Create("Terrain");
  go->transform().setPosition({-kSize / 2, 0, -kSize / 2});
  go->AddComponent<Terrain>()->terrainData = data;
  go->AddComponent<HeightFieldCollider>();
}

void BuildTestGround() {
  // The driving screen first, so that the car takes its drift scorer and
  // the hold buttons drive it.
  GameObject::Create("GameScene")->AddComponent<GameScene>();
  BuildTestTerrain();
  Block("Wall", "Untagged", {0, 1, 120}, {40, 2, 1}, Color(0.6f, 0.55f, 0.5f, 1), false);
  Block("TrafficCar1", "TrafficCar", {-30, 0.8f, 60}, {1.8f, 1.4f, 4.2f},
        Color(0.8f, 0.7f, 0.1f, 1), true);
  Block("TrafficCar2", "TrafficCar", {30, 0.8f, 80}, {1.8f, 1.4f, 4.2f}, Color(0.1f, 0.6f, 0.2f, 1),
        true);
  Block("Prop1", "RigidKine", {-10, 1.5f, 40}, {1, 1, 1}, Color(0.7f, 0.3f, 0.1f, 1), true);
  Block("Prop2", "RigidKine", {10, 1.5f, 40}, {1, 1, 1}, Color(0.7f, 0.3f, 0.1f, 1), true);
  Block("Cone", "DriftOK", {25, 0.4f, 30}, {0.5f, 0.8f, 0.5f}, Color(1, 0.4f, 0, 1), false);
  // The drift handling, chosen before the car's controller is made.
  Config::MODE_DRIFT = true;
  VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
  if (GameObject* car = Resources::Instantiate("car/Car1", {0, 0.8f, 0}, Quaternion::identity()))
    car->setName("Player");
  // The ground ends at 300 m: the push-back turns the car before the edge.
  BuildWorldLimit(260, 360, -50, 100, kWorldPushForce);
  AddFreeRideStart();
}

void AddFreeRideStart() { GameObject::Create("FreeRideStart")->AddComponent<FreeRideStart>(); }

}  // namespace vantrel
