// The game's choices among the vehicle controller's presets and its drift
// rule. ApplyGameEngineSettings installs them; ResetGameState does it too.
#pragma once

namespace vantrel {

struct GameVehicle {
  // The tuning file's presets: the drift behaviour (also the stand-in for a
  // preset the file lacks) and the custom one that free ride starts with.
  static constexpr int kDriftPreset = 3;
  static constexpr int kCustomPreset = 5;
  // The rear-right wheel's sideways skid (about the tangent of its slip
  // angle) above which the car counts as drifting.
  static constexpr float kDriftSkid = 0.25f;
};

}  // namespace vantrel
