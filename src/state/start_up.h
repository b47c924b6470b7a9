// Start-up of the game's scenes.
//
// Once per process it sets up the display, classifies the screen, computes
// the layout ratios of the 800 x 480 virtual canvas, builds the mission
// catalogue and loads the player's settings into Config. Every time it is
// created it makes sure the shared click sound exists and, in a driving
// scene, picks the handling preset and creates the player's car.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace vantrel {

class StartUp : public Component {
 public:
  std::string SaveCurrentCarID = "CurrentPoliceCarID_Drevalon";
  bool FromInGame = true;
  bool initCAR = false;
  int forceModeNormalDrift = 0;

  void Awake() override;

  static void LoadPub();

  // Screen classification and layout ratios of a W x H screen (either
  // orientation) at `dpi` dots per inch, written into Config.
  static void ApplyScreenLayout(int width, int height, float dpi);

 private:
  static void InitializeOnce();
  static void LoadSettings();
  void CreateCar() const;
};

}  // namespace vantrel
