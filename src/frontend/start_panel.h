// The start scene's loading bar: it fills in ten steps of real time, then
// opens the home screen.
#pragma once

#include "frontend/base_panel.h"
#include "platform/core/schedule.h"

namespace vantrel {

class StartPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "StartPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Slider> slider;
  Ref<Image> bgImg;
  float speed = 0.1f;  // bar increment per step

  void Init() override;
  void ShowPanel() override;

  // The bar's value, 0..1 (kept here too, so the fill does not depend on
  // the resource having a slider).
  float progress() const { return progress_; }

 private:
  Routine Fill();
  void SetProgress(float value);
  float progress_ = 0;
};

}  // namespace vantrel
