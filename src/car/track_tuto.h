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

#include <vector>

#include "platform/object.h"

namespace vantrel {

class ManageDialog;
class Renderer;

class TrackTuto : public Component {
 public:
  // How many missions show the overlay, and for how long.
  static constexpr int kMissionsShown = 2;
  static constexpr float kLifetimeSeconds = 14.0f;
  // Fade speed per second; the start value -6 keeps it hidden for 2 s.
  static constexpr float kFadeRate = 3.0f;

  Ref<ManageDialog> myDialogs;      // the dialogs of "GuiManager"
  std::vector<Ref<Renderer>> allR;  // the overlay's renderers, faded together
  float fade = -6;

  void Start() override;
  void Update() override;

 private:
  void SetOpacity(float alpha);
};

}  // namespace vantrel
