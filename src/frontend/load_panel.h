// The loading bar of the loading scenes: it fills in ten steps of real
// time (so a paused game does not hold it), then runs the step's action
// (the load of the target scene) and slides away.
#pragma once

#include <functional>

#include "frontend/base_panel.h"
#include "platform/core/schedule.h"

namespace vantrel {

// Real seconds between two steps of a loading bar.
inline constexpr float kLoadingStepSeconds = 0.1f;

// The bar value after one step of `speed`: clamped at 1, and snapped to
// exactly 1 when float rounding leaves it a hair short (ten steps of 0.1
// must end full, not take an eleventh). A speed that is not positive is
// read as 0.1, since a bar that cannot grow would keep the player on the
// loading screen for ever.
float NextLoadingValue(float value, float speed);

class LoadPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "LoadPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Slider> slider;
  Ref<Image> bgImg;
  float speed = 0.1f;  // bar increment per step

  void Init() override;
  // Requests the loading placement and fills the bar; `action` runs once
  // the bar is full.
  void GoMain(std::function<void()> action);
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  float progress() const { return progress_; }

 private:
  Routine Fill(std::function<void()> action);
  void SetProgress(float value);
  float progress_ = 0;
  uint64_t fill_ = 0;
};

}  // namespace vantrel
