// The desktop sound: an AudioBackend on SDL2_mixer. Every clip is
// synthesised from its name (desktop/sound_synth.h), the known ones when the
// device opens and any other on first use. Each playing sound is a mixer
// channel whose samples come from a channel effect that resamples the clip,
// so that a source's pitch (the engine loop follows the car's speed) and
// volume can change while it plays. The listener's pause pauses every
// channel; its volume scales them all.
//
// Threading: the game calls from the main thread; the mixer's thread reads
// each voice's rate and gain through atomics and owns its play position.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;

namespace vantrel {

class Engine;

class MixerAudioBackend final : public AudioBackend {
 public:
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  // Opens the default audio device; false, with `error` set, when there is
  // none (the game then runs silent on the null back end).
  [[nodiscard]] bool Open(std::string& error);
  bool isOpen() const { return open_; }

  void Started(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
  void Stopped(const AudioSource& source) override;
  void SetPaused(bool paused) override;
  void SetVolume(float volume) override;
  void Changed(const AudioSource& source) override;
  void Seeked(const AudioSource& source, float seconds) override;

  // Once per frame: follows the pitch, volume and mute of the live sources
  // that are playing and frees the channels of finished sounds.
  void Sync(Engine& engine);

  int playingCount() const;

  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    double position = 0;  // mixer thread only
    std::atomic<float> rate{1};
    std::atomic<float> gain{1};
    std::atomic<bool> finished{false};
    bool loop = false;
    const std::atomic<float>* master = nullptr;
  };

 private:
  std::shared_ptr<const std::vector<float>> SamplesFor(const AudioClip& clip);
  int Play(const AudioClip& clip, float volume, float pitch, bool loop, float startSeconds);
  // The sample index `seconds` into a clip of `samples` (wrapped for a
  // loop, at the end for another clip past it).
  static double SamplePosition(const Voice& voice, float seconds);
  void Halt(int channel);

  bool open_ = false;
  int deviceRate_ = 44100;
  std::atomic<float> master_{1};
  Mix_Chunk* silence_ = nullptr;
  std::vector<uint8_t> silenceData_;
  std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
  std::map<int, std::unique_ptr<Voice>> voices_;  // by channel
  std::map<const AudioSource*, int> mainVoices_;  // a source's Play, by channel
};

}  // namespace vantrel
