// Pays 10 stamina points for a watched rewarded video. Opened from the
// home panel, and wherever play is pressed without stamina.
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class BrawnPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "BrawnPanel";
  const char* typeName() const override { return kTypeName; }

  static constexpr int kReward = 10;

  Ref<Button> noBtn;
  Ref<Button> freeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the video; a full view pays the stamina (above the ceiling
  // too) and closes the panel.
  void GetBrawn();

 private:
  bool waiting_ = false;  // a video was asked for and has not answered yet
};

}  // namespace vantrel
