// Opens when the tank runs dry: a full tank for a watched rewarded video, or
// give up the run.
#pragma once

#include <string>

#include "frontend/base_panel.h"

namespace vantrel {

class GetFuelPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "GetFuelPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Button> noBtn;    // give up: the lost panel
  Ref<Button> freeBtn;  // refill by video
  const std::string saveFuelName = "PoliceCarfuel";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the video; a full view fills the tank and closes the panel.
  void GetFuel();

 private:
  bool waiting_ = false;  // a video was asked for and has not answered yet
};

}  // namespace vantrel
