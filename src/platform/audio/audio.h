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
  // A playing source was moved to `seconds` into its clip. A sound that
  // starts reads its position from the source's startTime() in Started.
  virtual void Seeked(const AudioSource& /*source*/, float /*seconds*/) {}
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
  // Seconds into the clip: where a playing source is, else where the next
  // Play starts (0 unless setTime moved it).
  float time() const;
  // Moves the play position, as a music that resumes where it was left
  // needs: a playing source jumps there, a stopped one starts there on its
  // next Play (once; a Play after that starts at 0 again). A looping clip
  // wraps the position, a time past the end of another clip leaves it
  // finished, and a negative or non-finite one counts as 0.
  void setTime(float seconds);
  // Where the current (or next) play began in the clip: what a back end
  // starts the sound at. Unlike time(), it is kept for a sound that starts
  // past its end, so that the back end plays nothing of it.
  float startTime() const { return static_cast<float>(startOffset_); }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The clip position at startedAt_; for a stopped source, where the next
  // Play starts.
  float ClampedTime(float seconds) const;
  double startedAt_ = -1;  // unscaled time of Play, -1 when stopped
  double startOffset_ = 0;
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
