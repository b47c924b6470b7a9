// The vehicle-physics controller of the player's car.
//
// For now this holds only the package-wide behaviour preset that start-up
// selects; the raycast-wheel controller itself joins it with the physics
// layer.
#pragma once

namespace vantrel {

class VehicleBehaviour {
 public:
  static constexpr int kDriftPreset = 3;
  static constexpr int kCustomPreset = 5;

  // The preset every controller created from now on uses.
  static int globalPreset() { return globalPreset_; }
  static void SetGlobalPreset(int preset) { globalPreset_ = preset; }

 private:
  static inline int globalPreset_ = kCustomPreset;
};

}  // namespace vantrel
