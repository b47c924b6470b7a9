/*
 * Shows the speed, the fuel gauge and the missions button, and keeps the trip figures behind them.
 * Awake loads fuel, distance and top speed from the preferences, and Start lays out the rectangles
 * and counts the missions won. Update then advances the blinking, adds distance and burns fuel,
 * and OnGUI draws the result and handles the button. Fuel is a fraction of a full tank and burns
 * only outside missions, while distance grows during missions too. Distance and top speed are
 * written back on pause, quit and destruction.
 */
#include "car/tool_board.h"

#include <cmath>

#include "car/car_physics.h"
#include "car/gui_format.h"
#include "platform/core/time.h"
#include "platform/store/preferences.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/one_mission.h"
#include "state/pref_keys.h"

namespace vantrel {

namespace {
// The distance figure counts 0.003 per metre; a full tank lasts 3333 m.
constexpr float kDistancePerMetre = 0.003f;
constexpr float kFuelPerMetre = 0.0003f;
// The button alternates every half second until the clock reaches 40.
constexpr float kBlinkEnd = 40;

void StoreFullTank() {
  PlayerPrefs::SetFloat(PrefKeys::kFuel, 1.0f);
  PlayerPrefs::Save();
}
}  // namespace

void ToolBoard::Awake() {
  initFont = false;
  if (GameObject* player = GameObject::Find("Player"))
    myAircraft = player->GetComponent<CarPhysics>();
  FillFuelCL = PlayerPrefs::GetFloat(PrefKeys::kFuel, 1.0f);
  // An empty tank (or a value that is no number at all) starts full.
  if (!(FillFuelCL > 0)) {
    FillFuelCL = 1;
    StoreFullTank();
  }
  Config::DistanceKM = PlayerPrefs::GetFloat(PrefKeys::kDistanceKm, 0.0f);
  Config::MaxSpeed = PlayerPrefs::GetFloat(PrefKeys::kMaxSpeed, 0.0f);
}

Rect ToolBoard::DefaultPauseRect() {
  const float b = 96 * Config::WidthRatio;
  return Rect(0, 0, 0.72f * b, 0.72f * b);
}

// Each rectangle hangs below the one before it, starting from the pause button, so the order of
// these steps matters. The sizes use the width ratio of this moment; a later change of ratio does
// not move them.
void ToolBoard::Start() {
  const float r = Config::WidthRatio;
  const Rect P = pauseRect ? pauseRect() : DefaultPauseRect();
  // At ratio 1 a bar measures 115.2 by 22.5.
  const float w = 256 * 0.45f * r, h = 50 * 0.45f * r;
  rectImgSpeed = Rect(0, P.y + P.height - 2 * r, w, h);
  tailleTexte = Mathf::RoundToInt(16 * r);
  rectLabelSpeed = Rect(0.296875f * w, rectImgSpeed.y, 6.0f * static_cast<float>(tailleTexte), h);
  // Pixels 245 and 58 of the 256-pixel gauge picture.
  fillwaterMax = 0.95703125f * w;
  fillwaterMin = 0.2265625f * w;
  rectTexture = Rect(0, rectImgSpeed.y + rectImgSpeed.height + 4 * r, w, h);
  // The fill starts with no width; OnGUI sets it from the fuel before drawing.
  rectTextureFill = Rect(rectTexture.x + fillwaterMin, rectTexture.y, 0, h);
  rectMissions = Rect(0, rectTexture.y + rectTexture.height + 4 * r, w, 0.5f * w);
  // Counting reads one preference per mission, so the result is kept and counted again only when a
  // mission ends.
  missionsWon_ = MissionsWon();
  lastMissionStep_ = Config::MissionStep;
}

// Returns null as long as there is no player with a CarPhysics, so callers must check; they then
// show and count a speed of 0.
CarPhysics* ToolBoard::car() {
  // The car may be made after the board (a scene that builds it later).
  if (!myAircraft)
    if (GameObject* player = GameObject::Find("Player"))
      myAircraft = player->GetComponent<CarPhysics>();
  return myAircraft.get();
}

void ToolBoard::Update() {
  if (warnMission) {
    // At countM 0.5 the floor is 0 and the button looks normal; at 1.5 it is 1 and the button
    // looks active.
    mActive = static_cast<long>(std::floor(countM)) % 2 != 0;
    countM += 2 * Time::deltaTime();
    if (countDisable > 0 || countM >= kBlinkEnd) {
      // The blinking must end in the normal state, because OnGUI applies mActive one last time
      // before it drops warnMissionGUI.
      mActive = false;
      warnMission = false;
    }
  }
  // A mission just ended (won or not): the count of missions won may have
  // grown.
  if (Config::MissionStep != lastMissionStep_) {
    lastMissionStep_ = Config::MissionStep;
    if (Config::MissionStep == Config::mstepNone) missionsWon_ = MissionsWon();
  }
  if (Config::Step != Config::stepInGame) return;
  const CarPhysics* physics = car();
  // The absolute value makes reversing count as distance and burn fuel as well.
  const float metres = (physics ? std::fabs(physics->Speed) : 0.0f) * Time::deltaTime();
  Config::DistanceKM += metres * kDistancePerMetre;
  if (Config::MissionStep != Config::mstepNone) return;
  // Driving 100 m takes 0.03 of the tank.
  FillFuelCL -= metres * kFuelPerMetre;
  // Running dry refills the tank at once, so the fraction stays above zero and the gauge jumps
  // back to full.
  if (FillFuelCL <= 0) {
    FillFuelCL = 1;
    StoreFullTank();
  }
}

void ToolBoard::OnGUI() {
  GUI::setSkin(Config::guiskin);
  // The depth is shared by whatever draws through GUI, so the old value is put back at the end.
  const int oldDepth = GUI::depth();
  GUI::setDepth(kGuiDepth);
  const std::shared_ptr<GUISkin> skin = GUI::skin();
  if (!initFont) {
    // The sizes go into the skin's own styles and last, so one pass is enough; it needs the text
    // size that Start works out.
    initFont = true;
    SetStyleFontSize(*skin, "GameLabelSpeed", tailleTexte);
    SetStyleFontSize(*skin, "GameLabelDist",
                     Mathf::RoundToInt(0.8f * static_cast<float>(tailleTexte)));
    SetStyleFontSize(*skin, "MissionsBT",
                     Mathf::RoundToInt(1.1f * static_cast<float>(tailleTexte)));
  }
  if (warnMissionGUI) {
    if (GUIStyle* style = MutableStyle(*skin, "MissionsBT"))
      style->normal.background = mActive ? missionActive : missionNormal;
    if (!warnMission) warnMissionGUI = false;
  }
  const CarPhysics* physics = car();
  const float speed = physics ? physics->Speed : 0.0f;
  if (SpeedTxt) GUI::DrawTexture(rectImgSpeed, SpeedTxt);
  GUI::Label(rectLabelSpeed, FormatFixed(speed * Config::SpeedAdjust, 0) + " km/h",
             "GameLabelSpeed");

  if (Config::MissionStep == Config::mstepNone) {
    // The width covers only the span between the two gauge marks: with a bar 115.2 wide, half a
    // tank gives about 42.
    rectTextureFill.width = (fillwaterMax - fillwaterMin) * FillFuelCL;
    if (JaugeFill) GUI::DrawTexture(rectTextureFill, JaugeFill);
    // Drawn after the fill, so the gauge picture lies on top of it.
    if (JaugeFuel) GUI::DrawTexture(rectTexture, JaugeFuel);
    // The list opens only from free ride, driving or waiting: never over
    // the low-frame-rate dialog, a lost run or the list itself.
    if (GUI::Button(rectMissions, MissionsLabel(missionsWon_), "MissionsBT") &&
        (Config::Step == Config::stepInGame || Config::Step == Config::stepInGameButNotReady) &&
        showMissions)
      showMissions();
  }
  GUI::setDepth(oldDepth);
}

void ToolBoard::OnDisable() {
  // The second disabling stops the blinking.
  if (countDisable <= 0) ++countDisable;
}

// A mission counts as won once its stored stars exceed zero; one with no stored entry reads 0 and
// does not count.
int ToolBoard::MissionsWon() {
  if (!Config::AllMissions) return 0;
  int won = 0;
  for (const auto& mission : *Config::AllMissions)
    if (mission && PlayerPrefs::GetInt(PrefKeys::MissionStars(mission->Id), 0) > 0) ++won;
  return won;
}

// The total shown is the constant kMissionCount, not the length of the loaded list.
std::string ToolBoard::MissionsLabel(int won) {
  const char* prefix =
      LanguageManager::mLanguage == LanguageManager::Chinese ? "任务 \n" : "Mission \n";
  return prefix + std::to_string(won) + "/" + std::to_string(kMissionCount);
}

void ToolBoard::SaveTrip() {
  PlayerPrefs::SetFloat(PrefKeys::kDistanceKm, Config::DistanceKM);
  PlayerPrefs::SetFloat(PrefKeys::kMaxSpeed, Config::MaxSpeed);
  PlayerPrefs::Save();
}

void ToolBoard::OnDestroy() { SaveTrip(); }

void ToolBoard::OnApplicationPause(bool paused) {
  // A suspended app can be ended without a quit or destroy call, so the trip is saved as soon as
  // the pause begins.
  if (paused) SaveTrip();
}

void ToolBoard::OnApplicationQuit() { SaveTrip(); }

}  // namespace vantrel
