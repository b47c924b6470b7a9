// The front end's sound: button clicks as throw-away sources at the sound
// volume, and the background music at the music volume (both float
// preferences, 1 by default).
#pragma once

#include <string>

#include "platform/audio/audio.h"

namespace vantrel {

class BKMusic : public Component {
 public:
  // Plays a named sound on a throw-away source that goes after 1 s.
  static void PlaySound(const std::string& name);
  static float SoundVolume();
  static float MusicVolume();
  // Changes the music volume of the playing music and stores it.
  static void SetMusicVolume(float volume);

  void Awake() override;

 private:
  Ref<AudioSource> music_;
};

}  // namespace vantrel
