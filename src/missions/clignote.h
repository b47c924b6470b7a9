// Clignote: the warning light of a finish line. While warning it blinks,
// showing its warning colour for 1.0 s and white for 0.6 s in turn, on the
// first material of the object's renderer.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Renderer;

class Clignote : public Component {
 public:
  static constexpr float kWhiteSeconds = 0.6f;
  static constexpr float kWarnSeconds = 1.0f;

  bool isWarning = true;
  Color colorWarn = Color::red();
  Ref<Renderer> allRenderer;
  // The blink phase: set while the light shows white.
  bool trigger = false;

  void Start() override;
  // One blink step: toggles the phase, paints it and schedules the next.
  void Warn1();
  // Blinking starts at once when on; off leaves the light white.
  void setWarning(bool on);

 private:
  void Paint(Color color);
};

}  // namespace vantrel
