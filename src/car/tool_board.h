// ToolBoard: the trip computer of the immediate-mode driving screen. It
// shows the speed, keeps a fuel gauge of its own that empties with the
// distance driven in free ride, counts the distance driven (the statistics
// of the older menus) and offers a missions button that blinks for the first
// twenty seconds.
//
// The overlay and the mission manager lie above the car, so the code that
// builds the scene links them: the overlay's pause rectangle (the board sits
// under it) and the action that opens the mission list. Unlinked, the board
// lays itself out under the overlay's default pause button and its missions
// button does nothing.
//
// The distance and the top speed reached are written back ("distancekm",
// "maxspeed") when the drive ends: when the driving scene is left, when the
// application goes to the background and when it quits.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace vantrel {

class CarPhysics;

class ToolBoard : public Component {
 public:
  static constexpr int kGuiDepth = 2;
  static constexpr int kMissionCount = 24;

  Rect rectLabelSpeed;
  Rect rectImgSpeed;
  Rect rectMissions;
  Ref<CarPhysics> myAircraft;
  bool initFont = false;
  int tailleTexte = 0;
  std::shared_ptr<Texture2D> JaugeFuel, JaugeFill, SpeedTxt, DistTxt;
  Rect rectTexture;
  Rect rectTextureFill;
  float fillwaterMax = 0;
  float fillwaterMin = 0;
  float FillFuelCL = 1;  // 1 = full
  std::shared_ptr<Texture2D> missionNormal, missionActive;
  int countDisable = -1;
  float countM = 0;
  bool mActive = false;
  bool warnMission = true;
  bool warnMissionGUI = true;

  // Links set by the code that builds the scene.
  std::function<Rect()> pauseRect;     // the overlay's pause button, GUI pixels
  std::function<void()> showMissions;  // opens the mission list

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The missions won so far: catalogue missions with at least one star.
  static int MissionsWon();
  // The text of the missions button for that count, in the run's language.
  static std::string MissionsLabel(int won);
  // The overlay's pause button where no overlay says otherwise.
  static Rect DefaultPauseRect();
  // Writes the distance and the top speed reached to the store.
  static void SaveTrip();

 private:
  CarPhysics* car();

  int missionsWon_ = 0;
  int lastMissionStep_ = -1;
};

}  // namespace vantrel
