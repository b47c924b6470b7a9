/*
 * Turns touches, or widget events, into a status and position for each on-screen pad. StartMe
 * comes first, since it fixes the zone, half sizes and centre that the touch handling relies on.
 * Each UpdateMe passes its touch through Track, which settles ownership by lastFingerId, and only
 * then works out its own result. The CK_ methods skip Track and write status and position
 * directly. The steering wheel also unwinds in Update and paints itself in Draw.
 */
#include "controls/gui_pad.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {

namespace {
bool StillDown(TouchPhase phase) {
  return phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
}
}  // namespace

// Only the corner moves with the screen; the size stays in pixels. On an 800 x 600 screen, an
// inset at (-50, 0) with the object at (0.5, 0.1) lands at (350, 60).
Rect GuiImage::ScreenRect() const {
  const Vector3 at = transform().localPosition();
  return Rect(pixelInset.x + at.x * static_cast<float>(Screen::width()),
              pixelInset.y + at.y * static_cast<float>(Screen::height()), pixelInset.width,
              pixelInset.height);
}

// ---------------------------------------------------------------- GuiPadBase

void GuiPadBase::StartMe() {
  isActive = true;
  myGui = gameObject().GetComponent<GuiImage>();
  // The zone is a snapshot: a later move of the image or change of screen size has no effect until
  // StartMe runs again. Without an image the zone keeps its earlier value.
  if (GuiImage* image = myGui.get()) touchZone = image->ScreenRect();
  touchZoneWDiv2 = touchZone.width / 2;
  touchZoneHDiv2 = touchZone.height / 2;
  guiCenter = {touchZone.x + touchZoneWDiv2, touchZone.y + touchZoneHDiv2};
}

// Switching off also forgets the finger, so one still resting on the pad cannot resume when it is
// switched on again; it has to lift and begin anew.
void GuiPadBase::setActive(bool b) {
  isActive = b;
  if (!b) ResetPad();
}

void GuiPadBase::ResetPad() {
  status = Config::touchNone;
  lastFingerId = -1;
  position = Vector2::zero();
}

bool GuiPadBase::Track(const Touch& touch) {
  if (!isActive) return false;
  // Only a finger that goes down inside a free pad takes it: a finger that
  // slides in from outside, or a second finger while the pad is held, is
  // ignored.
  if (lastFingerId < 0) {
    if (touch.phase != TouchPhase::Began || !touchZone.Contains(touch.position)) return false;
    status = Config::touchDown;
    lastFingerId = touch.fingerId;
    return true;
  }
  if (touch.fingerId != lastFingerId) return false;
  if (StillDown(touch.phase)) {
    status = Config::touchMove;
  } else {
    // Ended or cancelled (or the same id beginning anew, which means the
    // engine lost the end): the pad lets go and forgets the finger, so the
    // next touch that begins inside it takes it.
    status = Config::touchUp;
    lastFingerId = -1;
  }
  // Also true for the release, when lastFingerId is already -1. A caller that must not act on a
  // release checks for that, as GuiSteerWheel does.
  return true;
}

// ---------------------------------------------------------------- GuiPad

void GuiPad::UpdateMe(const Touch& touch) {
  if (!Track(touch)) return;
  if (!Normalize) {
    position = touch.position;
    return;
  }
  // A zone without size divides by 1 instead of 0. With a half width of 100 and the centre at x =
  // 300, a touch at 350 gives 0.5, and a finger dragged out to 450 is held at 1.
  const float w = touchZoneWDiv2 > 0 ? touchZoneWDiv2 : 1;
  const float h = touchZoneHDiv2 > 0 ? touchZoneHDiv2 : 1;
  position = {std::clamp((touch.position.x - guiCenter.x) / w, -1.0f, 1.0f),
              std::clamp((touch.position.y - guiCenter.y) / h, -1.0f, 1.0f)};
}

// ---------------------------------------------------------------- GuiPadHorizontale

void GuiPadHorizontale::CK_Down_L() {
  status = Config::touchDown;
  position.x = -1;
}
void GuiPadHorizontale::CK_Down_R() {
  status = Config::touchDown;
  position.x = 1;
}
void GuiPadHorizontale::CK_Up() {
  status = Config::touchUp;
  position.x = 0;
}
void GuiPadHorizontale::ResetPad() {
  status = Config::touchNone;
  lastFingerId = -1;
  targetPosition = Vector2::zero();
}

// ---------------------------------------------------------------- GuiPadVertical

void GuiPadVertical::StartMe() {
  GuiPadBase::StartMe();
  // Needs the zone set by the base call above. A zone at y = 100 with height 200 gives 170.
  PositionY0 = touchZone.y + 0.35f * touchZone.height;
}
void GuiPadVertical::CK_Down_P() {
  status = Config::touchDown;
  position.y = 1;
}
void GuiPadVertical::CK_Down_B() {
  status = Config::touchDown;
  position.y = -1;
}
void GuiPadVertical::CK_Up() {
  status = Config::touchUp;
  position.y = 0;
}
void GuiPadVertical::ResetPad() {
  status = Config::touchNone;
  lastFingerId = -1;
  position = Vector2::zero();
  targetPosition = Vector2::zero();
}

// ---------------------------------------------------------------- GuiButton

void GuiButton::UpdateMe(const Touch& touch) {
  // Read before Track, which claims the finger. It keeps left and up as they were at the press,
  // however far the finger then slides.
  const bool wasFree = lastFingerId < 0;
  if (!Track(touch)) return;
  if (wasFree) {
    left = touch.position.x < touchZone.x + touchZoneWDiv2;
    up = touch.position.y - touchZone.y < touchZoneHDiv2;
  }
  // Runs for the press, for each followed touch and for the release, not once per press.
  if (onAccepted) onAccepted();
}

void GuiButton::ResetButton() {
  status = Config::touchNone;
  lastFingerId = -1;
}

void GuiButtonRect::StartMe() {
  isActive = true;
  myGui = gameObject().GetComponent<GuiImage>();
  // myRect must be set before this runs. The base StartMe is not called because it would take the
  // zone from the image.
  touchZone = myRect;
  touchZoneWDiv2 = touchZone.width / 2;
  touchZoneHDiv2 = touchZone.height / 2;
  guiCenter = {touchZone.x + touchZoneWDiv2, touchZone.y + touchZoneHDiv2};
}

// ---------------------------------------------------------------- GuiSteerWheel

void GuiSteerWheel::StartMe() {
  GuiPadBase::StartMe();
  const float h = static_cast<float>(Screen::height());
  // Flips y from a bottom to a top origin: with a screen height of 600, a zone at y = 50 and 100
  // high starts at 600 - 50 - 100 = 450.
  wheelPosition =
      Rect(touchZone.x, h - touchZone.y - touchZone.height, touchZone.width, touchZone.height);
  wheelCenter = {wheelPosition.x + wheelPosition.width / 2,
                 wheelPosition.y + wheelPosition.height / 2};
  wheelAngle = 0;
  // The wheel draws itself rotated; its flat image would show unturned.
  if (GuiImage* image = myGui.get()) {
    wheelTexture = image->texture;
    image->visible = false;
  }
}

void GuiSteerWheel::UpdateMe(const Touch& touch) {
  // A release is left out, so the angle stays where the finger left it and Update unwinds from
  // there.
  if (!Track(touch) || lastFingerId < 0) return;
  const float w = touchZoneWDiv2 > 0 ? touchZoneWDiv2 : 1;
  const float h = touchZoneHDiv2 > 0 ? touchZoneHDiv2 : 1;
  position = {std::clamp((touch.position.x - guiCenter.x) / w, -1.0f, 1.0f),
              std::clamp((touch.position.y - guiCenter.y) / h, -1.0f, 1.0f)};
  // Only the sideways offset turns the wheel: 0.25 of the half width gives 50 degrees at the
  // default maximum of 200.
  wheelTempAngle = position.x * maximumAngle;
  wheelAngle = wheelTempAngle;
}

void GuiSteerWheel::Update() {
  // A released wheel (up or idle) turns back to straight.
  if (status == Config::touchDown || status == Config::touchMove) return;
  const float step = wheelFreeSpeed * Time::deltaTime();
  // Snapping to zero within one step prevents swinging past straight. At 800 degrees per second
  // and 0.02 s frames the step is 16, so 50 goes to 34, 18, 2, then 0.
  if (std::fabs(wheelAngle) <= step) {
    wheelAngle = 0;
  } else {
    wheelAngle -= std::copysign(step, wheelAngle);
  }
}

void GuiSteerWheel::Draw() const {
  if (!wheelTexture) return;
  const GuiMatrix matrix = GUI::matrix();
  const Color color = GUI::color();
  GUIUtility::RotateAroundPivot(wheelAngle, wheelCenter);
  GUI::setColor(colorAlpha);
  GUI::DrawTexture(wheelPosition, wheelTexture);
  GUI::setMatrix(matrix);
  GUI::setColor(color);
}

}  // namespace vantrel
