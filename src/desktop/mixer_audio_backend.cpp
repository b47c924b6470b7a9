/*
 * Plays synthesised clips by looping a silent chunk on each channel while a channel effect
 * overwrites the silence with resampled clip samples. Started leads to Play, which creates a
 * voice; the mixer's thread then advances it while Changed, Seeked and SetVolume steer it from the
 * game's side. Since the silence loops for ever, a channel does not end by itself: the effect
 * raises the voice's finished flag, and Sync halts the channel. The effect holds a raw pointer to
 * its voice, so a channel must be halted before its voice is freed.
 */
#include "desktop/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "desktop/sound_synth.h"
#include "platform/core/engine.h"

namespace vantrel {

namespace {
constexpr int kClipRate = 22050;
constexpr int kChannels = 32;

// Every sound the game names, made when the device opens.
const std::pair<const char*, float> kKnownSounds[] = {
    {"Sounds/Button", 0.15f}, {"Sounds/Win", 2.0f},        {"Sounds/Lost", 2.0f},
    {"Sounds/Coin", 0.3f},    {"Sounds/Multiplier", 0.4f}, {"Sounds/Engine", 1.0f},
    {"Sounds/Skid", 1.0f},    {"Sounds/Siren", 2.0f},      {"Sounds/Water", 1.5f},
    {"Sounds/Music", 30.0f},  {"Sounds/DriftEnd", 0.6f},   {"Sounds/Crash", 0.8f},
};

// The channel effect: replaces the silent chunk's samples with the voice's
// clip, resampled at its rate, in signed 16-bit stereo.
void VoiceEffect(int, void* stream, int length, void* data) {
  auto* voice = static_cast<MixerAudioBackend::Voice*>(data);
  auto* out = static_cast<int16_t*>(stream);
  // The length is in bytes, and a frame is two 16-bit samples: 4096 bytes are 1024 frames.
  const int frames = length / 4;
  const std::vector<float>& s = *voice->samples;
  // The floor keeps the position moving even at pitch 0, so a sound that does not loop still
  // reaches its end and frees its channel.
  const double rate = std::max(0.01f, voice->rate.load(std::memory_order_relaxed));
  const float gain = voice->gain.load(std::memory_order_relaxed) *
                     (voice->master ? voice->master->load(std::memory_order_relaxed) : 1.0f);
  const double size = static_cast<double>(s.size());
  bool finished = voice->finished.load(std::memory_order_relaxed);
  for (int i = 0; i < frames; ++i) {
    float v = 0;
    if (!finished && !s.empty()) {
      const size_t a = static_cast<size_t>(voice->position);
      // Interpolates between neighbours: position 10.25 mixes 0.75 of sample 10 with 0.25 of
      // sample 11. After the last sample a loop blends into sample 0, and other clips repeat the
      // last one.
      const size_t b = a + 1 < s.size() ? a + 1 : (voice->loop ? 0 : a);
      const float t = static_cast<float>(voice->position - static_cast<double>(a));
      v = (s[a] * (1 - t) + s[b] * t) * gain;
      voice->position += rate;
      if (voice->position >= size) {
        if (voice->loop) {
          // Keeps the overshoot, so 100.3 in a clip of 100 samples continues at 0.3 and the loop's
          // length does not drift.
          voice->position = std::fmod(voice->position, size);
        } else {
          finished = true;
        }
      }
    }
    // Clamped first, because a value outside the 16-bit range would not survive the cast.
    const int16_t sample = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    out[i * 2] = sample;
    out[i * 2 + 1] = sample;
  }
  // Relaxed order is enough: Sync reads just the flag, and Mix_HaltChannel does the synchronising
  // before the voice is freed.
  if (finished) voice->finished.store(true, std::memory_order_relaxed);
}
}  // namespace

MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() {
  if (!open_) return;
  // Halting drops the effects that point into voices_, so it comes before the voices and the chunk
  // are freed.
  Mix_HaltChannel(-1);
  voices_.clear();
  Mix_FreeChunk(silence_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each failure undoes the steps before it and leaves open_ false, so the destructor has nothing to
// close.
bool MixerAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device may settle on other values than requested. The effect writes only 16-bit stereo, so
  // another format is refused, while another frequency is absorbed by the rate computed in Play.
  int frequency = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&frequency, &format, &channels);
  if (format != AUDIO_S16SYS || channels != 2) {
    error = "the audio device does not take 16-bit stereo";
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceRate_ = frequency;
  Mix_AllocateChannels(kChannels);
  // A quarter second of silence that each voice loops; the effect writes
  // the real samples over it.
  silenceData_.assign(static_cast<size_t>(deviceRate_ / 4) * 4, 0);
  silence_ = Mix_QuickLoad_RAW(silenceData_.data(), static_cast<Uint32>(silenceData_.size()));
  for (const auto& [name, seconds] : kKnownSounds) SamplesFor(AudioClip{name, seconds});
  open_ = true;
  return true;
}

std::shared_ptr<const std::vector<float>> MixerAudioBackend::SamplesFor(const AudioClip& clip) {
  // The name alone is the key, so the length given at the first request decides the samples for
  // later ones.
  auto it = clips_.find(clip.name);
  if (it != clips_.end()) return it->second;
  auto samples = std::make_shared<const std::vector<float>>(
      SynthesizeSound(clip.name, clip.length, kClipRate));
  clips_[clip.name] = samples;
  return samples;
}

double MixerAudioBackend::SamplePosition(const Voice& voice, float seconds) {
  const double size = voice.samples ? static_cast<double>(voice.samples->size()) : 0;
  // Written as a negated comparison so that NaN, like zero and negative times, gives the start.
  if (size <= 0 || !(seconds > 0)) return 0;
  const double at = static_cast<double>(seconds) * kClipRate;
  // In a clip of 22050 samples, 1.5 seconds is index 33075: a loop wraps it to 11025, and any
  // other clip stops at 22050, which callers take as finished.
  if (voice.loop) return std::fmod(at, size);
  return std::min(at, size);
}

int MixerAudioBackend::Play(const AudioClip& clip, float volume, float pitch, bool loop,
                            float startSeconds) {
  if (!open_) return -1;
  const int channel = Mix_PlayChannel(-1, silence_, -1);
  if (channel < 0) return -1;  // every channel busy: the sound is dropped
  auto voice = std::make_unique<Voice>();
  voice->samples = SamplesFor(clip);
  voice->loop = loop;
  // Clip samples per output frame: at pitch 1 on a 44100 Hz device, 22050 / 44100 = 0.5. A
  // negative pitch plays forwards at the same speed.
  voice->rate = std::fabs(pitch) * kClipRate / static_cast<float>(deviceRate_);
  voice->gain = std::clamp(volume, 0.0f, 1.0f);
  voice->master = &master_;
  // The mixer reads the voice only once its effect is registered.
  voice->position = SamplePosition(*voice, startSeconds);
  if (voice->position >= static_cast<double>(voice->samples->size())) voice->finished = true;
  // The raw pointer stays valid after the move below, which transfers ownership but not the voice
  // itself.
  Mix_RegisterEffect(channel, VoiceEffect, nullptr, voice.get());
  voices_[channel] = std::move(voice);
  return channel;
}

void MixerAudioBackend::Halt(int channel) {
  Mix_HaltChannel(channel);  // waits for the mixer; the effect is gone after
  voices_.erase(channel);
  // Removes the source's link as well; otherwise Changed or Seeked would look up a voice that no
  // longer exists.
  for (auto it = mainVoices_.begin(); it != mainVoices_.end();)
    it = it->second == channel ? mainVoices_.erase(it) : std::next(it);
}

void MixerAudioBackend::Started(const AudioSource& source, const AudioClip& clip, bool oneShot) {
  if (!open_) return;
  const float volume = source.mute ? 0.0f : source.volume;
  if (oneShot) {
    // One-shots are not entered in mainVoices_, so they overlap freely and later changes or stops
    // of the source do not reach them.
    Play(clip, volume, source.pitch, false, 0);
    return;
  }
  Stopped(source);
  const int channel = Play(clip, volume, source.pitch, source.loop, source.startTime());
  if (channel >= 0) mainVoices_[&source] = channel;
}

void MixerAudioBackend::Stopped(const AudioSource& source) {
  auto it = mainVoices_.find(&source);
  // The channel is passed by value, so Halt can erase the very entry it was read from.
  if (it != mainVoices_.end()) Halt(it->second);
}

void MixerAudioBackend::SetPaused(bool paused) {
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void MixerAudioBackend::SetVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void MixerAudioBackend::Changed(const AudioSource& source) {
  auto it = mainVoices_.find(&source);
  if (it == mainVoices_.end()) return;
  Voice& v = *voices_[it->second];
  v.rate = std::fabs(source.pitch) * kClipRate / static_cast<float>(deviceRate_);
  v.gain = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
}

void MixerAudioBackend::Seeked(const AudioSource& source, float seconds) {
  auto it = mainVoices_.find(&source);
  if (it == mainVoices_.end()) return;
  Voice& v = *voices_[it->second];
  // The position belongs to the mixer's thread; it is moved only while the
  // device is locked.
  SDL_LockAudio();
  v.position = SamplePosition(v, seconds);
  // Seeking a clip that does not loop to its end or beyond finishes it, and the next Sync frees
  // the channel.
  if (v.position >= static_cast<double>(v.samples->size())) v.finished = true;
  SDL_UnlockAudio();
}

void MixerAudioBackend::Sync(Engine& engine) {
  if (!open_) return;
  // Only sources the engine still lists are read, so a voice never looks at
  // a source that is gone.
  if (!mainVoices_.empty() && Engine::current() == &engine)
    for (AudioSource* source : FindObjectsOfType<AudioSource>(true)) Changed(*source);
  // Channels are collected first because Halt erases from voices_, which would invalidate the
  // iteration.
  std::vector<int> finished;
  for (const auto& [channel, voice] : voices_)
    if (voice->finished.load(std::memory_order_relaxed)) finished.push_back(channel);
  for (int channel : finished) Halt(channel);
}

// Counts one-shots and paused voices too, and finished ones until the next Sync.
int MixerAudioBackend::playingCount() const { return static_cast<int>(voices_.size()); }

}  // namespace vantrel
