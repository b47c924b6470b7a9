// The player's police cars "car/Car1" to "car/Car10": a body on layer 8
// with its collider, the vehicle controller, the game's car components and
// the input driver. The cars differ in the tuning file's variation.
#include <memory>
#include <string>

#include "car/car_info_in_game.h"
#include "car/car_physics.h"
#include "content/content.h"
#include "controls/input_sources.h"
#include "controls/player_move.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/vehicle_controller.h"

namespace vantrel {

namespace {
constexpr int kCarLayer = 8;

// A small collider of the car that the water volumes react to by its tag:
// the roof one fails the run when it goes under, the wheel ones make spray.
// They sit within the body's outline (the roof one as its light bar), so
// they change nothing of how the car touches the world.
void AddWaterSensor(GameObject* car, const char* tag, Vector3 position) {
  GameObject* sensor = GameObject::Create(tag);
  sensor->transform().SetParent(&car->transform(), false);
  sensor->transform().setLocalPosition(position);
  sensor->setTag(tag);
  sensor->setLayer(kCarLayer);
  auto* box = sensor->AddComponent<BoxCollider>();
  box->setSize({0.3f, 0.2f, 0.3f});
}

GameObject* MakeCar(int number) {
  GameObject* go = GameObject::Create("Car" + std::to_string(number));
  go->setTag("Player");
  go->setLayer(kCarLayer);
  auto* box = go->AddComponent<BoxCollider>();
  box->setCenter({0, 0.25f, 0});
  box->setSize({1.8f, 0.8f, 4.2f});
  auto* body = go->AddComponent<Rigidbody>();
  body->setDrag(0.05f);
  body->setAngularDrag(0.5f);
  auto* controller = go->AddComponent<VehicleController>();
  controller->ApplyCar(number);

  // The body the renderer draws, with its paint in material slot 0.
  auto* filter = go->AddComponent<MeshFilter>();
  filter->mesh = Meshes::Box({1.8f, 0.8f, 4.2f}, Color(0.1f, 0.15f, 0.45f, 1));
  auto* renderer = go->AddComponent<MeshRenderer>();
  auto paint = std::make_shared<Material>();
  paint->name = "Body";
  paint->shader = Material::Shader::Car;
  renderer->materials = {paint};

  auto* info = go->AddComponent<CarInfoInGame>();
  info->ID = "Car" + std::to_string(number);
  info->BodyRenderer = renderer;
  info->matIndex = 0;
  go->AddComponent<AudioSource>()->clip = Resources::Load<AudioClip>("Sounds/Crash");
  go->AddComponent<CarPhysics>();
  go->AddComponent<PlayerMove>();
  go->AddComponent<GyroManage>();
  go->AddComponent<InputGyro>();
  go->AddComponent<DrivingInput>();
  go->AddComponent<MyPlayerManager>();
  AddWaterSensor(go, "TopWater", {0, 0.75f, 0});
  AddWaterSensor(go, "SlipWaterL", {-0.75f, -0.05f, 0});
  AddWaterSensor(go, "SlipWaterR", {0.75f, -0.05f, 0});
  return go;
}
}  // namespace

void RegisterCars() {
  for (int n = 1; n <= kCarCount; ++n)
    Resources::RegisterPrefab("car/Car" + std::to_string(n), [n] { return MakeCar(n); });
}

}  // namespace vantrel
