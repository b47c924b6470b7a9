// The input sources of the player's car besides the hold buttons: the
// keyboard, the tilt reader and the touch reader, and the driver that wires
// the keyboard and the tilt to PlayerMove by their changes.
#pragma once

#include "controls/manage_gui.h"
#include "platform/core/object.h"

namespace vantrel {

class PlayerMove;

// Keyboard: its own update forwards the axes as they stand.
class InputClavier : public Component {
 public:
  float previousX = 0, previousY = 0, demiTourOldY = 0, demiTourOldX = 0;
  bool leftClick = false;
  float TOUCH_SCALE_FACTOR = 0.2f;
  Ref<GameObject> padCenterPad, buttonCamera, buttonMap;
  bool goingMap = false;
  void UpdateMe(PlayerMove& playerMove);
};

// Tilt: the device's pitch and roll, normalised to -1..1 around the
// position held while waiting for the start.
class InputGyro : public Component {
 public:
  float defaultRoll = 0, pitch = 0, roll = 0, pitchReal = 0, rollReal = 0;
  float maxPitch = 35, maxRoll = 20;
  void UpdateMe();
  void ResetRoll() { defaultRoll = rollReal; }
};

// Touch: its update does nothing; the hold buttons drive the car.
class InputTactil : public Component {
 public:
  float demiTourOldY = 0, demiTourOldX = 0, previousX = 0, previousY = 0;
  float TOUCH_SCALE_FACTOR = 0.2f;
  Ref<InputGyro> inGyro;
  bool MapActive = false;
  void UpdateMe(PlayerMove&) {}
};

// Wires the keyboard axes ("Vertical", "Horizontal"), the lights key (L),
// in tilt mode the tilt reader and in wheel mode the overlay's steering
// wheel to PlayerMove. It forwards a change only: pressing a key is a
// hold button's down and releasing it its up, so a held on-screen button is
// never undone by a keyboard at rest.
class DrivingInput : public Component {
 public:
  void Update() override;

 private:
  float lastVertical_ = 0;
  float lastHorizontal_ = 0;
  float lastTilt_ = 0;
  float lastWheel_ = 0;
  Ref<ManageGUI> overlay_;
};

}  // namespace vantrel
