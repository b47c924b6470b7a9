// Prefabs built by code: the shared click sound and the player's cars.
#include <string>

#include "content/content.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace vantrel {

namespace {
// The police cars of the garage, numbered from 1.
constexpr int kCarCount = 10;

GameObject* MakeClickSound() {
  GameObject* go = GameObject::Create("ClicButton");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = Resources::Load<AudioClip>("Sounds/Button");
  return go;
}

// The player's car: for now the body only; driving comes with the physics
// layer.
GameObject* MakeCar(int number) {
  GameObject* go = GameObject::Create("Car" + std::to_string(number));
  go->setTag("Player");
  go->setLayer(8);
  return go;
}
}  // namespace

void RegisterPrefabs() {
  Resources::RegisterPrefab("ClicButton", MakeClickSound);
  for (int n = 1; n <= kCarCount; ++n)
    Resources::RegisterPrefab("car/Car" + std::to_string(n), [n] { return MakeCar(n); });
}

}  // namespace vantrel
