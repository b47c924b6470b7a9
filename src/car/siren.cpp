/*
 * Sets the source's volume at the start, then on each Play draws one clip and starts it.
 */
#include "car/siren.h"

#include "platform/audio/audio.h"
#include "platform/core/random.h"

namespace vantrel {

void Siren::Start() {
  if (AudioSource* source = GetComponent<AudioSource>()) {
    source->volume = kVolume;
    // Not placed in the world: no fading with distance.
    source->linearRolloff = false;
  }
}

void Siren::Play() {
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) return;
  std::vector<std::shared_ptr<AudioClip>> clips;
  // Empty slots are dropped before the draw, so with three slots and one of them null the choice
  // is between the two real clips.
  for (const auto& clip : a)
    if (clip) clips.push_back(clip);
  if (clips.empty()) return;
  source->clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  source->Play();
}

void Siren::Stop() {
  if (AudioSource* source = GetComponent<AudioSource>()) source->Stop();
}

}  // namespace vantrel
