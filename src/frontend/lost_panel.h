// The lost panel: shown by the mission manager when a mission is lost and
// by the fuel panel when the player gives up an empty tank. It plays the
// lost jingle, shows why the mission was lost (Config::failedExplication),
// requests its ad placement and the operations request 4, and offers a
// restart (one stamina point) and the home screen.
//
// The reason belongs to this loss: it is forgotten when the panel goes.
// Restart and home act once. The panel closes itself when the game goes on
// from the loss (a retry or a respawn).
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class LostPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "LostPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Button> restartBtn;
  Ref<Button> homeBtn;
  Ref<Text> textFailedExplication;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  void Update() override;

  void Restart();
  void GoHome();

 private:
  void ShowReason();

  bool announced_ = false;  // this showing played the jingle and its requests
  bool leaving_ = false;
  int shownStep_ = 0;
};

// What the win and lost panels share: the stamina gate of a new run, the
// restart and home actions, and when the result screen is over.
namespace result_panels {
// Spends one stamina point and returns true; without one, opens the stamina
// offer and returns false.
bool SpendStamina();
// True when the game has gone on from the step a result was shown in: the
// car is back on the road (5) or a mission is being prepared again (8).
bool MovedOn(int shownStep);
// The level again (one stamina point) and the home screen, each through its
// loading step. `leaving` guards a double tap: once an action is under way
// the next does nothing. A restart refused for want of stamina leaves it
// unset.
void Restart(bool& leaving);
void GoHome(bool& leaving);
// Wires `action` to the button with the click heard after it has started,
// over the loading step it begins.
void WireClickAfter(const Ref<Button>& button, std::function<void()> action);
}  // namespace result_panels

}  // namespace vantrel
