// The player's police cars "car/Car1" to "car/Car10": a body on layer 8
// with its collider, the vehicle controller, the game's car components and
// the input driver. The cars differ in the tuning file's variation.
#include <memory>
#include <string>

#include "car/car_info_in_game.h"
#include "car/car_physics.h"
#include "content/car_body.h"
#include "content/content.h"
#include "controls/input_sources.h"
#include "controls/player_move.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/render.h"

namespace vantrel {

namespace {
constexpr int kCarLayer = 8;
constexpr float kBodyFriction = 0.1f;
constexpr float kBodyBounce = 0.25f;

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

// Head and tail lights: lamp faces on the front and the back of the body,
// drawn unlit so that they read as lights in any weather, each with a
// small glow. They carry no collider and take no paint.
void AddLamps(GameObject* car) {
  GameObject* lamps = GameObject::Create("Lamps", &car->transform());
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Lamps";
  struct Lamp {
    const char* name;
    float x, y, z;
    Color face, glow;
    float brightness;
  };
  const Lamp kLamps[] = {
      {"HeadlightL", -0.6f, 0.22f, 2.1f, {1, 0.97f, 0.85f, 1}, {1, 0.95f, 0.8f, 0.45f}, 0.55f},
      {"HeadlightR", 0.6f, 0.22f, 2.1f, {1, 0.97f, 0.85f, 1}, {1, 0.95f, 0.8f, 0.45f}, 0.55f},
      {"TaillightL", -0.62f, 0.26f, -2.1f, {0.9f, 0.05f, 0.05f, 1}, {1, 0.1f, 0.05f, 0.6f}, 0.4f},
      {"TaillightR", 0.62f, 0.26f, -2.1f, {0.9f, 0.05f, 0.05f, 1}, {1, 0.1f, 0.05f, 0.6f}, 0.4f},
  };
  for (const Lamp& l : kLamps) {
    // Standing 1 cm proud of the body so that the faces never flicker.
    const float out = l.z > 0 ? 0.01f : -0.01f;
    Meshes::Append(*mesh, *Meshes::Box({0.36f, 0.13f, 0.02f}, l.face), {l.x, l.y, l.z + out});
    GameObject* glow = GameObject::Create(l.name, &lamps->transform());
    glow->transform().setLocalPosition({l.x, l.y, l.z + 2 * out});
    auto* flare = glow->AddComponent<LensFlare>();
    flare->color = l.glow;
    flare->brightness = l.brightness;
  }
  mesh->RecalculateBounds();
  lamps->AddComponent<MeshFilter>()->mesh = mesh;
  static const std::shared_ptr<Material> lit = [] {
    return std::make_shared<Material>("Lamps", Material::Shader::Unlit);
  }();
  auto* renderer = lamps->AddComponent<MeshRenderer>();
  renderer->setMaterial(lit);
  renderer->castShadows = false;
}

GameObject* MakeCar(int number) {
  GameObject* go = GameObject::Create("Car" + std::to_string(number));
  go->setTag("Player");
  go->setLayer(kCarLayer);
  auto* box = go->AddComponent<BoxCollider>();
  box->setCenter({0, 0.25f, 0});
  box->setSize({1.8f, 0.8f, 4.2f});
  // The body slides along what it meets rather than sticking to it, and a
  // hit at speed bounces it back a little instead of stopping it dead. Its
  // rules win over the other surface's, so every wall and kerb treats the
  // car alike.
  box->setFriction(kBodyFriction);
  box->setFrictionCombine(MaterialCombine::Minimum);
  box->setBounciness(kBodyBounce);
  box->setBounceCombine(MaterialCombine::Maximum);
  auto* body = go->AddComponent<Rigidbody>();
  body->setDrag(0.05f);
  body->setAngularDrag(0.5f);
  // Drawn (and followed by the camera) between physics steps.
  body->setInterpolation(RigidbodyInterpolation::Interpolate);
  auto* controller = go->AddComponent<VehicleController>();
  controller->ApplyCar(number);

  // The body the renderer draws: its paint (the livery, or what the paint
  // shop saved) in material slot 0, the glass and the light bar in slot 1
  // where no painting reaches them.
  const CarBody& shape = GetCarBody(number);
  auto* filter = go->AddComponent<MeshFilter>();
  filter->mesh = shape.mesh;
  auto* renderer = go->AddComponent<MeshRenderer>();
  auto paint = std::make_shared<Material>("Body", Material::Shader::Car);
  paint->mainTexture = shape.paint;
  auto glass = std::make_shared<Material>("Glass", Material::Shader::Car);
  renderer->materials = {paint, glass};
  AddPaintBody(go, shape);
  AddLamps(go);
  // The wheels stand on the world, never on the car's own paint collider.
  controller->wheelLayerMask &= ~(1 << kPaintBodyLayer);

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

// A tire model: the tire about the X axis (the wheel's axle) with its rim,
// whose colour and size tell the models apart.
GameObject* MakeTire(int number) {
  const Color rims[kTireCount] = {{0.75f, 0.76f, 0.80f, 1}, {0.15f, 0.15f, 0.17f, 1},
                                  {0.85f, 0.65f, 0.15f, 1}, {0.80f, 0.15f, 0.15f, 1},
                                  {0.20f, 0.45f, 0.90f, 1}, {0.95f, 0.95f, 0.97f, 1},
                                  {0.25f, 0.70f, 0.35f, 1}, {0.55f, 0.25f, 0.75f, 1}};
  const Color rim = rims[number % kTireCount];
  const float rimRadius = 0.17f + 0.01f * static_cast<float>(number % 4);
  const Quaternion axle = Quaternion::Euler(0, 0, 90);
  GameObject* go = GameObject::Create("Tire" + std::to_string(number));
  go->AddComponent<MeshFilter>()->mesh = Meshes::Merge(
      {
          {Meshes::Cylinder(0.33f, 0.24f, 18, Color(0.06f, 0.06f, 0.07f, 1)),
           Matrix4x4::TRS(Vector3::zero(), axle, Vector3::one())},
          {Meshes::Cylinder(rimRadius, 0.26f, 12, rim),
           Matrix4x4::TRS(Vector3::zero(), axle, Vector3::one())},
          // A spoke across the rim, so that the wheel is seen to turn.
          {Meshes::Box({0.27f, 0.05f, rimRadius * 1.9f},
                       Color(rim.r * 0.6f, rim.g * 0.6f, rim.b * 0.6f, 1)),
           Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3::one())},
      },
      "Tire" + std::to_string(number));
  go->AddComponent<MeshRenderer>();
  return go;
}
}  // namespace

void RegisterCars() {
  for (int n = 1; n <= kCarCount; ++n)
    Resources::RegisterPrefab("car/Car" + std::to_string(n), [n] { return MakeCar(n); });
  for (int n = 0; n < kTireCount; ++n)
    Resources::RegisterPrefab("tire/Tire" + std::to_string(n), [n] { return MakeTire(n); });
}

}  // namespace vantrel
