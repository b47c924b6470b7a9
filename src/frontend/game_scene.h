// The game scene's component: the in-game panel from the scene's creation,
// the player's car for the panel to read, and the operations request one
// second after the scene starts.
#pragma once

#include "platform/object.h"

namespace vantrel {

class GameScene : public Component {
 public:
  // The player's car as the in-game panel reads it. It becomes the car's
  // physics wrapper once the car has one; until then it stays null.
  Ref<Component> myAircraft;

  void Awake() override;
  void Start() override;
};

}  // namespace vantrel
