#include "controls/input_sources.h"

#include <algorithm>
#include <cmath>

#include "controls/player_move.h"
#include "platform/core/input.h"
#include "state/config.h"

namespace vantrel {

void InputClavier::UpdateMe(PlayerMove& playerMove) {
  playerMove.Forward(Input::GetAxis("Vertical"), PlayerMove::Source::Keyboard);
  playerMove.Turn(Input::GetAxis("Horizontal"), PlayerMove::Source::Keyboard);
}

void InputGyro::UpdateMe() {
  const Vector3 a = Input::acceleration() * 90.0f;
  pitchReal = a.x;
  rollReal = -a.y;
  if (a.z > 0) {
    // Face down: keep the roll continuous across the half turn.
    if (a.y < 0) {
      rollReal = a.y + 180;
    } else if (a.y > 0) {
      rollReal = a.y - 180;
    }
  }
  if (Config::Step == Config::stepInGameButNotReady) defaultRoll = rollReal;
  roll = rollReal - defaultRoll;
  if (roll > 180) {
    roll -= 360;
  } else if (roll < -180) {
    roll += 360;
  }
  pitch = pitchReal;
  pitch = std::clamp(pitch, -maxPitch, maxPitch) / maxPitch;
  roll = std::clamp(roll, -maxRoll, maxRoll) / maxRoll;
}

void DrivingInput::Update() {
  PlayerMove* move = GetComponent<PlayerMove>();
  if (!move) return;
  // The lights key works the lights button: one press, one toggle.
  if (Input::GetKeyDown(KeyCode::L)) move->Breaks();
  const float vertical = Input::GetAxis("Vertical");
  if (vertical != lastVertical_) {
    lastVertical_ = vertical;
    move->Forward(vertical, PlayerMove::Source::Keyboard);
  }
  // The tilt and the wheel steer only in their own mode; one that is left
  // lets go of the steering, so that its last value never stays held.
  float tilt = 0;
  if (Config::PadMode == Config::padTilt)
    if (auto* gyro = GetComponent<InputGyro>()) {
      gyro->UpdateMe();
      // The tilt counts in steps of a tenth, so that sensor noise is not a
      // stream of changes.
      tilt = std::round(gyro->roll * 10) / 10;
    }
  if (tilt != lastTilt_) {
    lastTilt_ = tilt;
    move->Turn(tilt, PlayerMove::Source::Tilt);
  }
  float wheel = 0;
  if (Config::PadMode == Config::padWheel) {
    if (!overlay_) overlay_ = FindObjectOfType<ManageGUI>();
    if (const ManageGUI* gui = overlay_.get())
      if (const GuiSteerWheel* w = gui->padSteerPad.get(); w && w->maximumAngle > 0)
        wheel = std::round(std::clamp(w->wheelAngle / w->maximumAngle, -1.0f, 1.0f) * 20) / 20;
  }
  if (wheel != lastWheel_) {
    lastWheel_ = wheel;
    move->Turn(wheel, PlayerMove::Source::Wheel);
  }
  // The keyboard steers in every mode: a desktop player who picked tilt or
  // the wheel is never left without steering.
  const float horizontal = Input::GetAxis("Horizontal");
  if (horizontal != lastHorizontal_) {
    lastHorizontal_ = horizontal;
    move->Turn(horizontal, PlayerMove::Source::Keyboard);
  }
}

}  // namespace vantrel
