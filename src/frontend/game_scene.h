// The game scene's component: the in-game panel from the scene's creation,
// the player's car for the panel to read, and the operations request one
// second after the scene starts.
#pragma once

#include "platform/object.h"

namespace vantrel {

class CarPhysics;

class GameScene : public Component {
 public:
  // The player's car as the in-game panel reads it: the CarPhysics of the
  // scene object "Player", taken at scene start.
  Ref<CarPhysics> myAircraft;

  void Awake() override;
  void Start() override;
};

}  // namespace vantrel
