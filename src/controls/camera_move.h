// CameraMove: the chase camera. It sits on the main camera and keeps it
// behind and above the player's car (the object named "Player").
//
// At the start of a scene the camera stands 110 degrees round from behind
// the car and swings back. It then follows the car's heading and height with
// damping, one frame behind, pulls in at once when scenery on the obstructing
// layers comes between the car and the camera, and backs out again at
// `dezoom` units per second of game time once the view is clear.
//
// A detached mode (DecrocheAndGo .. StopDecroche) flies the camera along a
// direction while it looks at a fixed point, for mission introductions. A
// white fade (SetFade) is drawn over the whole screen and clears in about
// 1.1 s. ChangeAngleCam switches the near plane, the lens-flare layer and the
// field of view between the chase, interior and free camera modes.
//
// Everything moves in LateUpdate, every frame, from the car's Transform as
// it stands for the frame (the player's car is interpolated between physics
// steps, so the view is smooth at any frame rate); the follow factors are
// per physics step's worth of time (0.02 s), and come out the same per
// second at any frame rate. Nothing moves while the game is in its
// failed-mission step or stands still (a frame of no scaled time). Without
// a "Player" the camera does nothing and looks for one again every frame.
//
// Threading: main thread only.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "platform/render/texture.h"

namespace vantrel {

class CameraMove : public Component {
 public:
  // Camera modes (values of ModeAngle).
  static constexpr int kModeChase = 0;
  static constexpr int kModeInterior = 1;
  static constexpr int kModeFree = 2;

  // Near planes and field of view of the modes.
  static constexpr float kChaseNearPlane = 0.65f;
  static constexpr float kInteriorNearPlane = 0.1f;
  static constexpr float kFieldOfView = 60.0f;
  // The intro swing: the camera starts this far round (degrees of yaw).
  static constexpr float kIntroYaw = -110.0f;
  // How the view rotation returns to zero.
  static constexpr float kViewReturnSmoothTime = 0.6f;
  static constexpr float kViewReturnMaxSpeed = 80.0f;  // degrees per second
  static constexpr float kViewReturnDoneBelow = 0.1f;  // degrees, every component
  // The fade phase falls by this much per second, from pi/2 to 0.
  static constexpr float kFadeSpeed = 1.4f;
  // Detached mode: the camera travels at half the given direction per second
  // for this many seconds, then holds.
  static constexpr float kDecrocheTravelSeconds = 25.0f;
  static constexpr float kDecrocheSpeedFactor = 0.5f;

  float DistanceDefault = 9;        // camera distance from the aim point
  float AngleDefault = 19;          // elevation above the aim point, degrees
  float UpDefault = 3;              // height of the aim point above the car's origin
  float RightDefault = 0;           // sideways offset of the aim point along the car's right axis
  float minAngle = -22;             // lowest pitch the player may give the view in chase mode
  bool DynamicCam = true;           // heading and height follow with damping (else rigidly)
  float heightDamping = 0.1f;       // height follow factor per 0.02 s (a physics step)
  float rotationDamping = 0.13f;    // heading follow factor per 0.02 s (a physics step)
  Ref<Transform> target;            // the car
  float distance = 0;               // wanted distance
  float dezoom = 2.5f;              // back-out speed after an obstruction, units per second
  float radiusCam = 0.6f;           // radius of the obstruction sphere cast
  Ref<Transform> thisTransform;     // the camera
  float currentDistance = 0;        // distance in use after obstruction handling
  Vector3 normalCam;                // unobstructed camera position
  int layerMask = 0xC200;           // layers 9, 14 and 15 obstruct the view
  Quaternion currentRotation;       // orbit rotation of the last frame
  Vector3 direction;                // orbit direction from the aim point to the camera
  Vector3 backwardUp;               // the orbit offset before rotation, unit length
  Vector3 rotateView;               // extra orbit rotation, degrees (player view, intro swing)
  bool isRetourAngleNormal = true;  // rotateView returns to zero by itself
  bool isRotation = true;           // rotateView is not yet back at zero
  Vector3 velocity;                 // state of the smoothing of rotateView
  Ref<Transform> myAircraft;        // same as target
  Vector3 targetPosition;           // aim point
  float distanceFromheli = 0;       // maximum distance of this frame
  RaycastHit hit;                   // result of the obstruction cast
  int ModeAngle = kModeChase;
  // Drawn over the screen during a fade; a 1x1 white texture unless the
  // scene sets one.
  std::shared_ptr<Texture2D> fadeTexture;
  float currentHeight = 0;          // camera height being followed
  float currentRotationAngle = 0;   // heading being followed, degrees
  bool isFollowPitch = false;       // the elevation also follows the car's pitch
  Vector3 newDirection;             // aim point to the height-corrected camera position
  float cameraFreeRefreshDist = 0;  // free camera spot (mode 2)
  Vector3 cameraFreePos;
  bool playZoom = false;
  bool playDeZoom = false;
  bool isDecroching = false;  // detached mode
  Vector3 decrochePos;        // detached position
  Vector3 decrocheView;       // point looked at while detached
  Vector3 decrocheDir;        // direction of travel while detached
  float distDecroching = 0;   // seconds spent detached
  float timeFade = 0;         // fade phase, pi/2 down to 0

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnGUI() override;

  // Adds a player view rotation (degrees); in chase mode the pitch is held
  // at minAngle or above.
  void setRotate(Vector3 rotate);
  void setResetView(bool b);
  void SetAngle(float angleY);
  // 0 chase, 1 interior, 2 free (a new free spot, then as chase); any other
  // value only changes ModeAngle.
  void ChangeAngleCam(int mode);
  void DecrocheAndGo(Vector3 pos, Vector3 view, Vector3 Direction);
  void StopDecroche(bool fade);
  void SetFade();

 private:
  // The car, looked up again while it is missing; false without one.
  bool AcquireTarget();
  // Puts the orbit, height and heading behind a newly found car.
  void PlaceBehindTarget();
  void ComputeBackwardUp(float elevationDegrees);
  void cameraClassic(float dt);
  void cameraClassicRotate(float dt);
  void ChooseFreeSpot();
};

}  // namespace vantrel
