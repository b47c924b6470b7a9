/*
 * Fills and switches the loading screen's panels from the prepared mission or the trip totals.
 * showLoadingMission pauses the audio, picks the variant, notes the frame number and enables the
 * component; the next frame's Update swaps the loading indicator for the start button and disables
 * the component again. The click handlers call the mission manager and hide the screen.
 * ShowNoMission is a separate way in that leaves the audio alone and never waits for Update.
 */
#include "missions/loading_mission_gui.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "missions/manage_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/one_mission.h"
#include "state/pref_keys.h"
#include "state/utils.h"

namespace vantrel {

namespace {

constexpr const char* kGreen = "<color=#00ff00ff>";
constexpr const char* kEnd = "</color>";

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

void Show(const Ref<GameObject>& object, bool visible) {
  if (GameObject* go = object.get()) go->SetActive(visible);
}

const std::string& Pick(const std::string& chinese, const std::string& english) {
  return LanguageManager::Pick(chinese, english);
}

}  // namespace

// to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
std::string LoadingMissionGui::Shortest(float v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string LoadingMissionGui::MissionNumberText(const OneMission& mission) {
  return Pick("- 任务 ", "- Mission ") + std::to_string(mission.Id) + " - ";
}

// With star2 = 10 and star3 = 25 the English text is "Bonus : +10% +25%".
std::string LoadingMissionGui::BonusText(const OneMission& mission) {
  return Pick("奖励 : +", "Bonus : +") + Shortest(mission.star2) + "% +" + Shortest(mission.star3) +
         "%";
}

// The Chinese sentence names the time before the points and the English one after them, so whole
// sentences are built per language instead of joining translated pieces. The colour tags need a
// label that reads rich text.
std::string LoadingMissionGui::ObjectiveText(const OneMission& mission) {
  const std::string points = kGreen + Shortest(mission.star1) + kEnd;
  const std::string time = kGreen + Utils::FormatSeconds(mission.opt2) + kEnd;
  const std::string coins = kGreen + std::to_string(mission.coin) + kEnd;
  if (LanguageManager::mLanguage == LanguageManager::Chinese)
    return "在" + time + "内获得" + points + "漂移点数，赢取" + coins + "漂移金币";
  return "Get " + points + " DriftPoints in " + time + " to win " + coins + " DriftCoins";
}

std::string LoadingMissionGui::HintText() {
  return Pick("按一次前进开始，然后按住前进加速",
              "Press forward once to start, then hold it to drive");
}

// Update has work only between a showing and its next frame, so the component starts disabled.
void LoadingMissionGui::Awake() { setEnabled(false); }

// The panels decide, not the component's enabled state, which Update clears while the screen is
// still up.
bool LoadingMissionGui::shown() const {
  const GameObject* mission = UILoadingMission.get();
  const GameObject* refuel = UIRefuel.get();
  return (mission && mission->activeSelf()) || (refuel && refuel->activeSelf());
}

void LoadingMissionGui::showLoadingMission(bool yes, int type) {
  typeLoading = type;
  noMission_ = false;
  if (!yes) {
    // The player's mute setting outlives the screen: only an unmuted game
    // is heard again.
    if (!Config::muteAll) AudioListener::setPause(false);
    Show(UILoadingMission, false);
    Show(UIRefuel, false);
    // A screen hidden before its next frame must not have Update bring up a start button
    // afterwards.
    setEnabled(false);
    return;
  }
  const std::shared_ptr<OneMission> mission = Config::currentMISSION;
  if (type == 0 && !mission) return;  // nothing prepared: nothing to present, audio untouched
  AudioListener::setPause(true);
  if (type != 0) {
    ShowRefuel();
  } else {
    ShowMission(*mission);
  }
  // Free ride is offered beside a mission but not at a refuel stop.
  Show(freeRideBtn, type == 0);
  // Update compares against this frame number, so the loading indicator stays for the rest of this
  // frame even if Update still runs in it.
  shownFrame_ = Time::frameCount();
  setEnabled(true);
}

// Fills the mission panel by hand, because showLoadingMission returns early when no mission is
// prepared. The mission labels are overwritten so that nothing of an earlier mission stays
// readable.
void LoadingMissionGui::ShowNoMission() {
  noMission_ = true;
  typeLoading = 0;
  Show(UIRefuel, false);
  Show(UILoadingMission, true);
  SetText(NbMission, Pick("没有任务", "No mission"));
  SetText(NameMission, Pick("无法准备任务", "No mission can be prepared"));
  for (const Ref<Image>* star : {&Star1, &Star2, &Star3})
    if (Image* s = star->get()) s->sprite = StarOff;
  SetText(Label1, "");
  SetText(Label2, "");
  SetText(Label3, "");
  SetText(Objective, Pick("赛道数据无法读取。请自由驾驶。",
                          "The track data could not be read. Drive in free ride instead."));
  SetText(Hint, "");
  SetText(DriftPointGoal, "-");
  SetText(DriftCoinsPrize, "-");
  ResetProgress();
  // Both the start button and the loading indicator are hidden; the component is disabled below
  // because Update would otherwise show BtGo for type 0.
  Show(BtGo, false);
  Show(BtLoading, false);
  Show(freeRideBtn, true);
  // Nothing to load: the screen waits for the player's choice.
  setEnabled(false);
}

// Each showing starts from an empty bar, since Update leaves it full.
void LoadingMissionGui::ResetProgress() {
  countLoading = 0;
  countLoading2 = 0;
  StepLoading = 0;
  if (Image* bar = foregroundProgress.get()) bar->fillAmount = 0;
}

void LoadingMissionGui::ShowRefuel() {
  Show(UILoadingMission, false);
  Show(UIRefuel, true);
  char km[32];
  std::snprintf(km, sizeof km, "%.1f", static_cast<double>(Config::DistanceKM));
  SetText(KMtext, Pick("总里程 : ", "Total Distance : ") + km + " km");
  SetText(Speedtext, Pick("最高速度 : ", "Max Speed : ") +
                         std::to_string(Mathf::RoundToInt(Config::MaxSpeed * Config::SpeedAdjust)) +
                         " km/h");
  SetText(Startext, Pick("找到的奖励 : ", "Bonus $$$ found : ") +
                        std::to_string(PlayerPrefs::GetInt(PrefKeys::kFindStars, 0)) + " / 10");
  ResetProgress();
  Show(BtGoFUEL, false);
  Show(BtLoadingFUEL, true);
}

void LoadingMissionGui::ShowMission(const OneMission& mission) {
  Show(UILoadingMission, true);
  Show(UIRefuel, false);
  SetText(NbMission, MissionNumberText(mission));
  SetText(NameMission, mission.line1);
  const int best = PlayerPrefs::GetInt(PrefKeys::MissionStars(mission.Id), 0);
  // 0, 1 and 2 light that many; any other value lights all three.
  const int lit = best >= 0 && best <= 2 ? best : 3;
  const Ref<Image>* stars[] = {&Star1, &Star2, &Star3};
  // With two stars stored, lit is 2: indexes 0 and 1 get StarOn and index 2 gets StarOff.
  for (int i = 0; i < 3; ++i)
    if (Image* s = stars[i]->get()) s->sprite = i < lit ? StarOn : StarOff;
  SetText(Label1, Pick("圈数 : ", "Laps : ") + Shortest(mission.opt1));
  SetText(Label2, Pick("时间 : ", "Time : ") + Utils::FormatSeconds(mission.opt2));
  SetText(Label3, BonusText(mission));
  // The fraction is dropped before grouping the digits, so a goal of 1500.7 is formatted as 1500.
  SetText(DriftPointGoal,
          Utils::FormatSpaceNumber(static_cast<int64_t>(std::floor(mission.star1))));
  SetText(DriftCoinsPrize, std::to_string(mission.coin));
  SetText(Objective, ObjectiveText(mission));
  SetText(Hint, HintText());
  ResetProgress();
  Show(BtGo, false);
  Show(BtLoading, true);
}

void LoadingMissionGui::Update() {
  // Ready from the first frame after the showing.
  if (Time::frameCount() <= shownFrame_) return;
  // The change to ready happens once per showing; showLoadingMission enables the component for the
  // next one.
  setEnabled(false);
  StepLoading = 1;
  if (Image* bar = foregroundProgress.get()) bar->fillAmount = 1;
  if (typeLoading != 0) {
    Show(BtGoFUEL, true);
    Show(BtLoadingFUEL, false);
  } else {
    Show(BtGo, true);
    Show(BtLoading, false);
  }
}

void LoadingMissionGui::OnClickGo() {
  if (ManageMission* manager = Config::myMissionManager.get()) manager->onClickLaunchMission();
  // Passing the current type back keeps typeLoading unchanged while the screen is hidden.
  showLoadingMission(false, typeLoading);
}

void LoadingMissionGui::OnClickGoFuel() {
  showLoadingMission(false, typeLoading);
  // The refuel stop slowed the car and held the game; giving up the stop
  // restores the car and puts it back on the road.
  if (ManageMission* manager = Config::myMissionManager.get()) manager->onClickLostEndAbort();
}

}  // namespace vantrel
