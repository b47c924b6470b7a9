// WinGui: the results dialog of a won mission. It records the result (best
// stars, the coin reward, the coin-total achievements, the mission list's
// unlock) and animates the stars and the coin count.
//
// The dialog comes up with the front end's win panel, which calls
// showWin(true). The bookkeeping runs in that call, so a player who leaves
// the win panel at once still has the reward; what follows on the clock is
// only the animation: the stars pop in after kShowStarsDelay and the coins
// count up from kShowCoinsDelay. A second showWin(true) before
// showWin(false) is ignored, so one win pays once.
//
// The reward goes to the one coin balance of the game: the front end's
// store (BrawnManager), with Config::COINS and the key "coins" kept as its
// copy.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace vantrel {

class AudioSource;
class Image;
class OneMission;
class Text;

class WinGui : public Component {
 public:
  static constexpr float kShowStarsDelay = 0.5f;
  static constexpr float kShowCoinsDelay = 1.5f;
  // Share of the count-up run per second (about 1.8 s in all).
  static constexpr float kCountUpRate = 0.55f;

  Ref<Image> Star1;
  Ref<Image> Star2;
  Ref<Image> Star3;
  std::shared_ptr<Sprite> StarOn;
  std::shared_ptr<Sprite> StarOff;
  // The win panel plays the jingle in this game, so the dialog's own source
  // is normally left empty; a set one plays at showWin(true).
  Ref<AudioSource> audioWin;
  Ref<AudioSource> audioStar;
  Ref<AudioSource> audioCoins;
  Ref<Text> myScore;
  Ref<Text> goalScore2;
  Ref<Text> goalScore1;
  Ref<Text> goalScore3;
  Ref<Text> coinScore1;
  Ref<Text> coinScore2;
  Ref<Text> coinScore3;
  Ref<Text> totalCoins;
  Color colorGray{0.55f, 0.55f, 0.58f, 1};
  Ref<GameObject> IASi6;
  Ref<Image> i6Ads;
  int StepDraw = 0;
  int StepDrawCoins = 0;
  float scaleStar = 0;
  float lastCoins = 0;
  float lastCoinsCount = 0;
  // The coin burst's resource, created three times as the count starts;
  // under totalCoins when it is set.
  std::string AddCoinsObj;
  // Set when a win granted an achievement (its celebration is then shown).
  bool HaveToShowAchievement = false;
  bool dontShowInt = false;

  // The coin reward of `stars` stars: coin, plus star2 or star3 percent of
  // it for two or three stars, rounded halves to even.
  static int Reward(const OneMission& mission, int stars);
  // The drift points that earn two and three stars.
  static float TwoStarGoal(const OneMission& mission);
  static float ThreeStarGoal(const OneMission& mission);

  // With true: shows the dialog, records the result of Config::currentMISSION
  // with Config::winNbStar stars and starts the animation (once per
  // showing). With false: hides it.
  void showWin(bool yes);
  // The dialog's retry: the mission manager's retry of the won mission.
  void OnClickRetryMission();
  void ShowStars();
  void ShowAddCoins();

  bool showing() const { return showing_; }

  void Awake() override;
  void Update() override;

 private:
  void RecordResult();
  void FillTexts(const OneMission& mission);
  void CreateCoinBurst();
  // Fades the dialog out of the way while a front-end panel opens over the
  // win panel (the stamina offer of "next"), and back when it is gone.
  void KeepUnderNewerPanels();

  bool showing_ = false;
};

// The coin burst of the results dialog: it rises and fades, then goes.
class CoinBurst : public Component {
 public:
  static constexpr float kLifetime = 0.9f;
  float rise = 90;

  void Start() override;
};

}  // namespace vantrel
