// Achievement: the short fireworks celebration of a coin-total achievement.
// It plays its own sound, restarts its three fireworks twice in a fixed
// rhythm and removes itself after kLifetime seconds, unless its return
// button removes it earlier; its garage button opens the showroom.
//
// The achievements themselves are five coin totals, kept as "achiev1" ..
// "achiev5"; a win grants at most one of them (NextToGrant).
#pragma once

#include <functional>

#include "platform/core/object.h"

namespace vantrel {

class Achievement : public Component {
 public:
  static constexpr float kLifetime = 12.0f;
  // The coin totals of "achiev1" .. "achiev5".
  static constexpr int kCoinTotals[5] = {1500, 4000, 7000, 8500, 10000};
  // The resource of the celebration object, created by Show.
  static constexpr const char* kResource = "UI/Achievement";

  Ref<GameObject> Firework1;
  Ref<GameObject> Firework2;
  Ref<GameObject> Firework3;
  // Particles of one firework burst.
  int burstParticles = 80;
  // Run before the garage button opens the showroom (the scene's builder
  // clears the screen's panels away with it); may be empty.
  std::function<void()> leavingForGarage;

  // The achievement (1..5) that a balance of `coins` grants now: the first
  // one not reached yet whose total the balance meets; 0 for none. Reads
  // the stored flags.
  static int NextToGrant(int coins);
  // Creates the celebration object; null when its resource is missing.
  static GameObject* Show();

  // The return button: the celebration goes at once.
  void RetourBT();
  // The garage button: opens the showroom "Garage".
  void GarageBT();

  void Start() override;

 private:
  void Restart(const Ref<GameObject>& firework);
};

}  // namespace vantrel
