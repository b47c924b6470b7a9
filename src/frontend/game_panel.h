// The in-game panel: speed and fuel, the four hold-to-drive buttons, and the
// ways to the pause panel, the settings and the level selection. Fuel is a
// per-run level from 1 (full) to 0 that burns with the car's speed; a dry
// tank opens the refill panel once.
#pragma once

#include <string>

#include "frontend/base_panel.h"

namespace vantrel {

class DriftManager;
class GameButton;
class GameScene;

class GamePanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "GamePanel";
  const char* typeName() const override { return kTypeName; }

  // Fuel burnt per metre driven: at 50 frames per second this is the burn
  // of 3e-5 per frame and m/s of speed that the game was balanced with.
  static constexpr float kBurnPerMetre = 3e-5f;

  Ref<Button> pauseBtn;
  Ref<Button> settingBtn;
  Ref<Button> missionBtn;
  Ref<GameButton> leftBtn;
  Ref<GameButton> rightBtn;
  Ref<GameButton> frontBtn;
  Ref<GameButton> backBtn;
  Ref<Text> speed;
  Ref<Text> heath;
  // The drift scorer; the player's car takes it from here when it is made.
  Ref<DriftManager> driftManager;
  Ref<GameScene> gameScene;
  float fuelCL = 1;
  const std::string saveFuelName = "PoliceCarfuel";
  bool noFuel = false;

  void Init() override;
  void Update() override;
  // The panel is the driving screen itself: it shows at once, with no
  // pop-in, and goes at once.
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // The player's move input, for the hold buttons.
  static void Forward(float force);
  static void Turn(float force);

  // The live in-game panel, or null.
  static GamePanel* Live();

  // The four hold buttons are for touch screens: a front end with a
  // keyboard or gamepad hides them while those drive. Hidden, they are
  // only see-through and still take a press, so that the touch that brings
  // them back also works them. They show unless told otherwise.
  void SetHoldButtonsShown(bool shown);
  bool holdButtonsShown() const { return holdShown_; }

 private:
  bool holdShown_ = true;
  void WireHold(const Ref<GameButton>& button, std::function<void()> down,
                std::function<void()> up);
};

}  // namespace vantrel
