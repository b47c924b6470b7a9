// Fps: the frame-rate probe on the scene object "Fps" and the low-frame-rate
// guard. It counts frames per second of real time (a paused game still
// measures). When the guard is armed (Config::checkLowFps) and the game is
// driving at normal or high quality, each second with fewer frames than
// Config::constLowFps counts as slow; the eleventh slow second since the
// scene started, consecutive or not, fires the guard: it disarms itself,
// counts the firing in the stored "checklowfps" (StartUp re-arms the guard
// only while that is below 2, so it fires at most twice per installation)
// and pauses the game in the dialog step (33), whose dialog this draws.
//
// The dialog's first answer lowers the quality for this run only: it is not
// stored, so the next start-up restores the player's own choice.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/gui.h"

namespace vantrel {

class ManageQuality;

class Fps : public Component {
 public:
  static constexpr const char* kObjectName = "Fps";
  // The skin styles of the dialog's two buttons, for scripts ("gui STYLE").
  static constexpr const char* kIncreasePerfStyle = "FpsIncreasePerf";
  static constexpr const char* kNoStyle = "FpsNo";
  static constexpr int kSlowSecondsToFire = 10;  // fires when exceeded

  // Real time at the start of the current one-second interval.
  double lastTime = 0;
  int nbFPS = 0;       // frames of the last closed interval
  int currentFPS = 0;  // frames counted so far in this one
  Ref<ManageQuality> myQuality;
  int countLowFps = 0;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // The dialog's answers.
  void onClick_FpsIncreasePerf();
  void onClick_FpsNo();

  void ShowDialog();
  void HideDialog();
  bool dialogShown() const;
};

}  // namespace vantrel
