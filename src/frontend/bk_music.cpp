/*
 * Plays one-off sounds and looping music at volumes read from the preferences. A sound takes its
 * volume once, when it starts, while a change of the music volume is stored and pushed to the
 * existing music sources.
 */
#include "frontend/bk_music.h"

#include "platform/core/resources.h"
#include "platform/store/preferences.h"
#include "state/pref_keys.h"

namespace vantrel {

float BKMusic::SoundVolume() { return PlayerPrefs::GetFloat(PrefKeys::kGameSoundValue, 1.0f); }

float BKMusic::MusicVolume() { return PlayerPrefs::GetFloat(PrefKeys::kGameMusicValue, 1.0f); }

void BKMusic::PlaySound(const std::string& name) {
  auto clip = Resources::Load<AudioClip>(name);
  if (!clip) return;
  GameObject* go = GameObject::Create("Sound " + name);
  if (!go) return;
  auto* source = go->AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = SoundVolume();
  source->Play();
  Object::Destroy(go, 1.0f);
}

void BKMusic::SetMusicVolume(float volume) {
  PlayerPrefs::SetFloat(PrefKeys::kGameMusicValue, volume);
  PlayerPrefs::Save();
  // Inactive music objects are included; one whose Awake has not run has no source yet and reads
  // the stored volume when it does.
  for (BKMusic* music : FindObjectsOfType<BKMusic>(true))
    if (AudioSource* source = music->music_.get()) source->volume = volume;
}

void BKMusic::Awake() {
  auto* source = gameObject().AddComponent<AudioSource>();
  source->clip = Resources::Load<AudioClip>("Sounds/Music");
  source->loop = true;
  source->volume = MusicVolume();
  music_ = source;
  source->Play();
}

}  // namespace vantrel
