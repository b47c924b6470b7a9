// MapGui: the minimap in the top-right corner of the driving screen, and
// the whole-map view it grows into on request.
//
// The minimap shows a window of the map picture of the whole city centred
// on the player's car, with the car's arrow turned to its heading. The
// whole map shows every mission start spot with its number and the car.
// The projection is shared by both: the world square of 3400 m centred on
// the origin maps onto the picture, x to the right and z upwards.
//
// The map picture comes from a top-down orthographic camera that draws the
// city into a render texture once, when a back end is there to draw it.
// Headless there are no pixels: a plain stand-in picture keeps every window,
// box and marker where the window would show them.
//
// The open and close animation runs on real time, so that a view being
// closed as the game pauses (time scale 0) does not stay half open.
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "missions/start_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"

namespace vantrel {

class MapGui : public Component {
 public:
  // Values of Step.
  static constexpr int kStepMini = 0;
  static constexpr int kStepOpening = 1;
  static constexpr int kStepClosing = 2;
  static constexpr int kStepWhole = 3;
  // The side of the world square that the map picture shows, metres.
  static constexpr float kWorldSize = 3400;
  // The map button's side in the phone layout of the control overlay
  // (0.7 of a 198-unit pad), used while no overlay gives its button.
  static constexpr float kDefaultButtonSide = 0.7f * 198;
  static constexpr int kMapDepth = 2;

  std::shared_ptr<Texture2D> txtMap, txtPlayer, txtLevel;
  std::shared_ptr<Texture2D> txtStarOn, txtStarOff;  // kept from the scene data; not drawn
  float Speed = 10;
  float ZoomMiniMap = 0.3f;
  float ZoomMiniMapDIV2 = 0.15f;
  Rect rectMap;
  Rect rectMiniLevel;  // kept from the scene data; not used
  Rect rectMiniPlayer;
  Rect rectMiniMap;  // picture coordinates 0..1, origin at the bottom left
  float wMiniMap = 0, wWholeMap = 0, wFrom = 0, currentW = 0;
  float wMiniPlayer = 0, wWholePlayer = 0, wWholeLevel = 0, wStar = 0;
  Vector2 centerPlayer;
  int Step = kStepMini;
  float timeStep = 0;
  float ratioMap2D3D = 0;
  bool initFont = false;
  Ref<Transform> playerPosition;
  std::vector<Ref<StartMission>> allLevelPositions;
  // The map button's box (the overlay's button on the same object), in
  // GUI pixels; unset, the phone layout's side is used.
  std::function<Rect()> myButton;
  bool isActive = true;
  // A moving target to mark on both views (a pursuit's suspect): it gives
  // the target's position and true while there is one. Set by the scene's
  // content; unset, no target is drawn.
  std::function<bool(Vector3&)> target;
  std::shared_ptr<Texture2D> txtTarget;
  Ref<AudioSource> audioSource;
  // The top-down camera and its render texture that make the map picture.
  Ref<Camera> mapCamera;
  std::shared_ptr<RenderTexture> mapTarget;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // The set-up; the overlay calls it at its start, and the map runs it
  // itself at its first frame when nobody has, and again when the window
  // changes size.
  void StartMe();
  void wholemapShow();
  void wholemapHide();
  // Opens the whole map while `show` holds and closes it otherwise; only a
  // change starts an animation, so a caller may say it every frame.
  void SetWholeMap(bool show);
  bool wholeMapShown() const { return Step == kStepOpening || Step == kStepWhole; }

  // World coordinate to whole-map offset.
  float ProjectionMap(float v) const { return ratioMap2D3D * v + wWholeMap / 2; }

  // The sizes StartMe derives from the minimap's side and the screen.
  struct Sizes {
    float wMiniMap, wWholeMap, wMiniPlayer, wWholePlayer, wWholeLevel, wStar, ratioMap2D3D;
  };
  static Sizes ComputeSizes(float miniSide, float screenHeight);
  // The window of the picture (0..1) that the minimap shows around a car.
  static Rect MiniWindow(Vector3 car, const Sizes& sizes, float zoom);
  // The map box at side `w`, anchored to the top-right corner.
  static Rect MapBox(float w, float screenWidth) { return Rect(screenWidth - w, 0, w, w); }
  // Boxes of the whole map, in GUI pixels: a spot's marker and the car's arrow.
  Rect MarkerBox(Vector3 spot) const;
  Rect WholePlayerBox(Vector3 car) const;
  // The target's marker box in GUI pixels in the view now shown (on the
  // minimap it stays at the edge, pointing the way, while the target lies
  // outside the window); false without a target.
  bool TargetBox(Rect& out) const;

 private:
  void FindCarAndSpots();
  void EnsureMapPicture();
  void Animate(float dt);

  bool started_ = false;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  std::shared_ptr<Texture2D> standIn_;
};

}  // namespace vantrel
