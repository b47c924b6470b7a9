// Unlocks the next level for a watched rewarded video.
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class UnlockPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "UnlockPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Button> unLockBtn;
  Ref<Button> closeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the video; a full view opens one more level.
  void UnLockLevel();

 private:
  bool waiting_ = false;  // a video was asked for and has not answered yet
};

}  // namespace vantrel
