/*
 * Lays out, animates and draws a city map in the top-right corner, either as a window that follows
 * the car or as the whole picture with its markers. StartMe derives the pixel sizes and finds the
 * car and the mission spots; OnGUI draws nothing before it has run. The show and hide calls only
 * set Step and the starting width, Update then moves currentW and rectMap towards the new size,
 * and OnGUI picks what to draw from Step.
 */
#include "hud/map_gui.h"

#include <algorithm>
#include <string>

#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {

namespace {
constexpr const char* kMissionLabelStyle = "GameLabelMission";
constexpr float kWholeToMini = 3.3f;
constexpr float kMiniPlayerShare = 0.1f;
constexpr float kWholeMarkerShare = 0.05f;
constexpr float kStarShare = 0.6f;
constexpr float kLabelDrop = 0.16f;  // of a marker's height, below its top

Rect CenteredSquare(Vector2 centre, float side) {
  return Rect(centre.x - side / 2, centre.y - side / 2, side, side);
}
}  // namespace

MapGui::Sizes MapGui::ComputeSizes(float miniSide, float screenHeight) {
  Sizes s{};
  s.wMiniMap = miniSide;
  s.wWholeMap = std::min(screenHeight, kWholeToMini * miniSide);
  s.wMiniPlayer = kMiniPlayerShare * miniSide;
  s.wWholePlayer = kWholeMarkerShare * s.wWholeMap;
  s.wWholeLevel = kWholeMarkerShare * s.wWholeMap;
  s.wStar = kStarShare * s.wWholeLevel;
  s.ratioMap2D3D = s.wWholeMap / kWorldSize;
  return s;
}

// A car at the origin with zoom 0.3 gives a window from 0.35 to 0.65 on both axes. The result is
// not clamped: at x = 1700, the edge of the world, the window runs from 0.85 to 1.15. Without a
// layout the division would be by zero, so the window then starts at the corner.
Rect MapGui::MiniWindow(Vector3 car, const Sizes& s, float zoom) {
  if (s.wWholeMap <= 0) return Rect(0, 0, zoom, zoom);
  const float x = (s.ratioMap2D3D * car.x + s.wWholeMap / 2) / s.wWholeMap - zoom / 2;
  const float y = (s.ratioMap2D3D * car.z + s.wWholeMap / 2) / s.wWholeMap - zoom / 2;
  return Rect(x, y, zoom, zoom);
}

// World z grows upwards but GUI y grows downwards, so z is subtracted here while x is added
// through ProjectionMap.
Rect MapGui::MarkerBox(Vector3 spot) const {
  const Vector2 centre(rectMap.x + ProjectionMap(spot.x),
                       rectMap.y + wWholeMap / 2 - ratioMap2D3D * spot.z);
  return CenteredSquare(centre, wWholeLevel);
}

Rect MapGui::WholePlayerBox(Vector3 car) const {
  const Vector2 centre(rectMap.x + ProjectionMap(car.x),
                       rectMap.y + wWholeMap / 2 - ratioMap2D3D * car.z);
  return CenteredSquare(centre, wWholePlayer);
}

bool MapGui::TargetBox(Rect& out) const {
  Vector3 at;
  if (!target || !target(at) || wWholeMap <= 0) return false;
  // On the fully open map the target is placed like a mission spot. The code below needs the
  // minimap's window, which OnGUI refreshes in rectMiniMap before it calls this.
  if (Step == kStepWhole) {
    out = MarkerBox(at);
    return true;
  }
  // The target's place in the picture (0..1, origin bottom left), then in
  // the minimap's window of it.
  const float u = (ratioMap2D3D * at.x + wWholeMap / 2) / wWholeMap;
  const float v = (ratioMap2D3D * at.z + wWholeMap / 2) / wWholeMap;
  const Rect w = rectMiniMap;
  if (w.width <= 0 || w.height <= 0) return false;
  // Clamping keeps a target outside the window visible at the border. With a window starting at
  // 0.35 and 0.3 wide, a target at u = 0.8 gives 1.5, which becomes 0.95. The vertical share is
  // flipped below because the picture's origin is at the bottom.
  const float fx = std::clamp((u - w.x) / w.width, 0.05f, 0.95f);
  const float fy = std::clamp((v - w.y) / w.height, 0.05f, 0.95f);
  const Vector2 centre(rectMap.x + fx * rectMap.width, rectMap.y + (1 - fy) * rectMap.height);
  out = CenteredSquare(centre, 0.8f * wMiniPlayer);
  return true;
}

// The overlay may have run the set-up already; a second run would put the view back to the
// minimap.
void MapGui::Start() {
  if (!started_) StartMe();
}

void MapGui::FindCarAndSpots() {
  if (GameObject* player = GameObject::Find("Player")) playerPosition = &player->transform();
  allLevelPositions.clear();
  if (GameObject* missions = GameObject::Find("Missions"))
    for (StartMission* spot : missions->GetComponentsInChildren<StartMission>(true))
      allLevelPositions.emplace_back(spot);
}

// Can run again after a change of window size, so everything derived from the screen is computed
// anew. An open or moving whole map falls back to the minimap, since its old widths no longer fit.
void MapGui::StartMe() {
  started_ = true;
  laidOutWidth_ = Screen::width();
  laidOutHeight_ = Screen::height();
  initFont = false;
  isActive = true;
  FindCarAndSpots();
  const float side = myButton ? myButton().width : kDefaultButtonSide * Config::WidthRatio;
  const Sizes s = ComputeSizes(side, static_cast<float>(Screen::height()));
  wMiniMap = s.wMiniMap;
  wWholeMap = s.wWholeMap;
  wMiniPlayer = s.wMiniPlayer;
  wWholePlayer = s.wWholePlayer;
  wWholeLevel = s.wWholeLevel;
  wStar = s.wStar;
  ratioMap2D3D = s.ratioMap2D3D;
  ZoomMiniMapDIV2 = ZoomMiniMap / 2;
  Step = kStepMini;
  timeStep = 0;
  currentW = wMiniMap;
  rectMap = MapBox(wMiniMap, static_cast<float>(Screen::width()));
  rectMiniPlayer = CenteredSquare(rectMap.center(), wMiniPlayer);
  centerPlayer = rectMiniPlayer.center();
  rectMiniMap = Rect(0, 0, ZoomMiniMap, ZoomMiniMap);
}

void MapGui::wholemapShow() {
  if (!isActive) return;
  Step = kStepOpening;
  // Starting from the current width, not from the minimap's, lets a view that is still closing
  // turn round without a jump.
  wFrom = currentW;
  timeStep = 0;
  if (AudioSource* sound = audioSource.get()) sound->Play();
}

void MapGui::wholemapHide() {
  if (!isActive) return;
  Step = kStepClosing;
  wFrom = currentW;
  timeStep = 0;
  if (AudioSource* sound = audioSource.get()) sound->Play();
}

void MapGui::SetWholeMap(bool show) {
  if (show && !wholeMapShown()) wholemapShow();
  if (!show && wholeMapShown()) wholemapHide();
}

void MapGui::Update() {
  if (started_ && (Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_))
    StartMe();
  EnsureMapPicture();
  Animate(Time::unscaledDeltaTime());
  if (!playerPosition)
    if (GameObject* player = GameObject::Find("Player")) playerPosition = &player->transform();
}

void MapGui::Animate(float dt) {
  if (Step != kStepOpening && Step != kStepClosing) return;
  const float to = Step == kStepOpening ? wWholeMap : wMiniMap;
  // timeStep is the finished share of the animation, so its duration is 1 / Speed: 0.1 seconds at
  // the default of 10. The exact end width is set below, as the last step normally overshoots 1.
  timeStep += dt * Speed;
  currentW = Mathf::Lerp(wFrom, to, timeStep);
  if (timeStep >= 1) {
    currentW = to;
    Step = Step == kStepOpening ? kStepWhole : kStepMini;
  }
  rectMap = MapBox(currentW, static_cast<float>(Screen::width()));
}

// The city does not move, so one picture serves the whole drive. It is
// drawn at the first frame a back end can draw it (the scene is complete
// by then); until that, and always headless, the stand-in shows.
void MapGui::EnsureMapPicture() {
  if (mapTarget && mapTarget->readback) {
    txtMap = mapTarget->readback;
    return;
  }
  // Asks the camera again on each call until a readback exists; once there is one, the early
  // return above ends the rendering.
  if (mapTarget)
    if (Camera* camera = mapCamera.get()) camera->Render();
  if (mapTarget && mapTarget->readback) {
    txtMap = mapTarget->readback;
    return;
  }
  if (!txtMap) {
    if (!standIn_) {
      standIn_ = std::make_shared<Texture2D>(1, 1, "minimap stand-in");
      standIn_->Fill(Color(0.18f, 0.22f, 0.2f, 0.85f));
    }
    txtMap = standIn_;
  }
}

void MapGui::OnGUI() {
  if (!isActive || !started_) return;
  GUI::setSkin(Config::guiskin);
  const int oldDepth = GUI::depth();
  GUI::setDepth(kMapDepth);
  if (!txtMap) EnsureMapPicture();
  Transform* car = playerPosition.get();
  const Vector3 carPos = car ? car->position() : Vector3::zero();
  const float heading = car ? car->eulerAngles().y : 0;

  if (Step == kStepMini || Step == kStepClosing) {
    // MiniWindow reads just these two sizes, so the others can stay zero.
    Sizes s{};
    s.wWholeMap = wWholeMap;
    s.ratioMap2D3D = ratioMap2D3D;
    rectMiniMap = MiniWindow(carPos, s, ZoomMiniMap);
    GUI::DrawTextureWithTexCoords(rectMap, txtMap, rectMiniMap, true);
    if (Rect box; txtTarget && TargetBox(box)) GUI::DrawTexture(box, txtTarget);
    if (txtPlayer) {
      // The rotation applies to everything drawn after it, so the matrix is put back once the
      // arrow is done.
      const GuiMatrix saved = GUI::matrix();
      GUIUtility::RotateAroundPivot(heading, centerPlayer);
      GUI::DrawTexture(rectMiniPlayer, txtPlayer);
      GUI::setMatrix(saved);
    }
  } else if (Step == kStepOpening) {
    GUI::DrawTexture(rectMap, txtMap);
  } else {
    GUI::DrawTexture(rectMap, txtMap);
    // A copy of the skin's style, so that the font size set here does not leak into other labels
    // that use it.
    GUIStyle label;
    if (const GUIStyle* found = GUI::skin()->FindStyle(kMissionLabelStyle)) label = *found;
    label.fontSize = Mathf::RoundToInt(10 * Config::WidthRatio);
    initFont = true;
    for (const Ref<StartMission>& spot : allLevelPositions) {
      const StartMission* start = spot.get();
      if (!start) continue;
      const Rect marker = MarkerBox(start->transform().position());
      if (txtLevel) GUI::DrawTexture(marker, txtLevel);
      GUI::Label(Rect(marker.x, marker.y + kLabelDrop * marker.height, marker.width, wStar),
                 std::to_string(start->ID), label);
    }
    if (Rect box; txtTarget && TargetBox(box)) GUI::DrawTexture(box, txtTarget);
    if (txtPlayer) {
      const Rect arrow = WholePlayerBox(carPos);
      const GuiMatrix saved = GUI::matrix();
      GUIUtility::RotateAroundPivot(heading, arrow.center());
      GUI::DrawTexture(arrow, txtPlayer);
      GUI::setMatrix(saved);
    }
  }
  GUI::setDepth(oldDepth);
}

}  // namespace vantrel
