/*
 * Blinks by a chain of delayed calls: Warn1 paints one phase and schedules itself for the next.
 */
#include "missions/clignote.h"

#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace vantrel {

namespace {
constexpr const char* kBlink = "Warn1";
}  // namespace

void Clignote::Start() {
  trigger = false;
  allRenderer = GetComponent<Renderer>();
  if (isWarning) Warn1();
}

void Clignote::Warn1() {
  // Switching off leaves the pending step scheduled; it ends here without painting, so the light
  // stays white.
  if (!isWarning) return;
  trigger = !trigger;
  if (trigger) {
    Paint(Color::white());
    Invoke(
        kBlink, [this] { Warn1(); }, kWhiteSeconds);
  } else {
    Paint(colorWarn);
    Invoke(
        kBlink, [this] { Warn1(); }, kWarnSeconds);
  }
}

void Clignote::setWarning(bool on) {
  isWarning = on;
  if (on) {
    // A step still pending is dropped first, or two chains would toggle the same phase and break
    // the rhythm.
    CancelInvoke(kBlink);
    Warn1();
  } else {
    Paint(Color::white());
  }
}

void Clignote::Paint(Color color) {
  // The light's own copy of the material: other objects sharing it keep
  // their colour.
  if (Renderer* renderer = allRenderer.get()) renderer->ownMaterial()->color = color;
}

}  // namespace vantrel
