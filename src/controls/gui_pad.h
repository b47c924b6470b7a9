// The on-screen pads of the control overlay: each turns the touches inside a
// screen rectangle into a status (Config::touchNone .. touchUp) and a
// position. A pad belongs to the one finger that began inside it until that
// finger lifts; other fingers never take it over.
//
// Rectangles here are in touch coordinates (pixels, origin bottom left),
// except the steering wheel's drawing rectangle, which is in immediate-mode
// GUI coordinates (origin top left).
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace vantrel {

// A flat picture on the screen: the control overlay draws it in its GUI pass.
// pixelInset is in touch coordinates; the object's position, as a fraction of
// the screen (x of the width, y of the height), moves it.
class GuiImage : public Component {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect pixelInset;
  Color color = Color::white();
  bool visible = true;

  // pixelInset moved by the object's position times the screen size.
  Rect ScreenRect() const;
};

// The shared part of the pads: the finger that owns the pad and the zone.
class GuiPadBase : public Component {
 public:
  Ref<GuiImage> myGui;
  int lastFingerId = -1;
  Rect touchZone;
  int status = 0;
  Vector2 position;
  Vector2 targetPosition;
  bool isActive = true;
  Vector2 guiCenter;
  float touchZoneWDiv2 = 0, touchZoneHDiv2 = 0;

  // Takes the image on the same object and its rectangle as the zone.
  virtual void StartMe();
  void setActive(bool b);
  virtual void ResetPad();

 protected:
  // The finger rules of every pad that follows touches. Returns true when
  // the touch was taken or followed (this pad's finger).
  bool Track(const Touch& touch);
};

// The centre pad: follows its finger, optionally as a -1..1 offset from the
// zone's centre.
class GuiPad : public GuiPadBase {
 public:
  bool Normalize = false;
  void UpdateMe(const Touch& touch);
};

// The right pad: left and right, driven by the widget events bound to it.
class GuiPadHorizontale : public GuiPadBase {
 public:
  void CK_Down_L();
  void CK_Down_R();
  void CK_Up();
  void ResetPad() override;  // keeps the last position
};

// The left pad: pedal and brake, driven by the widget events bound to it.
class GuiPadVertical : public GuiPadBase {
 public:
  float PositionY0 = 0;
  void StartMe() override;
  void CK_Down_P();
  void CK_Down_B();
  void CK_Up();
  void ResetPad() override;
};

// The lights button: which quarter of it the finger went down in.
class GuiButton : public GuiPadBase {
 public:
  bool left = false, up = false;
  // Told of every touch the button accepts (the ad service counts them).
  std::function<void()> onAccepted;

  void UpdateMe(const Touch& touch);
  void ResetButton();
  void ResetPad() override { ResetButton(); }
};

// The map button: a button on a rectangle that the overlay sets.
class GuiButtonRect : public GuiButton {
 public:
  Rect myRect;
  void StartMe() override;
};

// The steering wheel: drawn rotated about its centre, back to straight at
// wheelFreeSpeed once let go.
class GuiSteerWheel : public GuiPadBase {
 public:
  float maximumAngle = 200;
  float wheelFreeSpeed = 800;  // degrees per second
  std::shared_ptr<Texture2D> wheelTexture;
  float wheelAngle = 0;
  Rect wheelPosition;  // GUI coordinates, origin top left
  float wheelTempAngle = 0;
  Vector2 wheelCenter;  // GUI coordinates
  bool Normalize = true;
  Color colorAlpha = Color(1, 1, 1, 220.0f / 255);

  void StartMe() override;
  // While held, the wheel turns with the finger's offset from its centre.
  void UpdateMe(const Touch& touch);
  void Update() override;
  // Draws the wheel; call from a GUI pass. Leaves the GUI matrix and colour
  // as they were.
  void Draw() const;
};

}  // namespace vantrel
