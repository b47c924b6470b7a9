// PlayerMove: the one command interface of the player's car. Every source
// of driving input (the hold buttons, the keyboard, the tilt reader, a
// script) calls Forward, Turn, Breaks, RotateView and ResetView; the mission
// code calls Reset. Sources forward changes, not levels every frame, so a
// held button and a key never undo each other.
#pragma once

#include <cstdint>
#include <functional>

// The lights manager sits on the car beside its command interface, and
// what builds the car takes both from here.
#include "controls/gyro_manage.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class CameraMove;
class CarPhysics;

// Response curves of the steering modes, set on the main camera.
class ControlSettings : public Component {
 public:
  std::function<float(float)> TURN_CURVE_WHEEL = [](float x) { return x; };
  std::function<float(float)> TURN_CURVE_TILT = [](float x) { return x * x * (3 - 2 * x); };
};

class PlayerMove : public Component {
 public:
  // Where a driving command comes from. Each source keeps its own value and
  // the car gets their combination: the latest pressed of the sources still
  // held, so a key released never cancels a hold button still held (nor the
  // reverse), and a new press takes over until it is let go.
  enum class Source { Direct = 0, Keyboard, Buttons, Tilt, Wheel };
  static constexpr int kSourceCount = 5;

  Ref<CameraMove> myCameraMove;
  Ref<CarPhysics> myCar;
  std::function<float(float)> TURN_CURVE_WHEEL;
  std::function<float(float)> TURN_CURVE_TILT;
  bool isBreaking = false;
  Ref<GyroManage> myGyrophare;
  Ref<Component> myDialogs;

  void StartMe();
  void Reset(bool turn);
  void Forward(float force, Source source = Source::Direct);
  void Turn(float force, Source source = Source::Direct);
  void ResetView(bool b);
  void RotateView(float x, float y);
  void Breaks();
  void Action() {}

 private:
  // One axis of the sources: their values and the order of their presses.
  struct Axis {
    float value[kSourceCount] = {};
    uint64_t pressed[kSourceCount] = {};
    uint64_t presses = 0;
    // Records the source's value and returns the combination.
    float Set(Source source, float force);
  };
  void ApplyForward(float force);
  void ApplyTurn(float force);

  Axis forward_;
  Axis turn_;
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

}  // namespace vantrel
