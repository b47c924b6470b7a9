/*
 * Turns driving commands from several sources into the motor, steering and brake inputs of one
 * car, and brings that car up for its scene. Forward and Turn record a source's value in an axis,
 * which picks the value that counts, and the Apply methods pass it on as Config::Step and the pad
 * mode allow. MyPlayerManager publishes itself in Awake and calls StartMe from Start; until
 * StartMe has found the car, commands are recorded but go no further.
 */
#include "controls/player_move.h"

#include <cmath>

#include "car/car_physics.h"
#include "controls/camera_move.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "state/config.h"
#include "state/utils.h"

namespace vantrel {

void PlayerMove::StartMe() {
  myCar = GetComponent<CarPhysics>();
  myGyrophare = GetComponent<GyroManage>();
  if (GameObject* camera = GameObject::Find("Main Camera")) {
    myCameraMove = camera->GetComponent<CameraMove>();
    // Without these settings the curves stay empty, and ApplyTurn then steers in proportion to the
    // force.
    if (auto* settings = camera->GetComponent<ControlSettings>()) {
      TURN_CURVE_WHEEL = settings->TURN_CURVE_WHEEL;
      TURN_CURVE_TILT = settings->TURN_CURVE_TILT;
    }
  }
  // The car stands braked until the first press in the waiting state lets it go in ApplyForward.
  isBreaking = true;
  if (CarPhysics* car = myCar.get()) car->InputBreak(1);
}

void PlayerMove::Reset(bool turn) {
  CarPhysics* car = myCar.get();
  if (!car) return;
  car->InputMotor(0);
  car->InputSteer(turn ? 0.05f * static_cast<float>(Utils::nbRandomSens()) : 0.0f);
  car->InputBreak(1);
  if (GyroManage* lights = myGyrophare.get()) lights->SetForceGyro(false);
}

// A press is numbered only when a value leaves zero, so a held source that merely changes does not
// overtake a later one. For example, the keyboard holds 1, then the buttons send -1: the result is
// -1, and when the buttons release, it is 1 again.
float PlayerMove::Axis::Set(Source source, float force) {
  const int s = static_cast<int>(source);
  const bool held = std::fabs(force) >= 1e-4f;
  if (held && std::fabs(value[s]) < 1e-4f) pressed[s] = ++presses;
  value[s] = held ? force : 0.0f;
  int latest = -1;
  for (int i = 0; i < kSourceCount; ++i)
    if (std::fabs(value[i]) >= 1e-4f && (latest < 0 || pressed[i] > pressed[latest])) latest = i;
  return latest < 0 ? 0.0f : value[latest];
}

void PlayerMove::Forward(float force, Source source) { ApplyForward(forward_.Set(source, force)); }

void PlayerMove::Turn(float force, Source source) { ApplyTurn(turn_.Set(source, force)); }

void PlayerMove::ApplyForward(float force) {
  CarPhysics* car = myCar.get();
  if (!car) return;
  const bool released = std::fabs(force) < 1e-4f;
  if (Config::Step == Config::stepInGame) {
    if (released) {
      car->InputMotor(0);
      car->AddInertie(true);
    } else {
      // The throttle has no middle: a force of 0.3 drives the motor as fully as 1.
      car->InputMotor(force > 0 ? 1.0f : -1.0f);
      car->AddInertie(false);
    }
    return;
  }
  if (Config::Step == Config::stepInGameButNotReady && !released) {
    // The first press in the waiting state only starts the run.
    Config::Step = Config::stepInGame;
    isBreaking = false;
    car->InputBreak(0);
    return;
  }
  // A release reaches the car in every step, so a button let go while the
  // game was paused never leaves the throttle stuck.
  if (released) car->InputMotor(0);
}

void PlayerMove::ApplyTurn(float force) {
  CarPhysics* car = myCar.get();
  if (!car) return;
  if (Config::Step != Config::stepInGame) {
    // Likewise a released steering button always centres the wheels.
    if (std::fabs(force) < 1e-4f) car->InputSteer(0);
    return;
  }
  // The curves get the magnitude only, and the sign is put back afterwards. With the default tilt
  // curve a force of -0.2 gives 0.04 * 2.6 = 0.104, so the car steers by -0.104.
  const float sign = force > 0 ? 1.0f : (force < 0 ? -1.0f : 0.0f);
  float steer = 0;
  if (Config::PadMode == Config::padButtons) {
    steer = 0.7f * force;
  } else if (Config::PadMode == Config::padWheel) {
    steer = (TURN_CURVE_WHEEL ? TURN_CURVE_WHEEL(std::fabs(force)) : std::fabs(force)) * sign;
  } else {
    steer = (TURN_CURVE_TILT ? TURN_CURVE_TILT(std::fabs(force)) : std::fabs(force)) * sign;
  }
  car->InputSteer(steer);
}

void PlayerMove::ResetView(bool b) {
  if (Config::Step != 1 && Config::Step != 5) return;
  if (CameraMove* cam = myCameraMove.get()) cam->isRetourAngleNormal = b;
}

void PlayerMove::RotateView(float x, float y) {
  if (Config::Step != 1 && Config::Step != 5) return;
  if (CameraMove* cam = myCameraMove.get()) cam->setRotate(Vector3(x, y, 0));
}

void PlayerMove::Breaks() {
  if (Config::Step != 1 && Config::Step != 5) return;
  if (GyroManage* lights = myGyrophare.get()) lights->SetGyro();
}

// ---------------------------------------------------------------- MyPlayerManager

void MyPlayerManager::Awake() {
  // Config's values are shared and would otherwise carry over from the previous drive.
  Config::Step = 0;
  Config::showIntro = false;
  Config::winNbStar = 0;
  Config::PauseBecauseInterstitial = false;
  Config::comeFromOpengl = true;
  if (!Config::muteAll) AudioListener::setPause(false);
  if (GameObject* menu = GameObject::Find("CanvasMenu")) menu->SetActive(false);
  carPhysics = GetComponent<CarPhysics>();
  // playerMove is filled in only by Start, so code that reads MyPlayer before then must expect it
  // to be unset.
  Config::MyPlayer = this;
}

void MyPlayerManager::Start() {
  playerMove = GetComponent<PlayerMove>();
  if (PlayerMove* move = playerMove.get()) move->StartMe();
  Config::showGUI = false;
  wait2sec = 0;
  mustWait = false;
}

}  // namespace vantrel
