// Siren: plays one of its clips, drawn at random, on the sound source of
// its object, heard the same wherever the camera is. A siren without clips
// (or without a source) stays silent.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace vantrel {

struct AudioClip;

class Siren : public Component {
 public:
  static constexpr float kVolume = 0.47f;

  std::vector<std::shared_ptr<AudioClip>> a;

  void Start() override;
  void Play();
  void Stop();
};

}  // namespace vantrel
