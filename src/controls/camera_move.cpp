#include "controls/camera_move.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {

namespace {

// The game's main camera keeps its car under this name.
constexpr const char* kPlayerName = "Player";

// Draws above every other immediate-mode control, so that the fade covers
// the whole picture.
constexpr int kFadeGuiDepth = -1000;

float CarHeading(const Transform& car) { return car.eulerAngles().y; }

// A follow factor tuned per physics step, for a frame of `dt` seconds: the
// same approach per second at any frame rate (exactly the factor for a
// frame of one step).
float FrameFactor(float perStep, float dt) {
  const float step = Time::fixedDeltaTime();
  if (!(step > 0) || dt == step) return perStep;
  return 1.0f - std::pow(1.0f - Mathf::Clamp01(perStep), dt / step);
}

}  // namespace

void CameraMove::Awake() {
  if (Camera* cam = GetComponent<Camera>()) cam->nearClipPlane = kChaseNearPlane;
  if (!fadeTexture) {
    fadeTexture = std::make_shared<Texture2D>(1, 1, "fadeWhite");
    fadeTexture->Fill(Color::white());
  }
}

void CameraMove::Start() {
  thisTransform = &transform();
  distance = currentDistance = DistanceDefault;
  ComputeBackwardUp(AngleDefault);
  rotateView = Vector3(0, kIntroYaw, 0);
  if (GameObject* player = GameObject::Find(kPlayerName)) {
    target = myAircraft = &player->transform();
    PlaceBehindTarget();
  }
}

bool CameraMove::AcquireTarget() {
  if (target) return true;
  GameObject* player = GameObject::Find(kPlayerName);
  if (!player) return false;
  // A car that appears after the start (or replaces a destroyed one) is
  // joined the way the first one would have been.
  target = myAircraft = &player->transform();
  PlaceBehindTarget();
  return true;
}

void CameraMove::PlaceBehindTarget() {
  const Transform& car = *target;
  const float heading = CarHeading(car);
  targetPosition = car.position() + Vector3(0, UpDefault, 0);
  normalCam =
      targetPosition +
      Quaternion::Euler(rotateView.x, heading + rotateView.y, rotateView.z) * backwardUp * distance;
  currentHeight = normalCam.y;
  currentRotationAngle = heading;
}

void CameraMove::ComputeBackwardUp(float elevationDegrees) {
  backwardUp = Vector3(0, std::sin(elevationDegrees * Mathf::Deg2Rad), -1).normalized();
}

void CameraMove::LateUpdate() {
  // A failed mission leaves the camera exactly where it was.
  if (Config::Step == Config::stepFinFailed) return;
  if (!thisTransform) thisTransform = &transform();
  // Every frame, after the car has its pose for the frame (interpolated
  // between physics steps), by the frame's scaled time: nothing moves while
  // the game stands still.
  const float dt = Time::deltaTime();
  if (!(dt > 0)) return;

  if (isDecroching) {
    distDecroching += dt;
    if (distDecroching < kDecrocheTravelSeconds)
      decrochePos += decrocheDir * dt * kDecrocheSpeedFactor;
    thisTransform->setPosition(decrochePos);
    thisTransform->LookAt(decrocheView);
  } else if (ModeAngle == kModeChase && AcquireTarget()) {
    cameraClassic(dt);
    cameraClassicRotate(dt);
  }

  if (timeFade > 0) timeFade = std::max(0.0f, timeFade - kFadeSpeed * dt);
}

void CameraMove::cameraClassic(float dt) {
  const Transform& car = *target;
  Transform& cam = *thisTransform;

  if (isRetourAngleNormal && isRotation) {
    if (std::fabs(rotateView.x) < kViewReturnDoneBelow &&
        std::fabs(rotateView.y) < kViewReturnDoneBelow &&
        std::fabs(rotateView.z) < kViewReturnDoneBelow) {
      rotateView = Vector3::zero();
      isRotation = false;
    } else {
      rotateView = Vector3::SmoothDamp(rotateView, Vector3::zero(), velocity, kViewReturnSmoothTime,
                                       kViewReturnMaxSpeed, dt);
    }
  }

  if (isFollowPitch) ComputeBackwardUp(car.eulerAngles().x + AngleDefault);

  currentRotation =
      Quaternion::Euler(rotateView.x, currentRotationAngle + rotateView.y, rotateView.z);
  direction = currentRotation * backwardUp;
  targetPosition = car.position() + Vector3(0, UpDefault, 0) + car.right() * RightDefault;

  normalCam = targetPosition + direction * distance;
  normalCam.y = currentHeight;
  distanceFromheli = distance;
  newDirection = (normalCam - targetPosition).normalized();

  const float backOut = dezoom * dt;
  if (Physics::SphereCast(targetPosition, radiusCam, newDirection, hit, distanceFromheli,
                          layerMask)) {
    // Scenery in the way: snap in to it at once, but ease out when it
    // recedes faster than the back-out speed.
    if (hit.distance > currentDistance + backOut) {
      currentDistance += backOut;
    } else {
      currentDistance = hit.distance;
    }
    cam.setPosition(targetPosition + newDirection * currentDistance);
  } else if (currentDistance >= distanceFromheli) {
    cam.setPosition(normalCam);
  } else {
    currentDistance = std::min(currentDistance + backOut, distanceFromheli);
    cam.setPosition(targetPosition + newDirection * currentDistance);
  }
  cam.LookAt(targetPosition);
}

void CameraMove::cameraClassicRotate(float dt) {
  const float heading = CarHeading(*target);
  currentRotation =
      Quaternion::Euler(rotateView.x, currentRotationAngle + rotateView.y, rotateView.z);
  direction = currentRotation * backwardUp;
  normalCam = targetPosition + direction * distance;
  // The factors are per physics step's worth of time, taken per frame: the
  // camera lags one frame behind the car's turns and climbs.
  if (DynamicCam) {
    currentRotationAngle =
        Mathf::LerpAngle(currentRotationAngle, heading, FrameFactor(rotationDamping, dt));
    currentHeight = Mathf::Lerp(currentHeight, normalCam.y, FrameFactor(heightDamping, dt));
  } else {
    currentRotationAngle = heading;
    currentHeight = normalCam.y;
  }
}

void CameraMove::OnGUI() {
  if (timeFade <= 0 || !fadeTexture) return;
  const Color oldColor = GUI::color();
  const int oldDepth = GUI::depth();
  GUI::setColor(Color(1, 1, 1, std::sin(timeFade)));
  GUI::setDepth(kFadeGuiDepth);
  GUI::DrawTexture(
      Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
      fadeTexture);
  GUI::setDepth(oldDepth);
  GUI::setColor(oldColor);
}

void CameraMove::setRotate(Vector3 rotate) {
  rotateView += rotate;
  if (ModeAngle == kModeChase && rotateView.x < minAngle) rotateView.x = minAngle;
  isRotation = true;
}

void CameraMove::setResetView(bool b) { isRetourAngleNormal = b; }

void CameraMove::SetAngle(float angleY) {
  AngleDefault = angleY;
  ComputeBackwardUp(AngleDefault);
}

void CameraMove::ChangeAngleCam(int mode) {
  ModeAngle = mode;
  if (mode != kModeChase && mode != kModeInterior && mode != kModeFree) return;
  if (mode == kModeFree) ChooseFreeSpot();
  const bool interior = mode == kModeInterior;
  if (Camera* cam = GetComponent<Camera>()) {
    cam->nearClipPlane = interior ? kInteriorNearPlane : kChaseNearPlane;
    cam->fieldOfView = kFieldOfView;
  }
  if (FlareLayer* flares = GetComponent<FlareLayer>()) flares->setEnabled(!interior);
}

void CameraMove::ChooseFreeSpot() {
  if (!AcquireTarget()) return;
  const Transform& car = *target;
  const int up = Random::Range(0, 5);
  const int ahead = Random::Range(0, 10);
  const int aside = Random::Range(0, 10);
  const float s1 = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
  const float s2 = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
  cameraFreePos = car.position() + Vector3::up() * static_cast<float>(5 + up) +
                  car.forward() * (static_cast<float>(5 + ahead) * s1) +
                  car.right() * (static_cast<float>(5 + aside) * s2);
  playZoom = true;
  playDeZoom = false;
}

void CameraMove::DecrocheAndGo(Vector3 pos, Vector3 view, Vector3 Direction) {
  decrochePos = pos;
  decrocheView = view;
  decrocheDir = Direction;
  isDecroching = true;
  distDecroching = 0;
  timeFade = Mathf::PI / 2;
  Config::refreshObjectQualityTime = 999;
  Config::Step = Config::stepIntroCam;
}

void CameraMove::StopDecroche(bool fade) {
  isDecroching = false;
  if (fade) SetFade();
  Config::refreshObjectQualityTime = 999;
  Config::Step = Config::stepInGameButNotReady;
}

void CameraMove::SetFade() { timeFade = Mathf::PI / 2; }

}  // namespace vantrel
