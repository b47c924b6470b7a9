#include "content/garage_cars.h"

#include <memory>
#include <string>

#include "content/content.h"
#include "garage/car_info.h"
#include "platform/core/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace vantrel {

namespace {

struct CarData {
  const char* name;
  int price;
  float acc, speed, hand;
  Color body;
  Color trim;
};

// The first car is the player's from the start; the rest grow dearer with
// their bars. Every price is within reach of a few evenings of drifting.
constexpr CarData kCars[kCarCount] = {
    {"Patrol", 0, 40, 45, 55, {0.08f, 0.09f, 0.12f, 1}, {0.92f, 0.92f, 0.94f, 1}},
    {"Interceptor", 3000, 50, 50, 50, {0.10f, 0.18f, 0.50f, 1}, {0.92f, 0.92f, 0.94f, 1}},
    {"Highway", 6000, 55, 60, 48, {0.92f, 0.92f, 0.94f, 1}, {0.10f, 0.25f, 0.65f, 1}},
    {"Metro", 9000, 58, 55, 62, {0.95f, 0.80f, 0.10f, 1}, {0.10f, 0.25f, 0.65f, 1}},
    {"Ghost", 12000, 65, 62, 58, {0.60f, 0.62f, 0.66f, 1}, {0.08f, 0.09f, 0.12f, 1}},
    {"Ranger", 16000, 62, 68, 66, {0.05f, 0.35f, 0.20f, 1}, {0.92f, 0.92f, 0.94f, 1}},
    {"Pursuit", 20000, 72, 72, 64, {0.70f, 0.08f, 0.08f, 1}, {0.08f, 0.09f, 0.12f, 1}},
    {"Sentinel", 25000, 75, 78, 72, {0.92f, 0.92f, 0.94f, 1}, {0.08f, 0.45f, 0.25f, 1}},
    {"Vanguard", 32000, 84, 82, 78, {0.15f, 0.15f, 0.18f, 1}, {0.95f, 0.55f, 0.10f, 1}},
    {"Apex", 40000, 92, 90, 88, {0.20f, 0.05f, 0.35f, 1}, {0.92f, 0.92f, 0.94f, 1}},
};

std::shared_ptr<Mesh> BodyMesh(const CarData& car, const std::string& name) {
  const Color glass{0.12f, 0.16f, 0.22f, 1};
  auto part = [](Vector3 size, Color color, Vector3 at) {
    return std::make_pair(Meshes::Box(size, color),
                          Matrix4x4::TRS(at, Quaternion::identity(), Vector3::one()));
  };
  return Meshes::Merge(
      {
          part({1.64f, 0.55f, 4.2f}, car.body, {0, 0.45f, 0}),
          part({1.66f, 0.3f, 1.9f}, car.trim, {0, 0.5f, -0.1f}),
          part({1.5f, 0.42f, 2.0f}, glass, {0, 0.93f, -0.25f}),
          part({1.42f, 0.06f, 1.8f}, car.trim, {0, 1.17f, -0.25f}),
          part({0.5f, 0.12f, 0.25f}, {0.9f, 0.1f, 0.1f, 1}, {-0.27f, 1.26f, -0.1f}),
          part({0.5f, 0.12f, 0.25f}, {0.1f, 0.3f, 1.0f, 1}, {0.27f, 1.26f, -0.1f}),
      },
      name);
}

}  // namespace

GameObject* MakeCarModel(int number) {
  if (number < 1 || number > kCarCount) return nullptr;
  const CarData& data = kCars[number - 1];
  const std::string id = "Car" + std::to_string(number);
  GameObject* go = GameObject::Create(id);
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&go->transform(), false);
  body->AddComponent<MeshFilter>()->mesh = BodyMesh(data, id);
  auto* renderer = body->AddComponent<MeshRenderer>();
  auto paint = std::make_shared<Material>();
  paint->name = "Body";
  paint->shader = Material::Shader::Car;
  renderer->materials = {paint};

  auto* info = go->AddComponent<CarInfo>();
  info->ID = id;
  info->Name = data.name;
  info->Acc100 = data.acc;
  info->Speed100 = data.speed;
  info->Hand100 = data.hand;
  info->MainTexture = std::make_shared<Material>(*paint);
  info->BodyRenderer = renderer;
  info->matIndex = 0;
  info->canColor = true;
  info->Price = data.price;
  // Front left, front right, rear left, rear right.
  const Vector3 mounts[4] = {
      {-0.82f, 0.33f, 1.35f}, {0.82f, 0.33f, 1.35f}, {-0.82f, 0.33f, -1.3f}, {0.82f, 0.33f, -1.3f}};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    GameObject* wheel = GameObject::Create(names[i]);
    wheel->transform().SetParent(&go->transform(), false);
    wheel->transform().setLocalPosition(mounts[i]);
    info->wheels[i] = &wheel->transform();
    if (GameObject* tire = Resources::Instantiate("tire/Tire0")) {
      tire->transform().SetParent(&wheel->transform(), false);
      tire->transform().setLocalPosition(Vector3::zero());
      if (mounts[i].x > 0) tire->transform().setLocalScale({-1, 1, 1});
    }
  }
  return go;
}

}  // namespace vantrel
