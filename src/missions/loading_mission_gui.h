// LoadingMissionGui: the loading screen of the driving scene, in two
// variants. The mission variant presents the prepared mission (number,
// name, best stars, laps, time limit, bonuses, goal and prize) and offers
// the start button BtGo; the refuel variant shows the trip totals and the
// bonus count and offers BtGoFUEL. The screen shows its loading indicator
// for one frame, then its start button.
//
// The game's audio is paused while the screen is up and resumed when it
// goes, unless the player has muted the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/render/texture.h"

namespace vantrel {

class Image;
class OneMission;
class Text;

class LoadingMissionGui : public Component {
 public:
  Ref<Text> NbMission;
  Ref<Text> NameMission;
  Ref<Text> Label1;
  Ref<Text> Label2;
  Ref<Text> Label3;
  Ref<Text> Objective;
  // How the run starts, under the objective: the first forward press only
  // starts it, holding forward then drives.
  Ref<Text> Hint;
  Ref<Text> Loading;
  Ref<Text> DriftPointGoal;
  Ref<Text> DriftCoinsPrize;
  Ref<Image> Star1;
  Ref<Image> Star2;
  Ref<Image> Star3;
  std::shared_ptr<Sprite> StarOn;
  std::shared_ptr<Sprite> StarOff;
  Ref<GameObject> BtGo;
  Ref<GameObject> BtLoading;
  Ref<GameObject> UILoadingMission;
  Ref<GameObject> UIRefuel;
  Ref<Image> foregroundProgress;
  Ref<GameObject> BtGoFUEL;
  Ref<GameObject> BtLoadingFUEL;
  Ref<Text> LoadingFUEL;
  Ref<Text> KMtext;
  Ref<Text> Speedtext;
  Ref<Text> Startext;
  // The mission variant's way out to free ride.
  Ref<GameObject> freeRideBtn;
  float countLoading = 0;
  float countLoading2 = 0;
  int StepLoading = 0;
  int typeLoading = 0;

  // Shows (yes) or hides the screen; `type` 0 is the mission variant of
  // Config::currentMISSION, any other value the refuel variant.
  void showLoadingMission(bool yes, int type);
  // The mission variant when the level's course does not exist (the course
  // file could not be read): it says that no mission can be prepared and
  // offers free ride alone. Nothing is spent and the game stays in free ride.
  void ShowNoMission();
  bool showingNoMission() const { return noMission_; }
  // The start button: the mission manager launches the prepared mission,
  // and the screen goes.
  void OnClickGo();
  // The refuel variant's continue button: the screen goes and the car is
  // put back on the road, ready to drive.
  void OnClickGoFuel();

  // True while one of the variants is on screen.
  bool shown() const;

  // The texts of the mission variant, in the current language.
  static std::string MissionNumberText(const OneMission& mission);
  static std::string ObjectiveText(const OneMission& mission);
  static std::string BonusText(const OneMission& mission);
  static std::string HintText();
  // A float as the game prints one without a format: its shortest form
  // (1, 1500, 2.5).
  static std::string Shortest(float v);

  void Awake() override;
  void Update() override;

 private:
  bool noMission_ = false;
  void ShowMission(const OneMission& mission);
  void ShowRefuel();
  void ResetProgress();

  int64_t shownFrame_ = -1;
};

}  // namespace vantrel
