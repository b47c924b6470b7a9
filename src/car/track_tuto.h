// TrackTuto: the tutorial overlay of the first drift-track missions a
// player meets.
//
// The overlay shows in the first two missions played (the stored count
// "tutorial"): invisible for its first two seconds, it then fades in over a
// third of a second and removes itself 14 s after the start, or at once when
// the game is paused or the mission list opens.
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class Renderer;

class TrackTuto : public Component {
 public:
  // How many missions show the overlay, and for how long.
  static constexpr int kMissionsShown = 2;
  static constexpr float kLifetimeSeconds = 14.0f;
  // Fade speed per second; the start value -6 keeps it hidden for 2 s.
  static constexpr float kFadeRate = 3.0f;

  // True while the mission list is on screen; linked by the code that
  // builds the overlay (the dialogs live above the car).
  std::function<bool()> missionsVisible;
  std::vector<Ref<Renderer>> allR;  // the overlay's renderers, faded together
  float fade = -6;

  void Start() override;
  void Update() override;

 private:
  void SetOpacity(float alpha);
};

}  // namespace vantrel
