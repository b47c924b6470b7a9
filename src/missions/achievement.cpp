/*
 * Picks the achievement that a balance earns and runs the celebration for it. Show only creates
 * the object; Start then schedules the sound, the bursts and the object's own removal, and each
 * burst goes through Restart. The grant itself is only computed here, so the stored flag has to be
 * set elsewhere.
 */
#include "missions/achievement.h"

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/particles.h"
#include "platform/store/preferences.h"
#include "state/pref_keys.h"

namespace vantrel {

namespace {

constexpr const char* kGarageScene = "Garage";

// When each firework starts again, in seconds after the creation: the three
// in turn, twice.
struct Burst {
  int firework;  // 1..3
  float at;
};
constexpr Burst kBursts[] = {{1, 0.2f}, {2, 0.5f}, {3, 0.8f}, {1, 1.2f}, {2, 1.5f}, {3, 1.8f}};

}  // namespace

// With 4500 coins and only "achiev1" stored, the loop skips 1500, finds 4500 >= 4000 and returns
// 2.
int Achievement::NextToGrant(int coins) {
  for (int i = 0; i < 5; ++i)
    if (PlayerPrefs::GetInt(PrefKeys::Achievement(i + 1), 0) == 0 && coins >= kCoinTotals[i])
      return i + 1;
  return 0;
}

GameObject* Achievement::Show() {
  if (!Resources::HasPrefab(kResource)) return nullptr;
  return Resources::Instantiate(kResource);
}

void Achievement::Start() {
  Invoke(
      "Sound",
      [this] {
        if (auto* sound = GetComponent<AudioSource>()) sound->Play();
      },
      0.0f);
  for (const Burst& burst : kBursts) {
    // The address of the member is captured, so the reference is resolved when the burst fires and
    // Restart skips a firework that is gone by then.
    const Ref<GameObject>* firework =
        burst.firework == 1 ? &Firework1 : (burst.firework == 2 ? &Firework2 : &Firework3);
    Invoke(
        "Firework" + std::to_string(burst.firework), [this, firework] { Restart(*firework); },
        burst.at);
  }
  Object::Destroy(&gameObject(), kLifetime);
}

void Achievement::Restart(const Ref<GameObject>& firework) {
  GameObject* go = firework.get();
  if (!go) return;
  go->SetActive(false);
  go->SetActive(true);
  // An effect that is still burning would only go on: it starts again.
  if (auto* effect = go->GetComponent<ParticleEmitter>()) {
    effect->Clear();
    effect->Emit(burstParticles);
  }
}

void Achievement::RetourBT() { Object::Destroy(&gameObject()); }

void Achievement::GarageBT() {
  if (leavingForGarage) leavingForGarage();
  SceneManager::LoadScene(kGarageScene);
}

}  // namespace vantrel
