// The in-game panel, for now only its way to the level selection and back
// home; the speed and fuel display and the driving buttons come with the
// car.
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class DriftManager;

class GamePanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "GamePanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Button> levelBtn;  // opens the level selection
  Ref<Button> homeBtn;   // back to the home screen through its loading scene
  // The drift scorer; the player's car takes it from here when it is made.
  Ref<DriftManager> driftManager;

  void Init() override;
  // The panel is the driving screen itself: it shows at once, with no
  // pop-in, and goes at once.
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
};

}  // namespace vantrel
