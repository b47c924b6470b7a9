// DriftManager: the drift part of the in-game panel. It shows the drift
// gauge, the points and multiplier of the drift in progress, the popup at
// the end of each drift, the coin award of a free-ride drift with its
// count-up, and in a drift-track race the points left or gained, the time
// left, the lap counter, the wrong-way sign, the damage bar and the arrow to
// the next goal.
//
// It owns no drift rules: the player's car decides when a drift starts,
// scores and ends, and the track controller feeds the race figures. Its one
// rule of its own is the free-ride reward, one coin per ten points of a good
// drift, credited to the coin store at once.
//
// The panel is in free-ride mode (group FreeFlight, with the coin total)
// from its creation and in race mode (group Race) between StartRace and
// StopRace. The good-drift sound plays from the AudioSource on the panel's
// own object; switching that source off also silences and freezes the
// popup.
//
// Threading: main thread only.
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_animator.h"

namespace vantrel {

class DriftManager : public Component {
 public:
  // Animator states of the widgets.
  static constexpr const char* kPointGood = "PointGood";  // the popup, good end
  static constexpr const char* kPointBad = "PointBad";    // the popup, spoiled drift
  static constexpr const char* kFactorPulse = "Pulse";    // the multiplier text

  // How long the end-of-drift popup stays up.
  static constexpr float kPointEndSeconds = 1.5f;
  // The award line stays this long before the count-up starts.
  static constexpr float kCoinsWaitSeconds = 1.3f;
  // Speed of the count-up: the whole way in 1 / 1.8 s.
  static constexpr float kCoinsCountRate = 1.8f;
  // Turn of the full gauge, degrees per second (clockwise on screen).
  static constexpr float kWheelSpinDegrees = -500.0f;
  // Below this many seconds left the race time blinks.
  static constexpr float kBlinkBelowSeconds = 20.0f;

  Ref<GameObject> canvasWheelAll;  // the gauge group, shown only during a drift
  Ref<Image> imgWheel;             // the gauge, filled 0..1
  Ref<Text> textFactor;            // the multiplier, "2X"; pulses through its UIAnimator
  Ref<Text> textPoint;             // points of the drift in progress
  Ref<Text> textPointEnd;          // end-of-drift popup (hides itself)
  Ref<Text> textPointTotalRace;    // race: points left, or total reached
  Ref<Text> textPointPercent;      // race: percentage above the goal
  Ref<Text> textRaceTime;          // race: time left
  Ref<Text> textRaceLap;           // race: lap counter
  Ref<Text> totalCoins;            // free ride: the coin total (rich text)
  Ref<AudioSource> audioCoin;      // coin sound of the count-up
  Ref<AudioSource> audio4x;        // sound of the multiplier 4
  Ref<GameObject> imgWrongWay;     // the wrong-way sign
  Ref<GameObject> carDamage;       // the damage bar group
  Ref<Image> imgDamageFill;        // the damage bar's fill, car health 0..1
  Ref<Text> raceDriftPointLeft;    // race: caption of textPointTotalRace
  Ref<RectTransform> myRadar;      // race: arrow to the next goal, turned by the track
  Ref<GameObject> FreeFlight;      // free-ride group
  Ref<GameObject> Race;            // race group
  Ref<UIAnimator> animPointEnd;    // the popup's animator, found at creation
  int StepDrawCoins = 0;           // coin display: 0 steady, 1 waiting, 2 counting up
  float lastCoins = 0;             // coin total before the last award
  float lastCoinsCount = 0;        // timer, then progress, of the coin display step

  void Awake() override;
  // The coin display.
  void Update() override;

  void UpdateWheel(float delaydrift);
  void UpdatePoint(float point);
  void UpdateFactor(int factor);
  void UpdatePointEnd(bool ok);
  void UpdatePointFreeFlight(int point);
  void UpdateCoinsTotal();
  void UpdatePointTotalRace(int point, int percent);
  void UpdateRaceTime(float t, bool forceWhite);
  void UpdateRaceLap(int lap, int maxlap);
  void UpdateWrongWay(bool ok);
  void UpdateCarDamage(float p);
  void ShowCarDamage(bool yes);
  void StartRace();
  void StopRace();

  // Colours of the blinking race time.
  static constexpr Color kTimeWhite = Color::white();
  static constexpr Color kTimeRed = Color::red();
};

}  // namespace vantrel
