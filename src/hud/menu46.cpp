/*
 * Runs the older main menu: it fills in the totals, switches between pages, saves the options and
 * takes the player into the garage or the free-ride scene. SelectUi is the one place that changes
 * pages, and it records the page in StepDraw, which decides what Escape does. Loading runs through
 * StepLoading: onClickLoading starts a held background load, Update marks it ready, and
 * onClickPlay releases it or onClickPlayAbort drops it. The position of the music passes between
 * scenes in Config::AudioTime.
 */
#include "hud/menu46.h"

#include <cstdio>

#include "hud/launch_statistics.h"
#include "hud/new_car_notifications.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/game_store_page.h"
#include "state/language_manager.h"
#include "state/one_mission.h"
#include "state/pref_keys.h"
#include "state/utils.h"

namespace vantrel {

namespace {
// An empty reference is skipped, so a scene may lack some of the pages or buttons.
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

bool Chinese() { return LanguageManager::mLanguage == LanguageManager::Chinese; }

// The buffer holds any finite float at the 0 or 1 decimals used here: the largest has 39 digits
// before the point.
std::string Fixed(float value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  return buffer;
}
}  // namespace

const char* Menu46::LoadingCaption(int phase, bool chinese) {
  static const char* const kEnglish[] = {"LOADING.", "LOADING..", "LOADING...", "LOADING..",
                                         "LOADING."};
  static const char* const kChinese[] = {"加载中.", "加载中..", "加载中...", "加载中..", "加载中."};
  if (phase < 1 || phase > 5) return nullptr;
  return chinese ? kChinese[phase - 1] : kEnglish[phase - 1];
}

std::string Menu46::DistanceText(float km, bool chinese) {
  return (chinese ? "总里程 : " : "Total Distance : ") + Fixed(km, 1) + " km";
}

// The product is rounded to a whole number: a speed of 50.2 with an adjustment of 2 reads "100
// km/h".
std::string Menu46::SpeedText(float maxSpeed, float speedAdjust, bool chinese) {
  return (chinese ? "最高速度 : " : "Max Speed : ") + Fixed(maxSpeed * speedAdjust, 0) + " km/h";
}

std::string Menu46::BonusText(int found, bool chinese) {
  return (chinese ? "已找到奖励 <color=orange>$</color> : "
                  : "Bonus <color=orange>$</color> found : ") +
         std::to_string(found) + " / 10";
}

void Menu46::PlayClick() {
  if (AudioSource* a = audioClic.get()) a->Play();
}

// The position must be read before Stop, which may rewind the source. OnEnable sets the music to
// this value when a menu is next enabled.
void Menu46::KeepMusic() {
  if (AudioSource* m = music.get()) {
    Config::AudioTime = m->time();
    m->Stop();
  }
}

void Menu46::FillTotals() {
  const bool zh = Chinese();
  if (Text* t = KMtext.get()) t->text = DistanceText(Config::DistanceKM, zh);
  if (Text* t = Speedtext.get()) t->text = SpeedText(Config::MaxSpeed, Config::SpeedAdjust, zh);
  if (Text* t = Startext.get())
    t->text = BonusText(PlayerPrefs::GetInt(PrefKeys::kFindStars, 0), zh);
  if (Text* t = StarNbLabel.get()) t->text = Utils::FormatSpaceNumber(Config::COINS);
}

// The toggles take their state from the saved settings before the player can click them. The sound
// toggle means mute: on is silent.
void Menu46::Awake() {
  Show(FPS, Config::DEBUG);
  StepLoading = kIdle;
  FillTotals();
  if (Toggle* t = optLefthand.get()) t->setIsOn(Config::leftHand, false);
  if (Toggle* t = optSound.get()) t->setIsOn(Config::muteAll, false);
  // Not in the older menu's own start: without it the quit page would never
  // offer rating.
  setRateAndTabStar();
}

void Menu46::Start() {
  if (!Config::muteAll) AudioListener::setPause(false);
  if (GameObject* clic = GameObject::Find("ClicButton"))
    audioClic = clic->GetComponent<AudioSource>();
  SelectUi("Menu");
  // Once per process: the launch statistics (no request without an address);
  // an installation's first launch also schedules the new-car reminders.
  LaunchStatistics::SendOnce(Ref<Object>(&gameObject()), [] {
    if (Engine* engine = Engine::current()) ScheduleNewCarNotifications(*engine);
  });
}

// The music picks up where the garage or the loading page left it.
void Menu46::OnEnable() {
  AudioSource* m = music.get();
  if (!m || m->isPlaying() || Config::muteMusic) return;
  m->setTime(Config::AudioTime);
  m->Play();
}

void Menu46::OnApplicationPause(bool paused) {
  // Coming back to the application may have set the sound running again, so a muted game pauses
  // the listener once more.
  if (!paused && Config::muteAll) AudioListener::setPause(true);
}

// Hides the main pages first, then shows the one named. A name without a branch, such as "None",
// leaves them all hidden and still becomes StepDraw, so Escape leads from there to the menu. Names
// are compared exactly.
void Menu46::SelectUi(const std::string& ui) {
  for (const Ref<GameObject>* page :
       {&uiMenu, &uiOption, &uiAbout, &uiPub, &uiLoading, &uiStoryMode, &my3DModel})
    Show(*page, false);
  // Chooses the backdrop: background1 for the menu, the story page and unknown names, background2
  // for the rest.
  bool first = true;
  if (ui == "Menu") {
    Show(uiMenu, true);
    Show(my3DModel, true);
  } else if (ui == "About") {
    Show(uiAbout, true);
    first = false;
  } else if (ui == "Option") {
    Show(uiOption, true);
    first = false;
  } else if (ui == "StoryMode") {
    Show(uiStoryMode, true);
  } else if (ui == "Pub") {
    // Promotion and quit share the uiPub page, and its inner parts are not in the hiding loop
    // above. Each of the two branches therefore has to set both parts, or the other's would stay
    // visible.
    Show(uiPub, true);
    Show(uiPubIas, true);
    Show(uiPubQuit, false);
    first = false;
  } else if (ui == "Quit") {
    Show(uiPub, true);
    Show(uiPubQuit, true);
    Show(uiPubIas, false);
    Show(uiPubQuitYNR, showRate);
    Show(uiPubQuitYN, !showRate);
    first = false;
  } else if (ui == "Loading") {
    Show(uiLoading, true);
    first = false;
  }
  if (Image* bg = background.get()) bg->sprite = first ? background1 : background2;
  StepDraw = ui;
}

void Menu46::setRateAndTabStar() {
  int64_t sum = 0;
  if (const auto& all = Config::AllMissions)
    for (const auto& mission : *all)
      if (mission) sum += PlayerPrefs::GetInt(PrefKeys::MissionStars(mission->Id), 0);
  // Rating is offered from 7 stars in total, summed over all missions, and not again once the
  // player has gone to rate. SelectUi uses the result to choose between the two sets of quit
  // buttons.
  showRate = sum > 6 && PlayerPrefs::GetInt(PrefKeys::kAlreadyRate, 0) == 0;
}

void Menu46::onClickOption() {
  PlayClick();
  SelectUi("Option");
}
void Menu46::onClickAbout() {
  PlayClick();
  SelectUi("About");
}
void Menu46::onClickPub() {
  PlayClick();
  SelectUi("Pub");
}
void Menu46::onClickStoryMode() {
  PlayClick();
  SelectUi("StoryMode");
}
void Menu46::onClickBack() {
  PlayClick();
  SelectUi("Menu");
}
void Menu46::onClickQuitNo() {
  PlayClick();
  SelectUi("Menu");
}
void Menu46::onClickQuitYes() { Application::Quit(); }

void Menu46::onClickQuitRate() {
  PlayClick();
  // The mark is saved before the store page opens, so it holds even if the player does not return
  // to the game.
  if (PlayerPrefs::GetInt(PrefKeys::kAlreadyRate, 0) == 0) {
    PlayerPrefs::SetInt(PrefKeys::kAlreadyRate, 1);
    PlayerPrefs::Save();
  }
  // Rating is done on the game's store page.
  GameStorePage::Open();
}

// The options are saved when written, so a crash or a kill keeps them.
void Menu46::onClickOptionSound() {
  PlayClick();
  const Toggle* t = optSound.get();
  if (!t) return;
  Config::muteAll = t->isOn();
  PlayerPrefs::SetInt(PrefKeys::kMuteAll, Config::muteAll ? 1 : 0);
  PlayerPrefs::Save();
  AudioListener::setPause(Config::muteAll);
}

void Menu46::onClickOptionLefthand() {
  PlayClick();
  const Toggle* t = optLefthand.get();
  if (!t) return;
  Config::leftHand = t->isOn();
  PlayerPrefs::SetInt(PrefKeys::kLeftHand, Config::leftHand ? 1 : 0);
  PlayerPrefs::Save();
}

void Menu46::onClickGarage() {
  // The position is taken while this scene's music source still exists; loading the garage comes
  // last.
  KeepMusic();
  SelectUi("None");
  SceneManager::LoadScene("Garage");
}

// Resets the timers and the caption phase so that a second visit to the page again waits the full
// minimum time.
void Menu46::onClickLoading() {
  PlayClick();
  SelectUi("Loading");
  StepLoading = kLoading;
  countWait2Sec = 0;
  countLoadingLabel = 0;
  StepLoadingLabel = 0;
  KeepMusic();
  Show(BtGo, false);
  Show(BtPleasewait, false);
  Show(BtLoading, true);
  Show(BtHome, true);
  loadingLevel = SceneManager::LoadSceneAsync(kPlayScene);
  // Holds the finished scene back until the player presses the go button; without it the game
  // could start by itself during the loading page.
  loadingLevel->allowSceneActivation = false;
}

void Menu46::onClickPlay() {
  // Both checks matter: StepLoading stays at kReady after a start, and it is the emptied
  // loadingLevel that makes a second click do nothing.
  if (StepLoading != kReady || !loadingLevel) return;
  PlayClick();
  loadingLevel->allowSceneActivation = true;
  loadingLevel.reset();
  Show(BtGo, false);
  Show(BtHome, false);
  Show(BtPleasewait, true);
}

// Back to the menu scene, whether a load is pending or not: the pending
// load gives way to the menu and nothing of it stays.
void Menu46::onClickPlayAbort() {
  // The load may already be released and forgotten by onClickPlay, as Escape still leads here
  // while the page reads "Loading".
  if (loadingLevel) loadingLevel->allowSceneActivation = true;
  loadingLevel.reset();
  StepLoading = kIdle;
  SceneManager::LoadScene("Menu");
}

void Menu46::Update() {
  if (StepLoading == kLoading) {
    // Real time: the menu may be reached from a paused game.
    const float dt = Time::unscaledDeltaTime();
    countWait2Sec += dt;
    countLoadingLabel += dt;
    if (countLoadingLabel > kCaptionSeconds) {
      countLoadingLabel = 0;
      // Phases run 1 to 5 and then 0, each a little over 0.2 seconds. Phase 0 has no caption, so
      // the single dot of phase 5 stays through it and into phase 1.
      StepLoadingLabel = (StepLoadingLabel + 1) % 6;
      if (const char* caption = LoadingCaption(StepLoadingLabel, Chinese()))
        if (Text* t = Loading.get()) t->text = caption;
    }
    // Both conditions must hold: a load that is ready after 1 second still waits until 3.8 seconds
    // have passed, and a slow one waits for its progress.
    if (countWait2Sec > kMinLoadingSeconds && loadingLevel &&
        loadingLevel->progress() > kReadyProgress) {
      StepLoading = kReady;
      Show(BtGo, true);
      Show(BtLoading, false);
    }
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (StepDraw == "Menu") {
      PlayClick();
      SelectUi("Quit");
    } else if (StepDraw == "Loading") {
      onClickPlayAbort();
    } else {
      PlayClick();
      SelectUi("Menu");
    }
  }
}

}  // namespace vantrel
