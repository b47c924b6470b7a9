/*
 * Measures frames per real second and, after too many slow ones, pauses the game and asks whether
 * to lower the quality. Config::Step carries the state: Update counts slow seconds only in
 * stepInGame, ShowDialog moves to stepPauseLowFps, OnGUI draws only in that step, and either
 * answer leaves it through HideDialog.
 */
#include "state/fps.h"

#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/manage_quality.h"
#include "state/pref_keys.h"

namespace vantrel {

namespace {
// Above the driving screen's other immediate-mode controls.
constexpr int kDialogDepth = -20;

GUIStyle NamedCopy(const GUIStyle& base, const char* name) {
  GUIStyle style = base;
  style.name = name;
  return style;
}
}  // namespace

void Fps::Start() {
  if (GameObject* holder = GameObject::Find(kObjectName))
    myQuality = holder->GetComponent<ManageQuality>();
  countLowFps = 0;
  lastTime = Time::unscaledTimeAsDouble();
  nbFPS = 0;
}

void Fps::Update() {
  const double now = Time::unscaledTimeAsDouble();
  // Frames inside the interval are only counted; the first one at or past a full second closes it
  // and does the checks below.
  if (now - lastTime < 1.0) {
    ++currentFPS;
    return;
  }
  // Quality below 0 is already the lowered setting, so no slow seconds are counted there.
  if (Config::checkLowFps && currentFPS < Config::constLowFps &&
      Config::Step == Config::stepInGame && Config::Quality >= 0) {
    ++countLowFps;
    // With a limit of 10, the count must reach 11.
    if (countLowFps > kSlowSecondsToFire) {
      Config::checkLowFps = false;
      PlayerPrefs::SetInt(PrefKeys::kCheckLowFps,
                          PlayerPrefs::GetInt(PrefKeys::kCheckLowFps, 0) + 1);
      PlayerPrefs::Save();
      ShowDialog();
    }
  }
  lastTime = now;
  nbFPS = currentFPS;
  currentFPS = 0;
}

void Fps::ShowDialog() {
  Config::Step = Config::stepPauseLowFps;
  Config::showGUI = false;
  AudioListener::setPause(true);
  Time::setTimeScale(0);
}

void Fps::HideDialog() {
  // Not stepInGame: slow seconds stay uncounted until other code moves the step on.
  Config::Step = Config::stepInGameButNotReady;
  Config::showGUI = true;
  // A muted game keeps its audio paused after the dialog closes.
  if (!Config::muteAll) AudioListener::setPause(false);
  Time::setTimeScale(1);
}

bool Fps::dialogShown() const { return Config::Step == Config::stepPauseLowFps; }

void Fps::onClick_FpsIncreasePerf() {
  Config::Quality = -1;
  if (ManageQuality* quality = myQuality.get()) quality->SetQuality(0);
  HideDialog();
}

void Fps::onClick_FpsNo() { HideDialog(); }

void Fps::OnGUI() {
  if (!dialogShown()) return;
  const std::shared_ptr<GUISkin> skin = Config::guiskin ? Config::guiskin : GUI::skin();
  const float wr = Config::WidthRatio, hr = Config::HeightRatio;
  // Centred on the virtual 800 x 480 screen, whatever its widened side.
  const float left = (Config::FictifWidth - 420) / 2, top = (Config::FictifHeight - 240) / 2;
  // Maps dialog coordinates to the screen. At 800 x 480 the corner is (190, 120), so the first
  // button's x of 30 becomes 220 before scaling by wr.
  const auto at = [&](float x, float y, float w, float h) {
    return Rect((left + x) * wr, (top + y) * hr, w * wr, h * hr);
  };
  const int oldDepth = GUI::depth();
  GUI::setDepth(kDialogDepth);

  GUIStyle box = skin->box;
  box.alignment = TextAnchor::UpperCenter;
  box.wordWrap = true;
  box.fontSize = static_cast<int>(22 * hr);
  box.padding = RectOffset(16, 16, static_cast<int>(28 * hr), 8);
  GUI::Box(at(0, 0, 420, 240),
           LanguageManager::Pick("游戏运行不够流畅。\n要降低画质吗？",
                                 "The game is running slowly.\nLower the graphics quality?"),
           box);

  GUIStyle button = skin->button;
  button.alignment = TextAnchor::MiddleCenter;
  button.fontSize = static_cast<int>(22 * hr);
  const GUIStyle yes = NamedCopy(button, kIncreasePerfStyle);
  const GUIStyle no = NamedCopy(button, kNoStyle);
  const bool lower =
      GUI::Button(at(30, 150, 170, 64), LanguageManager::Pick("降低画质", "Lower quality"), yes);
  const bool keep = GUI::Button(at(220, 150, 170, 64), LanguageManager::Pick("不用", "No"), no);
  GUI::setDepth(oldDepth);
  // Acted on only after both buttons are drawn and the old depth is restored, so a click cannot
  // cut the drawing short.
  if (lower) {
    onClick_FpsIncreasePerf();
  } else if (keep) {
    onClick_FpsNo();
  }
}

}  // namespace vantrel
