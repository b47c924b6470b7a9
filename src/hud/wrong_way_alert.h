// WrongWayAlert: the HUD's wrong-way timer. Facing more than 90 degrees
// away from the objective for over 2 s raises the alert; facing it again
// lets the timer run back at 1.5 times the speed, and the alert drops when
// it reaches zero.
#pragma once

namespace vantrel {

class WrongWayAlert {
 public:
  static constexpr float kRaiseAfter = 2.0f;  // seconds facing away
  static constexpr float kClearRate = 1.5f;   // how much faster it runs back

  float beginCountAlert = 0;  // seconds
  bool activeAlert = false;

  // `angle`: the signed bearing of the target from the heading, degrees.
  void Update(float angle, float dt);
  void Reset();
};

}  // namespace vantrel
