// Prefabs built by code: the shared click sound, the player's cars and the
// suspect's car.
#include <string>

#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"

namespace vantrel {

namespace {

GameObject* MakeClickSound() {
  GameObject* go = GameObject::Create("ClicButton");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = Resources::Load<AudioClip>("Sounds/Button");
  return go;
}

}  // namespace

void RegisterPrefabs() {
  Resources::RegisterPrefab("ClicButton", MakeClickSound);
  RegisterCars();
  RegisterSuspectCar();
}

}  // namespace vantrel
