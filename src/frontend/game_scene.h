// The game scene's component: the in-game panel from the scene's creation,
// the player's car for the panel to read, the level chosen in the front end
// prepared as its mission, and the operations request one second after the
// scene starts.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class CarPhysics;

class GameScene : public Component {
 public:
  // The player's car as the in-game panel reads it: the CarPhysics of the
  // scene object "Player", taken at scene start.
  Ref<CarPhysics> myAircraft;

  void Awake() override;
  void Start() override;

  // Level n of the front end (BrawnManager::tempLevelId, 1 to the catalogue
  // size) is catalogue mission n: it is prepared at its track's start spot
  // and the loading screen shows it, whose start control launches it. Any
  // other level number leaves the car in free ride. Runs once the scene's
  // objects have started, after the mission manager's free-ride placement.
  void PrepareLevel();
};

}  // namespace vantrel
