// Audio: sources attached to objects, a global listener with pause and
// volume, and a back end that plays them. The null back end of headless
// runs plays nothing and records which sounds started (`get sounds`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace vantrel {

// A named sound. The desktop back end generates the samples from the name.
struct AudioClip {
  std::string name;
  float length = 1.0f;  // seconds
};

class AudioSource;

// Threading: main thread only; a back end may mix on its own thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Started(const AudioSource& source, const AudioClip& clip, bool oneShot) = 0;
  virtual void Stopped(const AudioSource& source) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetVolume(float volume) = 0;
  // Pitch and volume changes of a playing source.
  virtual void Changed(const AudioSource& /*source*/) {}
};

class NullAudioBackend final : public AudioBackend {
 public:
  void Started(const AudioSource&, const AudioClip& clip, bool) override {
    started_.push_back(clip.name);
  }
  void Stopped(const AudioSource&) override {}
  void SetPaused(bool) override {}
  void SetVolume(float) override {}
  std::vector<std::string> TakeStarted() {
    std::vector<std::string> out;
    out.swap(started_);
    return out;
  }

 private:
  std::vector<std::string> started_;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  // Distance fading for a back end that places sounds: full volume within
  // minDistance, then falling linearly when linearRolloff is set.
  float minDistance = 1.0f;
  bool linearRolloff = false;

  void Play();
  void Stop();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  float time() const;  // seconds into the clip

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  double startedAt_ = -1;  // unscaled time of Play, -1 when stopped
};

// The global listener: pause silences every source, volume scales them.
class AudioListener {
 public:
  static bool pause();
  static void setPause(bool paused);
  static float volume();
  static void setVolume(float volume);
};

// The back end in use; the null one unless a front end installs another.
class Audio {
 public:
  static AudioBackend& backend();
  static void UseBackend(AudioBackend* backend);  // not owned; nullptr = null back end
  // The null back end's record of started sounds, emptied by the call.
  static std::vector<std::string> TakeStartedSounds();
  static void Reset();  // listener state and the null back end's record
};

}  // namespace vantrel
