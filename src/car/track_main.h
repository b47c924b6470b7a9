// TrackMain: the controller of one drift-track mission.
//
// It lives on the root of the mission content that the mission manager
// creates at launch, beside the course (a TrackPath with its TrackNode
// children), the LED sign at the start line, the wreck smoke and the
// tutorial overlay. It reads the mission record, puts the player's car and
// the drift panel in race mode, and then, while the car is driving, runs the
// clock, the course goals and laps, the wrong-way check, the damage and the
// direction arrow. It ends the mission through the mission manager: a win
// when the last goal of the last lap is passed with enough drift points, a
// loss on time-out, a wreck or too few points.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "car/param2point.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class AudioSource;
class CarPhysics;
class DriftManager;
class LedSign;

class TrackMain : public Component {
 public:
  // Failure texts, English and Chinese.
  static constexpr const char* kTimeUp = "Time is up !";
  static constexpr const char* kTimeUpZh = "时间到了！";
  static constexpr const char* kDamaged = "Your car is badly damaged...";
  static constexpr const char* kDamagedZh = "你的车损坏严重...";
  static constexpr const char* kNotEnough = "Not enought Drift Points : <color=orange>";
  static constexpr const char* kNotEnoughEnd = "</color> DP left";
  static constexpr const char* kNotEnoughZh = "漂移分数不足，还差 <color=orange>";
  static constexpr const char* kNotEnoughEndZh = "</color> ";

  // Seconds after the start before the sign switches from the track name
  // to the lap.
  static constexpr float kLedSignRefreshSeconds = 10.0f;
  // Health a crash costs, and the cooldown before the next one counts.
  static constexpr float kDamagePerCrash = 0.5f;
  static constexpr float kDamageCooldownSeconds = 2.0f;
  // The wait for the verdict after the last goal: longer while a drift is
  // still running, so that it can end and count.
  static constexpr float kVerdictDelaySeconds = 0.5f;
  static constexpr float kVerdictDelayDriftingSeconds = 3.5f;

  Ref<Transform> trackPath;       // parent of the course nodes
  Ref<Transform> ForceRespawn;    // optional: where the car reappears after a win
  Ref<GameObject> CrashedSmokes;  // shown when the car is wrecked
  Ref<vantrel::LedSign> LedSign;  // the sign at the start line
  bool isFinished = false;
  int currentLap = 1;
  Ref<Transform> firstNode;
  Ref<Transform> goalNode;
  Ref<Transform> goalRadar;  // two nodes after goalNode, the arrow's target
  float TimeLeft = 0;
  int NbLap = 2;
  float TotalDrift = 0;
  bool CarDamage = false;
  Ref<Transform> myPlayer;
  Ref<CarPhysics> carPhysics;
  Ref<DriftManager> driftManager;
  Param2Point myParam2Point;
  float waitUntilNextDamage = 0;
  bool onceMusic = false;

  // The links up to the mission layer, set by the code that builds the
  // track (LinkTrackToMission); tests set their own. Unset links do nothing.
  struct PlayerLink {
    Transform* transform = nullptr;
    CarPhysics* car = nullptr;
  };
  std::function<void()> winMission;
  std::function<void()> lostMission;
  std::function<AudioSource*()> findMusic;  // the mission music, read at Start
  std::function<PlayerLink()> findPlayer;   // the player's car, read at Start
  std::function<void()> stopPlayer;         // releases the controls at the finish
  Ref<AudioSource> audioMusic;

  // Operations.
  void GetGoalNodeRadar();
  void OnInit();
  void GetCarDamage();
  void MissionFailed(const std::string& msg);
  void GetDriftPoint();
  void RefreshLedSign();
  void MissionWaitEnd();
  void MissionOK();

  // True once the mission has been won or lost (the verdict is out).
  bool verdictGiven() const { return verdictGiven_; }

  // Engine callbacks.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void PassGoals();
  void CheckWrongWay();
  void TurnArrow(float dt);
  void SetLedText(const std::string& text);
  void PlayMusic(bool play);

  uint64_t damageSubscription_ = 0;
  uint64_t driftSubscription_ = 0;
  bool raceStarted_ = false;
  bool verdictGiven_ = false;
};

}  // namespace vantrel
