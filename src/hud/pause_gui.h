// PauseGui: the pause dialog of the older driving screen, on the scene
// object "PauseBox". The overlay's pause button and the back key toggle the
// pause through it; while the game is paused (step 3) it draws the dialog
// with the game's skin: the control choice (buttons, steering wheel or
// tilt), the left-hand option, the
// graphics quality slider, resume, respawn (free ride) or abort (mission),
// retry (mission only), the showroom and the home menu.
//
// The toggle itself lives in the overlay (ManageGUI::AskForPause), which
// owns the step table; the dialog prepares its captions each time the game
// pauses. Everything here runs at time scale 0: the GUI pass and the back
// key are read every frame whatever the clock does.
//
// Every setting the dialog changes is written to the store and saved at
// once, so that a crash or a kill loses none of them.
//
// Threading: main thread only.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class ManageGUI;
class ManageQuality;

class PauseGui : public Component {
 public:
  static constexpr const char* kObjectName = "PauseBox";
  // The skin styles of the dialog's buttons, which scripts press by name.
  static constexpr const char* kResumeStyle = "PauseResume";
  static constexpr const char* kRespawnStyle = "PauseRespawn";
  static constexpr const char* kRetryStyle = "PauseRetry";
  static constexpr const char* kGarageStyle = "PauseGarage";
  static constexpr const char* kHomeStyle = "PauseHome";
  static constexpr const char* kControlStyle = "PauseControl";  // the buttons choice
  static constexpr const char* kControlWheelStyle = "PauseControlWheel";
  static constexpr const char* kControlGyroStyle = "PauseControlTilt";
  static constexpr const char* kLefthandStyle = "PauseLefthand";
  static constexpr const char* kQualityStyle = "PauseQuality";
  static constexpr const char* kBoxStyle = "PauseBox";

  Ref<GameObject> allControl;    // "AllControls", when the scene has it
  Ref<ManageGUI> myGui;          // on "GuiControl"
  Ref<ManageQuality> myQuality;  // on "Fps"

  // The captions the dialog shows, prepared on every pause.
  std::string textQuality, textControl, textRespawn;
  // The control choice the dialog shows selected (a Config::pad* value).
  int ctrlSelected = -1;
  bool btRetryingMission = false;  // the retry button is shown
  bool optLefthand = false;        // the left-hand option as shown
  float sliderQuality = 0.5f;      // 0 low .. 1 high

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  // The pause toggle; true when the game is paused afterwards.
  bool askForPause();
  // Prepares the captions, the slider and the option; called on every pause.
  void InitPauseDiag();
  // Told by the overlay when the game paused (true) or resumed (false).
  void PauseChanged(bool paused);

  // The control choices: each shows its icon selected and the others not,
  // writes its caption, sets Config::PadMode, shows the overlay's pads that
  // the mode steers with and saves "pad" at once.
  void onClick_ControlButton();
  void onClick_ControlWheel();
  void onClick_ControlGyro();
  void onClickOptionLefthand(bool on);
  void onClick_Resume();
  void onClick_RetryingMission();
  void onClick_Retry();
  void onClick_Garage();
  void onClick_Home();
  // The slider moved to v (clamped to 0..1).
  void onClick_Quality(float v);

  bool dialogShown() const;

  // The quality a slider value selects: below 1/3 low (-1), above 2/3
  // high (1), normal (0) between them, both bounds included.
  static int QualityOfSlider(float v);
  // The scene the home button loads: the older menu, or the front end's
  // home screen while the build has no older menu.
  static std::string HomeScene();

 private:
  void ShowQualityCaption();
  void SelectControl(int padMode);
  void ShowPads(int padMode);
  void DrawSlider(const Rect& track);

  int sliderFinger_ = -1;  // the finger dragging the slider's thumb
};

}  // namespace vantrel
