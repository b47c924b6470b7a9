/*
 * Keeps one garage car visible and moves the camera around it. Start records the camera's pose,
 * works out its resting point and brings up the garage panel. Step changes carIndex, which the
 * panel reads to pick the car it describes. LateUpdate drives the camera, either easing it in from
 * the recorded pose or orbiting Target.
 */
#include "frontend/garage_scene.h"

#include <cmath>

#include "frontend/ad_show.h"
#include "frontend/garage_panel.h"
#include "frontend/ui_manager.h"
#include "garage/view_move.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace vantrel {

namespace {
// The move in ends a little before its phase reaches pi: the last five per
// cent of the ease would crawl.
constexpr float kMoveEnd = 0.95f * Mathf::PI;
constexpr float kOrbitDegreesPerSecond = 10;
}  // namespace

void GarageScene::Start() {
  if (!mainCam) mainCam = Camera::main();
  if (Camera* cam = mainCam.get()) {
    viewStartPos = cam->transform().position();
    viewStartRot = cam->transform().rotation();
  }
  distance = DistanceDefault;
  backwardUp = {0, std::sin(static_cast<float>(AngleDefault) * Mathf::Deg2Rad), -1};
  // With the default values backwardUp is about (0, 0.26, -1), so normalCam lands near (0, 1.79,
  // -5).
  normalCam = Target + backwardUp * distance;
  ShowOnly(carIndex);
  UIManager::instance().ShowPanel<GaragePanel>();
  Invoke(
      "ReqOperate", [] { AdShow::ReqOperate(2); }, 1.0f);
}

void GarageScene::ShowOnly(int index) {
  for (size_t i = 0; i < cars.size(); ++i)
    if (GameObject* car = cars[i].get()) car->SetActive(static_cast<int>(i) == index);
}

void GarageScene::Step(int by) {
  const int count = static_cast<int>(cars.size());
  if (count == 0) return;
  carIndex += by;
  // The list wraps round both ways.
  if (carIndex < 0) carIndex = count - 1;
  if (carIndex >= count) carIndex = 0;
  ShowOnly(carIndex);
  // GetCar reads carIndex, so the index is wrapped before the panel is refreshed. Without a live
  // garage panel the cast gives null and the car still changes.
  if (auto* panel = dynamic_cast<GaragePanel*>(UIManager::instance().LivePanel("GaragePanel")))
    panel->GetCar();
  AdShow::AdLevelChoose();
}

void GarageScene::CarPrev() { Step(-1); }
void GarageScene::CarNext() { Step(+1); }

void GarageScene::LateUpdate() {
  Camera* cam = mainCam.get();
  if (!cam) return;
  Transform& t = cam->transform();
  if (countViewMove < kMoveEnd) {
    distance = DistanceDefault;
    countViewMove += Time::deltaTime() * SpeedCamMove;
    // Jumping to pi ends the move: the next frame fails the test above and goes on to the orbit.
    if (countViewMove >= kMoveEnd) countViewMove = Mathf::PI;
    const float ease = ViewEase(countViewMove);
    t.setPosition(SlerpVector(viewStartPos, normalCam, ease));
    t.setRotation(
        Quaternion::Slerp(viewStartRot, Quaternion::LookRotation(Target - normalCam), ease));
    return;
  }
  if (isRetourAngleNormal)
    rotateView.y += Time::deltaTime() * kOrbitDegreesPerSecond * static_cast<float>(lastSens);
  currentRotation = Quaternion::Euler(rotateView);
  normalCam = Target + (currentRotation * backwardUp) * distance;
  t.setPosition(normalCam);
  t.LookAt(Target);
}

}  // namespace vantrel
