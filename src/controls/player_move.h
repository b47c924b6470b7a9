// PlayerMove: the one command interface of the player's car. Every source
// of driving input (the hold buttons, the keyboard, the tilt reader, a
// script) calls Forward, Turn, Breaks, RotateView and ResetView; the mission
// code calls Reset. Sources forward changes, not levels every frame, so a
// held button and a key never undo each other.
#pragma once

#include <functional>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class CameraMove;
class CarPhysics;
class GyroManage;

// Response curves of the steering modes, set on the main camera.
class ControlSettings : public Component {
 public:
  std::function<float(float)> TURN_CURVE_WHEEL = [](float x) { return x; };
  std::function<float(float)> TURN_CURVE_TILT = [](float x) { return x * x * (3 - 2 * x); };
};

class PlayerMove : public Component {
 public:
  Ref<CameraMove> myCameraMove;
  Ref<CarPhysics> myCar;
  std::function<float(float)> TURN_CURVE_WHEEL;
  std::function<float(float)> TURN_CURVE_TILT;
  bool isBreaking = false;
  Ref<GyroManage> myGyrophare;
  Ref<Component> myDialogs;

  void StartMe();
  void Reset(bool turn);
  void Forward(float force);
  void Turn(float force);
  void ResetView(bool b);
  void RotateView(float x, float y);
  void Breaks();
  void Action() {}
};

// Brings the player's car up and publishes it as Config::MyPlayer.
class MyPlayerManager : public Component {
 public:
  Ref<PlayerMove> playerMove;
  Ref<CarPhysics> carPhysics;
  float wait2sec = 0;
  bool mustWait = false;
  Ref<GameObject> InteriorHD;

  void Awake() override;
  void Start() override;
};

// The police lights and siren of the car.
class GyroManage : public Component {
 public:
  Ref<GameObject> gyro1;
  Ref<GameObject> gyro2;      // optional
  Ref<Component> audioSiren;  // an AudioSource, optional
  Ref<Component> myGui;       // the older control overlay, optional
  bool isActive = false;

  void Start() override { SetForceGyro(isActive); }
  void SetForceGyro(bool onoff);
  bool SetGyro();

 private:
  void Switch(bool on);
};

}  // namespace vantrel
