/*
 * Tracks playback by arithmetic on the unscaled clock: a source stores a start time and a start
 * offset, and isPlaying() and time() derive the rest when asked, without any report from a back
 * end. Play, Stop and setTime settle those two fields before they notify the back end. Pause and
 * volume live in one shared state, whichever back end is in use.
 */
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
    // A newly installed back end takes over the pause and volume set before it came.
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
  // NaN would pass through clamp, so it is dropped here; infinities are ignored too, not clamped.
  if (!std::isfinite(volume)) return;
  State().volume = std::clamp(volume, 0.0f, 1.0f);
  Audio::backend().SetVolume(State().volume);
}

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  // A restart begins at the top; only a stopped source keeps a position
  // that setTime gave it.
  if (startedAt_ >= 0) startOffset_ = 0;
  startedAt_ = Time::unscaledTimeAsDouble();
  Audio::backend().Started(*this, *clip, false);
}

void AudioSource::Stop() {
  // The next Play starts from the top unless setTime says otherwise.
  startOffset_ = 0;
  // A sound that ran out by itself still has its start time, so its stop is reported; a source
  // already stopped is not reported again.
  if (startedAt_ < 0) return;
  startedAt_ = -1;
  Audio::backend().Stopped(*this);
}

float AudioSource::ClampedTime(float seconds) const {
  if (!std::isfinite(seconds) || seconds < 0) return 0;
  // In a 4 s loop, 10 s becomes 2 s.
  if (clip && loop && clip->length > 0) return std::fmod(seconds, clip->length);
  return seconds;
}

void AudioSource::setTime(float seconds) {
  const float at = ClampedTime(seconds);
  if (!isPlaying()) {
    // A finished, non-looping sound counts as stopped: the position is
    // where its next Play begins.
    startedAt_ = -1;
    startOffset_ = at;
    return;
  }
  startOffset_ = at;
  startedAt_ = Time::unscaledTimeAsDouble();
  Audio::backend().Seeked(*this, at);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  (void)volumeScale;
  // A one-shot leaves startedAt_ alone, so isPlaying() and time() do not see it.
  if (oneShot) Audio::backend().Started(*this, *oneShot, true);
}

bool AudioSource::isPlaying() const {
  if (startedAt_ < 0 || !clip) return false;
  if (loop) return true;
  // The floor lets a sound at pitch 0 end: a 1 s clip counts as playing for about 100 s.
  const double pitchFactor = std::max(0.01f, std::fabs(pitch));
  return startOffset_ + (Time::unscaledTimeAsDouble() - startedAt_) * pitchFactor < clip->length;
}

float AudioSource::time() const {
  if (startedAt_ < 0) return static_cast<float>(startOffset_);
  if (!isPlaying()) return 0;
  const double elapsed =
      startOffset_ + (Time::unscaledTimeAsDouble() - startedAt_) * std::fabs(pitch);
  if (!loop || clip->length <= 0) return static_cast<float>(elapsed);
  return static_cast<float>(std::fmod(elapsed, static_cast<double>(clip->length)));
}

void AudioSource::OnDisable() { Stop(); }
// Needed beside OnDisable: Awake can start a sound on a component that was never enabled, which
// gets no OnDisable.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace vantrel
