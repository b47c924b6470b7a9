// ManageGUI: the older control overlay of the driving screen, on the object
// "GuiControl". It sizes the pads by device class, places them on the
// screen, lets them follow their fingers and draws them, and draws the two
// immediate-mode buttons: pause (steps 0, 1, 3, 5) and garage (free ride,
// not paused). The pads issue no driving commands themselves: the in-game
// panel's hold buttons drive, and in the wheel mode the car's DrivingInput
// reads the steering wheel's angle.
//
// What the overlay reaches above its layer (the minimap, the pause dialog,
// the ad service) it reaches through the links below, which the code that
// builds the driving scene sets. An unset link is simply not called.
#pragma once

#include <functional>
#include <memory>

#include "controls/gui_pad.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace vantrel {

class PlayerMove;

class ManageGUI : public Component {
 public:
  // The pad, button and margin units of one device class, in pixels.
  struct Sizes {
    float size_Pad = 208;
    float size_OneBTX = 80;
    float pad_32 = 32;
  };
  // From Config's device flags, WidthRatio and screenDPI.
  static Sizes SizesForDevice();

  Ref<GuiImage> guiSteerPad;
  Ref<GuiSteerWheel> padSteerPad;
  Ref<GuiImage> guiLeftPad;
  Ref<GuiPadVertical> padLeftPad;
  Ref<GuiImage> guiRightPad;
  Ref<GuiPadHorizontale> padRightPad;
  Ref<GuiImage> guiCenterPad;
  Ref<GuiPad> padCenterPad;
  Rect rectPause;  // GUI coordinates, origin top left
  Rect rectCam;    // the garage button, GUI coordinates
  Ref<GuiButton> buttonBreak;
  Ref<GuiImage> guiBreak;
  Ref<GuiButtonRect> buttonMap;
  std::shared_ptr<Texture2D> Break0, Break1;
  float size_Pad = 208;
  float size_OneBTX = 80;
  float pad_32 = 32;  // the margin unit; the trip computer reads it
  float rehausseControl = 0;
  float posXTool = 0, posYTool = 0, size_ToolX = 0;
  Ref<PlayerMove> myMove;
  bool initGui = false;
  // Its children 0 to 4 place the centre pad, the left pad, the lights
  // button, the right pad and the steering wheel. A child's local x and y
  // are fractions (0..1) of the room the control leaves on the screen:
  // (0, 0) puts it in the bottom-left corner, (1, 1) in the top right.
  Ref<GameObject> PosP;

  // Links set by the scene's builder.
  // Shows (true) or hides the minimap while the map button is held in the
  // driving and waiting steps; called when that changes.
  std::function<void(bool)> showMap;
  // Told after the pause button paused (true) or resumed (false) the game,
  // for the pause dialog to show itself and prepare its texts.
  std::function<void(bool)> openPause;
  // Told of every touch the lights button accepts.
  std::function<void()> adInGame;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

  void SetControlRect();
  void UpdateLeftMode() { SetControlRect(); }
  // The lights button's face: Break0 when onoff, Break1 otherwise.
  void RefreshBreakTexture(bool onoff);
  void RefreshSecondBTTexture(bool) {}

  // The pause toggle by the current step: pauses (time scale 0, step 3),
  // resumes, only silences the audio (steps 2 and 6) or does nothing (8,
  // 9, 10). Returns true when the game is paused afterwards.
  bool AskForPause();

  bool mapShown() const { return mapShown_; }

 private:
  void Place(GuiImage* image, int marker, Vector2 size);
  void DrawImage(const GuiImage* image) const;

  bool mapShown_ = false;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
};

}  // namespace vantrel
