#include "content/garage_cars.h"

#include <memory>
#include <string>

#include "content/car_body.h"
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
};

// The first car is the player's from the start; the rest grow dearer with
// their bars. Every price is within reach of a few evenings of drifting.
constexpr CarData kCars[kCarCount] = {
    {"Patrol", 0, 40, 45, 55},       {"Interceptor", 3000, 50, 50, 50},
    {"Highway", 6000, 55, 60, 48},   {"Metro", 9000, 58, 55, 62},
    {"Ghost", 12000, 65, 62, 58},    {"Ranger", 16000, 62, 68, 66},
    {"Pursuit", 20000, 72, 72, 64},  {"Sentinel", 25000, 75, 78, 72},
    {"Vanguard", 32000, 84, 82, 78}, {"Apex", 40000, 92, 90, 88},
};

}  // namespace

GameObject* MakeCarModel(int number) {
  if (number < 1 || number > kCarCount) return nullptr;
  const CarData& data = kCars[number - 1];
  const std::string id = "Car" + std::to_string(number);
  GameObject* go = GameObject::Create(id);
  // The same body, layout and livery as the car in the city, so a painting
  // made here lands on the same faces there.
  const CarBody& shape = GetCarBody(number);
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&go->transform(), false);
  body->AddComponent<MeshFilter>()->mesh = shape.mesh;
  auto* renderer = body->AddComponent<MeshRenderer>();
  auto paint = std::make_shared<Material>("Body", Material::Shader::Car);
  paint->mainTexture = shape.paint;
  auto glass = std::make_shared<Material>("Glass", Material::Shader::Car);
  renderer->materials = {paint, glass};
  AddPaintBody(body, shape);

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
