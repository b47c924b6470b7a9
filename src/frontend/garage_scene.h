// The component of the front end's garage scene: the cars in display order
// (exactly one shown), the index of the one on show, and the camera that
// circles it.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Camera;

class GarageScene : public Component {
 public:
  Ref<Camera> mainCam;
  std::vector<Ref<GameObject>> cars;
  // Every visit starts on the first car, not on the car in use.
  int carIndex = 0;
  // Phase of the camera's move in, 0 to pi; pi means no move runs.
  float countViewMove = Mathf::PI;
  float DistanceDefault = 5;
  float distance = 5;
  int lastSens = 1;
  float SpeedCamMove = 4;
  int AngleDefault = 15;
  bool isRetourAngleNormal = true;
  Vector3 normalCam;
  Quaternion currentRotation = Quaternion::identity();
  // Not normalised: the camera sits a little further out and higher than
  // DistanceDefault and AngleDefault alone say.
  Vector3 backwardUp;
  Vector3 Target{0, 0.5f, 0};
  Vector3 rotateView{0, 45, 0};
  Vector3 viewStartPos;
  Quaternion viewStartRot = Quaternion::identity();

  void CarPrev();
  void CarNext();

  void Start() override;
  void LateUpdate() override;

 private:
  void ShowOnly(int index);
  void Step(int by);
};

}  // namespace vantrel
