/*
 * Pays and records a won mission, then plays the stars and the coin count. showWin calls
 * RecordResult at once, so the payment does not wait for the animation. The delayed ShowStars and
 * ShowAddCoins set StepDraw and StepDrawCoins to 1, and Update advances the two independently
 * until each is done. The count runs from lastCoins, the balance before the reward, to
 * Config::COINS, the balance after it.
 */
#include "missions/win_gui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "missions/achievement.h"
#include "missions/manage_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/store/preferences.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/one_mission.h"
#include "state/panel_directory.h"
#include "state/pref_keys.h"
#include "state/utils.h"

namespace vantrel {

namespace {

constexpr const char* kShowStars = "ShowStars";
constexpr const char* kShowAddCoins = "ShowAddCoins";
constexpr const char* kCoinBurst = "CoinBurst";
constexpr float kBurstDelays[] = {0.3f, 0.7f};

// A score or a percentage as the player reads it: its whole part, so that
// 1799.6 points never read as the 1800 that three stars need.
int64_t WholePart(float v) {
  // Casting a NaN or an infinity to an integer is undefined, so those read as 0.
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(v);
}

std::string GoalText(float points) {
  return LanguageManager::Pick(": 漂移点数 > ", ": DriftPoints > ") +
         std::to_string(Mathf::RoundToInt(points));
}

void Play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Play();
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

void Paint(const Ref<Text>& label, Color color) {
  if (Text* t = label.get()) t->color = color;
}

}  // namespace

// star2 and star3 are percentages added to the base coins: 1000 coins with star3 at 50 pay 1500
// for three stars. One star or none pays the plain 1000.
int WinGui::Reward(const OneMission& mission, int stars) {
  const float coin = static_cast<float>(mission.coin);
  float reward = coin;
  if (stars >= 3) {
    reward = coin * mission.star3 / 100.0f + coin;
  } else if (stars == 2) {
    reward = coin * mission.star2 / 100.0f + coin;
  }
  return Mathf::RoundToInt(reward);
}

// The percentage that raises the reward also raises the goal: star1 at 1200 with star2 at 25 gives
// 1500 points.
float WinGui::TwoStarGoal(const OneMission& mission) {
  return mission.star1 + mission.star1 * mission.star2 / 100.0f;
}

float WinGui::ThreeStarGoal(const OneMission& mission) {
  return mission.star1 + mission.star1 * mission.star3 / 100.0f;
}

// Keeps Update from running until showWin enables the component.
void WinGui::Awake() { setEnabled(false); }

void WinGui::showWin(bool yes) {
  if (yes && showing_) return;  // one showing, one payment
  if (yes) gameObject().SetActive(true);
  setEnabled(yes);
  StepDraw = 0;
  StepDrawCoins = 0;
  if (!yes) {
    showing_ = false;
    dontShowInt = false;
    // Drops the star and coin steps still waiting, so that closing the panel early does not let
    // them start afterwards.
    CancelInvoke();
    gameObject().SetActive(false);
    return;
  }
  showing_ = true;
  Play(audioWin);
  RecordResult();
  // The stars start from nothing and pop in with their sound.
  for (const Ref<Image>* star : {&Star1, &Star2, &Star3})
    if (Image* s = star->get()) s->transform().setLocalScale(Vector3::zero());
  scaleStar = 0;
  Invoke(
      kShowStars, [this] { ShowStars(); }, kShowStarsDelay);
  Invoke(
      kShowAddCoins, [this] { ShowAddCoins(); }, kShowCoinsDelay);
}

void WinGui::RecordResult() {
  BrawnManager& store = BrawnManager::instance();
  // The count starts from the balance the player has seen everywhere else.
  Config::COINS = store.Coins();
  lastCoinsCount = 0;
  // Taken before AddCoins: read after it, this would equal the new balance and Update would have
  // nothing to count.
  lastCoins = static_cast<float>(Config::COINS);
  SetText(totalCoins, Utils::FormatSpaceNumber(Config::COINS));
  const std::shared_ptr<OneMission> mission = Config::currentMISSION;
  // Without a mission nothing is paid, and the label keeps the balance just written.
  if (!mission) return;

  // The stored star count only rises: a two-star win after a three-star one leaves 3.
  const std::string bestKey = PrefKeys::MissionStars(mission->Id);
  if (PlayerPrefs::GetInt(bestKey, 0) < Config::winNbStar)
    PlayerPrefs::SetInt(bestKey, Config::winNbStar);

  const int reward = Reward(*mission, Config::winNbStar);
  store.AddCoins(reward);
  Config::COINS = store.Coins();

  // At most one achievement per win: the first one not yet reached whose
  // total the new balance meets.
  const int achievement = Achievement::NextToGrant(Config::COINS);
  if (achievement != 0) {
    PlayerPrefs::SetInt(PrefKeys::Achievement(achievement), 1);
    HaveToShowAchievement = true;
  }

  PlayerPrefs::SetInt(PrefKeys::kCoins, Config::COINS);
  // Unlocking only moves forward: winning mission 5 at level 5 stores 6, while replaying mission 2
  // then changes nothing.
  if (mission->Id >= PlayerPrefs::GetInt(PrefKeys::kUnlockLevel, 0))
    PlayerPrefs::SetInt(PrefKeys::kUnlockLevel, mission->Id + 1);
  // Commits what was staged after the payment: the achievement, the coin copy and the unlock
  // level.
  PlayerPrefs::Save();

  FillTexts(*mission);
  // The celebration of the achievement just reached, over the results.
  if (achievement != 0) Achievement::Show();
}

void WinGui::FillTexts(const OneMission& mission) {
  const int stars = Config::winNbStar;
  const Ref<Image>* images[] = {&Star1, &Star2, &Star3};
  // Lights the stars from the left: with two won, the first two get StarOn and the third StarOff.
  for (int i = 0; i < 3; ++i)
    if (Image* s = images[i]->get()) s->sprite = stars >= i + 1 ? StarOn : StarOff;

  SetText(myScore, std::to_string(WholePart(Config::currentScore)) + " (<color=#00ff00ff>+" +
                       std::to_string(WholePart(Config::currentScore2)) + "%</color>)");

  // The row of the stars won is white, the other two grey; no star at all
  // counts as the first row.
  const int row = stars <= 1 ? 1 : (stars == 2 ? 2 : 3);
  const Ref<Text>* goals[] = {&goalScore1, &goalScore2, &goalScore3};
  const Ref<Text>* coins[] = {&coinScore1, &coinScore2, &coinScore3};
  for (int i = 0; i < 3; ++i) {
    const Color color = i + 1 == row ? Color::white() : colorGray;
    Paint(*goals[i], color);
    Paint(*coins[i], color);
  }

  SetText(goalScore3, GoalText(ThreeStarGoal(mission)));
  SetText(goalScore2, GoalText(TwoStarGoal(mission)));
  SetText(goalScore1, GoalText(mission.star1));
  // The rewards as paid, so the row read is the sum received.
  for (int i = 0; i < 3; ++i) SetText(*coins[i], "+" + std::to_string(Reward(mission, i + 1)));
}

void WinGui::OnClickRetryMission() {
  dontShowInt = true;
  if (ManageMission* manager = Config::myMissionManager.get()) manager->onClickRetryMission();
}

void WinGui::ShowStars() {
  Play(audioStar);
  StepDraw = 1;
}

void WinGui::ShowAddCoins() {
  Play(audioCoins);
  StepDrawCoins = 1;
  CreateCoinBurst();
  // Two more bursts follow the immediate one, 0.3 and 0.7 seconds later.
  for (float delay : kBurstDelays)
    Invoke(
        kCoinBurst, [this] { CreateCoinBurst(); }, delay);
}

void WinGui::CreateCoinBurst() {
  if (AddCoinsObj.empty()) return;
  GameObject* burst = Resources::Instantiate(AddCoinsObj);
  if (!burst) return;
  // The burst sits on the balance label, or on the panel itself when there is no label.
  Transform* at = totalCoins ? &totalCoins->transform() : &transform();
  burst->transform().SetParent(at, false);
  burst->transform().setLocalPosition(Vector3::zero());
}

void WinGui::Update() {
  const float dt = Time::deltaTime();
  const float balance = static_cast<float>(Config::COINS);
  if (StepDrawCoins == 1 && lastCoins < balance) {
    lastCoinsCount += dt * kCountUpRate;
    // The progress is capped at 1 so a long frame cannot overshoot: from 5000 to 6000, a progress
    // of 0.25 shows 5250.
    float shown = Mathf::Lerp(lastCoins, balance, std::min(lastCoinsCount, 1.0f));
    if (lastCoinsCount >= 1) {
      StepDrawCoins = 0;
      shown = balance;
    }
    SetText(totalCoins, Utils::FormatSpaceNumber(Mathf::RoundToInt(shown)));
  }

  if (StepDraw == 1) {
    // scaleStar is both the elapsed seconds and the size, so the pop takes one second: after 0.4
    // seconds the stars are at 40% and have turned 144 degrees.
    scaleStar += dt;
    for (const Ref<Image>* star : {&Star1, &Star2, &Star3}) {
      Image* s = star->get();
      if (!s) continue;
      Transform& t = s->transform();
      if (scaleStar >= 1) {
        // Frame steps rarely add up to exactly one second or one full turn, so the end pose is set
        // outright.
        t.setLocalScale(Vector3::one());
        t.setLocalRotation(Quaternion::identity());
      } else {
        t.setLocalScale({scaleStar, scaleStar, 1});
        t.Rotate({0, 0, 360.0f * dt});
      }
    }
    // Reset only after the loop, so that all three stars see the same final value.
    if (scaleStar >= 1) {
      StepDraw = 0;
      scaleStar = 0;
    }
  }

  KeepUnderNewerPanels();
}

// Hides the panel by its alpha and lets clicks through instead of deactivating it. Update must
// keep running, since this check is also what shows the panel again once nothing covers it.
void WinGui::KeepUnderNewerPanels() {
  auto* group = GetComponent<CanvasGroup>();
  if (!group) return;
  const PanelDirectory* panels = PanelDirectory::Current();
  const bool covered = panels && panels->Covered("WinPanel");
  group->alpha = covered ? 0.0f : 1.0f;
  group->blocksRaycasts = !covered;
}

// The rise, the fade and the removal share kLifetime, so the object goes just as it has faded out.
// The rise is relative to the local height it has at this moment.
void CoinBurst::Start() {
  Transform& t = transform();
  Tweens::LocalMoveY(t, t.localPosition().y + rise, kLifetime).SetEase(Ease::OutQuad);
  if (auto* group = GetComponent<CanvasGroup>()) Tweens::Fade(*group, 0.0f, kLifetime);
  Object::Destroy(&gameObject(), kLifetime);
}

}  // namespace vantrel
