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
  float horizontal = Input::GetAxis("Horizontal");
  if (Config::PadMode == Config::padTilt) {
    if (auto* tilt = GetComponent<InputGyro>()) {
      tilt->UpdateMe();
      // The tilt counts in steps of a tenth, so that sensor noise is not a
      // stream of changes.
      const float stepped = std::round(tilt->roll * 10) / 10;
      if (stepped != lastTilt_) {
        lastTilt_ = stepped;
        move->Turn(stepped, PlayerMove::Source::Tilt);
      }
      return;
    }
  }
  if (horizontal != lastHorizontal_) {
    lastHorizontal_ = horizontal;
    move->Turn(horizontal, PlayerMove::Source::Keyboard);
  }
}

}  // namespace vantrel
