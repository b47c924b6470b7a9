/*
 * Runs the pause dialog as an immediate-mode pass. The back key and the resume, respawn and retry
 * buttons go through askForPause to the overlay, which reports back through PauseChanged; entering
 * a pause hides the driving controls and prepares the captions. OnGUI draws from those prepared
 * members while Config::Step is stepPause, gathers the presses, and then runs the matching
 * onClick_ method. The setting handlers change the shown member, Config and PlayerPrefs together,
 * so the three stay in step. Awake has to run first, because it looks up the scene objects the
 * other methods use.
 */
#include "hud/pause_gui.h"

#include "controls/gui_pad.h"
#include "controls/input_sources.h"
#include "controls/manage_gui.h"
#include "missions/manage_mission.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/store/preferences.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/manage_quality.h"
#include "state/pref_keys.h"

namespace vantrel {

namespace {
// Above the overlay's buttons and the HUD, below nothing of the older layer.
constexpr int kDialogDepth = -15;
constexpr float kWidth = 520, kHeight = 416;

// Works on a copy, so the skin's own style keeps its name, alignment and size for whoever draws
// next. The size is cut to a whole number: 20 at a height ratio of 1.33 gives 26.6 and becomes 26.
GUIStyle Styled(const GUIStyle& base, const char* name, float fontSize) {
  GUIStyle style = base;
  style.name = name;
  style.alignment = TextAnchor::MiddleCenter;
  style.fontSize = static_cast<int>(fontSize);
  return style;
}

// Null when no mission manager is set, so callers test the result before using it.
ManageMission* Missions() { return Config::myMissionManager.get(); }

bool KnownPadMode(int mode) {
  return mode == Config::padButtons || mode == Config::padWheel || mode == Config::padTilt;
}
}  // namespace

void PauseGui::Awake() {
  // The control choice that start-up loaded stays: forcing buttons here, as
  // a dialog offering only buttons could, would drop the player's wheel or
  // tilt at every load of the driving screen. Only a value the dialog does
  // not know falls back to buttons.
  if (!KnownPadMode(Config::PadMode)) Config::PadMode = Config::padButtons;
  // The objects are looked up once and kept as references. Each use tests its reference again, so
  // a scene without one of them just skips that step.
  allControl = GameObject::Find("AllControls");
  if (GameObject* fps = GameObject::Find(ManageQuality::kObjectName))
    myQuality = fps->GetComponent<ManageQuality>();
  if (GameObject* control = GameObject::Find("GuiControl"))
    myGui = control->GetComponent<ManageGUI>();
  // Brings the pads in line with the loaded mode without going through SelectControl, which would
  // also write the store.
  ShowPads(Config::PadMode);
}

void PauseGui::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // The overlay may be gone with its scene; the back key then does nothing.
  if (myGui.get()) askForPause();
}

bool PauseGui::askForPause() {
  ManageGUI* gui = myGui.get();
  if (!gui) return false;
  // The overlay tells PauseChanged through its link.
  return gui->AskForPause();
}

// The controls follow the pause in both directions, but the dialog is prepared only on the way in.
void PauseGui::PauseChanged(bool paused) {
  if (GameObject* controls = allControl.get()) controls->SetActive(!paused);
  if (paused) InitPauseDiag();
}

// Derived from the shared step rather than a flag of its own, so the dialog cannot stay up after
// the step has moved on.
bool PauseGui::dialogShown() const { return Config::Step == Config::stepPause; }

// Reuses the click handlers to set the caption and the selection, so opening the dialog also
// applies and saves the current mode again.
void PauseGui::InitPauseDiag() {
  if (Config::PadMode == Config::padWheel) {
    onClick_ControlWheel();
  } else if (Config::PadMode == Config::padTilt) {
    onClick_ControlGyro();
  } else {
    onClick_ControlButton();
  }
  // The thumb goes to the middle or an end of the track, not to where the finger left it: released
  // at 0.4, which is normal quality, it comes back at 0.5. Each of the three positions maps back
  // to its own level in QualityOfSlider.
  sliderQuality = Config::Quality < 0 ? 0.f : Config::Quality == 0 ? 0.5f : 1.f;
  ShowQualityCaption();
  const bool mission = Config::MissionStep != Config::mstepNone;
  // One button carries both captions and runs onClick_Retry in either case; only the text depends
  // on the mission.
  textRespawn = mission ? LanguageManager::Pick("放弃任务", "ABORT MISSION")
                        : LanguageManager::Pick("复原", "RESPAWN");
  btRetryingMission = mission;
  optLefthand = Config::leftHand;
}

void PauseGui::ShowQualityCaption() {
  if (Config::Quality < 0) {
    textQuality = LanguageManager::Pick("画质：低", "Quality : Low");
  } else if (Config::Quality == 0) {
    textQuality = LanguageManager::Pick("画质：普通", "Quality : Normal");
  } else {
    textQuality = LanguageManager::Pick("画质：高", "Quality : High");
  }
}

void PauseGui::onClick_ControlButton() { SelectControl(Config::padButtons); }
void PauseGui::onClick_ControlWheel() { SelectControl(Config::padWheel); }
void PauseGui::onClick_ControlGyro() { SelectControl(Config::padTilt); }

// Only tilt hides the right pad, so wheel mode shows both pads and buttons mode the right one
// alone.
void PauseGui::ShowPads(int padMode) {
  // The wheel steers in its own mode and the right pad in the buttons one;
  // tilting needs neither.
  ManageGUI* gui = myGui.get();
  if (!gui) return;
  if (GuiImage* steer = gui->guiSteerPad.get())
    steer->gameObject().SetActive(padMode == Config::padWheel);
  if (GuiImage* right = gui->guiRightPad.get())
    right->gameObject().SetActive(padMode != Config::padTilt);
}

// The single path for changing the control mode. The dialog's selection, Config::PadMode, the
// overlay's pads and the stored value are all set here, so a new mode needs a caption branch here,
// a case in KnownPadMode and a rule in ShowPads.
void PauseGui::SelectControl(int padMode) {
  ctrlSelected = padMode;
  if (padMode == Config::padWheel) {
    textControl = LanguageManager::Pick("操控：方向盘", "Control : Wheel");
  } else if (padMode == Config::padTilt) {
    textControl = LanguageManager::Pick("操控：重力感应", "Control : Tilt");
  } else {
    textControl = LanguageManager::Pick("操控：按键", "Control : Buttons");
  }
  Config::PadMode = padMode;
  ShowPads(padMode);
  // The way the device is held as the player picks tilt is straight ahead.
  if (padMode == Config::padTilt)
    if (InputGyro* tilt = FindObjectOfType<InputGyro>()) {
      tilt->UpdateMe();
      tilt->ResetRoll();
    }
  PlayerPrefs::SetInt(PrefKeys::kPad, padMode);
  PlayerPrefs::Save();
}

// Config::leftHand is set before the overlay's SetControlRect is called, so the new value is
// already in place when that call runs.
void PauseGui::onClickOptionLefthand(bool on) {
  optLefthand = on;
  Config::leftHand = on;
  PlayerPrefs::SetInt(PrefKeys::kLeftHand, on ? 1 : 0);
  PlayerPrefs::Save();
  if (ManageGUI* gui = myGui.get()) gui->SetControlRect();
}

// The toggle has no direction of its own. It resumes here because OnGUI offers the button only
// while the game is paused.
void PauseGui::onClick_Resume() { askForPause(); }

// Leaves the pause first and calls the mission manager afterwards; without a manager the press
// only resumes.
void PauseGui::onClick_RetryingMission() {
  askForPause();
  if (ManageMission* missions = Missions()) missions->onClickRetryingMission();
}

// Despite its name this serves the respawn or abort button; the retry button runs
// onClick_RetryingMission.
void PauseGui::onClick_Retry() {
  askForPause();
  if (ManageMission* missions = Missions()) missions->onClickAbortMission();
}

// The scene is left without the toggle, so the clock stopped by the pause has to be set running
// here or the next scene would start frozen.
void PauseGui::onClick_Garage() {
  Time::setTimeScale(1);
  SceneManager::LoadScene("Garage");
}

std::string PauseGui::HomeScene() { return SceneManager::Exists("Menu") ? "Menu" : "MainMenu"; }

void PauseGui::onClick_Home() {
  Time::setTimeScale(1);
  SceneManager::LoadScene(HomeScene());
}

int PauseGui::QualityOfSlider(float v) {
  if (v < 1.f / 3.f) return -1;
  if (v > 2.f / 3.f) return 1;
  return 0;
}

// Takes the raw slider position but hands the manager only 0, 0.5 or 1. A v of 0.7 lies above two
// thirds, so quality 1 is stored and SetQuality gets 1, while the thumb stays at 0.7.
void PauseGui::onClick_Quality(float v) {
  sliderQuality = Mathf::Clamp01(v);
  const int quality = QualityOfSlider(sliderQuality);
  Config::Quality = quality;
  if (ManageQuality* manager = myQuality.get())
    manager->SetQuality(quality < 0 ? 0.f : quality == 0 ? 0.5f : 1.f);
  PlayerPrefs::SetInt(PrefKeys::kQuality, quality);
  PlayerPrefs::Save();
  ShowQualityCaption();
}

void PauseGui::DrawSlider(const Rect& track) {
  const std::shared_ptr<GUISkin> skin = GUI::skin();
  GUI::Box(track, "");
  const float thumbW = track.height;
  // The thumb is as wide as the track is high, so its left edge travels the track's width less its
  // own. With a track of 440 by 32 that is 408, and a value of 0.5 puts it 204 from the left end.
  const Rect thumb(track.x + sliderQuality * (track.width - thumbW), track.y, thumbW, track.height);
  // The track answers a held finger; the thumb follows it and the quality
  // changes as the finger crosses a third.
  if (!GUI::RepeatButton(track, "", Styled(skin->box, kQualityStyle, 1))) {
    GUI::Box(thumb, "", skin->button);
    return;
  }
  GUI::Box(thumb, "", skin->button);
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Vector2 at = GUIUtility::TouchToGUIPoint(Input::GetTouch(i).position);
    // Only the height is tested. A finger that slides past either end still counts and is clamped
    // to 0 or 1.
    if (at.y < track.y || at.y > track.y + track.height) continue;
    // Half a thumb is taken off so that the thumb centres under the finger: 220 into a 440 by 32
    // track gives (220 - 16) / 408 = 0.5.
    const float v = Mathf::Clamp01((at.x - track.x - thumbW / 2) / (track.width - thumbW));
    // Saves only when the level changes. Within one third just the thumb moves, so a held finger
    // does not write the store on every pass.
    if (QualityOfSlider(v) != Config::Quality) {
      onClick_Quality(v);
    } else {
      sliderQuality = v;
    }
    break;
  }
}

void PauseGui::OnGUI() {
  if (!dialogShown()) return;
  GUI::setSkin(Config::guiskin);
  const std::shared_ptr<GUISkin> skin = GUI::skin();
  const float wr = Config::WidthRatio, hr = Config::HeightRatio;
  const float left = (Config::FictifWidth - kWidth) / 2, top = (Config::FictifHeight - kHeight) / 2;
  // Places a rectangle given in dialog units on the screen: the centring offset is added first,
  // then the ratio applied. If FictifWidth were 800, left would be 140, and x = 20 at a ratio of
  // 1.5 would land on 240.
  const auto at = [&](float x, float y, float w, float h) {
    return Rect((left + x) * wr, (top + y) * hr, w * wr, h * hr);
  };
  const int oldDepth = GUI::depth();
  GUI::setDepth(kDialogDepth);
  GUIStyle box = Styled(skin->box, kBoxStyle, 26 * hr);
  // Styled centres the text vertically, which would put the title behind the buttons, so it is
  // moved to the top edge.
  box.alignment = TextAnchor::UpperCenter;
  box.padding = RectOffset(8, 8, static_cast<int>(10 * hr), 8);
  GUI::Box(at(0, 0, kWidth, kHeight), LanguageManager::Pick("暂停", "PAUSE"), box);

  const float font = 20 * hr;
  const auto button = [&](const char* style, float x, float y, float w, const std::string& text) {
    return GUI::Button(at(x, y, w, 46), text, Styled(skin->button, style, font));
  };
  // Collected first and acted on after the pass's state is restored: an
  // action may load a scene or resume.
  GUIStyle label = Styled(skin->label, "PauseQualityText", font);
  // The control choice: its caption over its three icons, the selected one
  // marked.
  GUI::Label(at(20, 40, 480, 26), textControl, label);
  const auto choice = [&](const char* style, int mode, float x, const std::string& text) {
    return button(style, x, 68, 153, (ctrlSelected == mode ? "> " : "") + text);
  };
  const bool ctrlButtons =
      choice(kControlStyle, Config::padButtons, 20, LanguageManager::Pick("按键", "Buttons"));
  const bool ctrlWheel =
      choice(kControlWheelStyle, Config::padWheel, 183, LanguageManager::Pick("方向盘", "Wheel"));
  const bool ctrlGyro =
      choice(kControlGyroStyle, Config::padTilt, 347, LanguageManager::Pick("重力感应", "Tilt"));
  const std::string hand =
      std::string(optLefthand ? "[x] " : "[ ] ") + LanguageManager::Pick("左手模式", "Left hand");
  const bool lefthand = button(kLefthandStyle, 20, 122, 480, hand);
  GUI::Label(at(20, 174, 480, 26), textQuality, label);
  DrawSlider(at(40, 202, 440, 32));
  const bool resume = button(kResumeStyle, 20, 244, 235, LanguageManager::Pick("继续", "RESUME"));
  const bool respawn = button(kRespawnStyle, 265, 244, 235, textRespawn);
  // The flag is tested first, so outside a mission the button is neither drawn nor pressable and
  // its row stays empty.
  const bool retry =
      btRetryingMission &&
      button(kRetryStyle, 20, 300, 480, LanguageManager::Pick("重新开始任务", "RETRY MISSION"));
  const bool garage = button(kGarageStyle, 20, 356, 235, LanguageManager::Pick("车库", "GARAGE"));
  const bool home = button(kHomeStyle, 265, 356, 235, LanguageManager::Pick("主页", "HOME"));
  GUI::setDepth(oldDepth);

  if (ctrlButtons) onClick_ControlButton();
  if (ctrlWheel) onClick_ControlWheel();
  if (ctrlGyro) onClick_ControlGyro();
  if (lefthand) onClickOptionLefthand(!optLefthand);
  // At most one of these runs per pass, since each may end the pause or leave the scene.
  if (resume) {
    onClick_Resume();
  } else if (respawn) {
    onClick_Retry();
  } else if (retry) {
    onClick_RetryingMission();
  } else if (garage) {
    onClick_Garage();
  } else if (home) {
    onClick_Home();
  }
}

}  // namespace vantrel
