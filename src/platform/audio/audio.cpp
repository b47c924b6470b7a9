#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace vantrel {

namespace {
struct AudioState {
  NullAudioBackend nullBackend;
  AudioBackend* backend = nullptr;
  bool paused = false;
  float volume = 1.0f;
};
AudioState& State() {
  static AudioState state;
  return state;
}
}  // namespace

AudioBackend& Audio::backend() {
  AudioState& s = State();
  return s.backend ? *s.backend : s.nullBackend;
}

void Audio::UseBackend(AudioBackend* backend) {
  State().backend = backend;
  if (backend) {
    backend->SetPaused(State().paused);
    backend->SetVolume(State().volume);
  }
}

std::vector<std::string> Audio::TakeStartedSounds() {
  // A desktop back end may record too; the harness only reads the null one.
  return State().nullBackend.TakeStarted();
}

void Audio::Reset() {
  State().paused = false;
  State().volume = 1.0f;
  State().nullBackend.TakeStarted();
}

bool AudioListener::pause() { return State().paused; }
void AudioListener::setPause(bool paused) {
  State().paused = paused;
  Audio::backend().SetPaused(paused);
}
float AudioListener::volume() { return State().volume; }
void AudioListener::setVolume(float volume) {
  if (!std::isfinite(volume)) return;
  State().volume = std::clamp(volume, 0.0f, 1.0f);
  Audio::backend().SetVolume(State().volume);
}

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  startedAt_ = Time::unscaledTimeAsDouble();
  Audio::backend().Started(*this, *clip, false);
}

void AudioSource::Stop() {
  if (startedAt_ < 0) return;
  startedAt_ = -1;
  Audio::backend().Stopped(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  (void)volumeScale;
  if (oneShot) Audio::backend().Started(*this, *oneShot, true);
}

bool AudioSource::isPlaying() const {
  if (startedAt_ < 0 || !clip) return false;
  if (loop) return true;
  const double pitchFactor = std::max(0.01f, std::fabs(pitch));
  return (Time::unscaledTimeAsDouble() - startedAt_) * pitchFactor < clip->length;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  const double elapsed = (Time::unscaledTimeAsDouble() - startedAt_) * std::fabs(pitch);
  return static_cast<float>(loop ? std::fmod(elapsed, static_cast<double>(clip->length)) : elapsed);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace vantrel
