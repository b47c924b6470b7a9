// Stops game time while it is up, and offers restart (one stamina point),
// home and resume.
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class PausePanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "PausePanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Button> restartBtn;
  Ref<Button> homeBtn;
  Ref<Button> resumeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // With a stamina point: spends it and plays the level again. Without one
  // the stamina panel opens and the game stays paused behind it.
  void Restart();
  void GoHome();
  void Resume();

 private:
  bool leaving_ = false;  // a restart or home is under way: a second tap does nothing
};

}  // namespace vantrel
