/*
 * Lays out, feeds and draws the touch controls of the driving screen, and draws two immediate-mode
 * buttons. Awake works out the size units and finds the controls by object name, then
 * SetControlRect turns units and markers into rectangles that Update and OnGUI rely on. The screen
 * size noted by each layout is how Update recognises a resize. Config::Step ties the parts
 * together: it gates the drawing, the minimap and the buttons, and AskForPause moves it in and out
 * of the pause.
 */
#include "controls/manage_gui.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {

namespace {

// A missing object gives null instead of an error, so a scene may lack some controls, and each use
// of a found reference has to check it.
template <class T>
T* FindNamed(const std::string& name) {
  GameObject* go = GameObject::Find(name);
  return go ? go->GetComponent<T>() : nullptr;
}

// The pads sit below every other immediate-mode drawing of the screen.
constexpr int kPadDepth = 10;

bool DrivingStep(int step) {
  return step == Config::stepInGame || step == Config::stepInGameButNotReady;
}

}  // namespace

ManageGUI::Sizes ManageGUI::SizesForDevice() {
  Sizes s;
  float r = Config::WidthRatio;
  s.size_Pad = 198 * r;
  s.size_OneBTX = 96 * r;
  s.pad_32 = 32 * r;
  // Tablets have more pixels per finger: the units are capped by density.
  if (Config::Tablette) {
    // For example, at 82 dpi r is 0.8, so the pad is capped at 116 pixels, the button at 68 and
    // the margin at 25.6. Sizes already below a cap stay as they are.
    r = Config::screenDPI * 1.6f / 164;
    s.size_Pad = std::min(s.size_Pad, 145 * r);
    s.size_OneBTX = std::min(s.size_OneBTX, 85 * r);
    s.pad_32 = std::min(s.pad_32, 32 * r);
  }
  // Works on the sizes left by the block above, so with both flags set the smaller cap wins.
  if (Config::MiniTablette) {
    r = Config::screenDPI * 1.6f / 306;
    s.size_Pad = std::min(s.size_Pad, 192 * r);
    s.size_OneBTX = std::min(s.size_OneBTX, 96 * r);
    s.pad_32 = std::min(s.pad_32, 32 * r);
  }
  // Replaces the sizes instead of capping them. r is WidthRatio unless a tablet block changed it;
  // a WidthRatio of 0.5 gives a pad of 102, a button of 48 and a margin of 10.
  if (Config::Mini) {
    s.size_Pad = 204 * r;
    s.size_OneBTX = 96 * r;
    s.pad_32 = 20 * r;
  }
  return s;
}

void ManageGUI::Awake() {
  Break0 = Resources::Load<Texture2D>("img/break0");
  Break1 = Resources::Load<Texture2D>("img/break1");
  const Sizes sizes = SizesForDevice();
  size_Pad = sizes.size_Pad;
  size_OneBTX = sizes.size_OneBTX;
  pad_32 = sizes.pad_32;

  guiLeftPad = FindNamed<GuiImage>("LeftPad");
  padLeftPad = FindNamed<GuiPadVertical>("LeftPad");
  guiRightPad = FindNamed<GuiImage>("RightPad");
  padRightPad = FindNamed<GuiPadHorizontale>("RightPad");
  guiSteerPad = FindNamed<GuiImage>("SteerPad");
  padSteerPad = FindNamed<GuiSteerWheel>("SteerPad");
  guiBreak = FindNamed<GuiImage>("BreakButton");
  buttonBreak = FindNamed<GuiButton>("BreakButton");
  guiCenterPad = FindNamed<GuiImage>("CenterPad");
  padCenterPad = FindNamed<GuiPad>("CenterPad");
  buttonMap = FindNamed<GuiButtonRect>("MapButton");

  // The centre pad is not in the list below and keeps its own colour.
  const Color tint(0.5f, 0.5f, 0.5f, 100.0f / 255);
  for (const Ref<GuiImage>& image : {guiLeftPad, guiRightPad, guiSteerPad, guiBreak})
    if (GuiImage* i = image.get()) i->color = tint;
  if (GuiButton* b = buttonBreak.get()) {
    // The link is read at the time of the touch, so the scene's builder may set it after Awake.
    b->onAccepted = [this] {
      if (adInGame) adInGame();
    };
  }
  // Must come last: it needs the size units and the references found above.
  SetControlRect();
}

void ManageGUI::Start() { RefreshBreakTexture(false); }

// A marker scales the free room, not the screen: on a screen 1000 wide, a control 200 wide with x
// = 0.5 starts at 400. Without PosP, or with too few children, the control goes to the bottom-left
// corner.
void ManageGUI::Place(GuiImage* image, int marker, Vector2 size) {
  if (!image) return;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Vector2 at;
  if (GameObject* markers = PosP.get(); markers && marker < markers->transform().childCount()) {
    const Vector3 p = markers->transform().GetChild(marker)->localPosition();
    at = {p.x * (w - size.x), p.y * (h - size.y)};
  }
  image->pixelInset = Rect(at.x, at.y, size.x, size.y);
}

void ManageGUI::SetControlRect() {
  const float s = size_Pad, b = size_OneBTX, m = pad_32;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Noted on every layout; otherwise Update would see a difference and lay out again each frame.
  laidOutWidth_ = Screen::width();
  laidOutHeight_ = Screen::height();

  Place(guiLeftPad.get(), 1, {0.5f * s, 1.2f * s});
  if (GuiPadVertical* pad = padLeftPad.get()) pad->StartMe();
  Place(guiRightPad.get(), 3, {1.35f * s, 0.5f * s});
  if (GuiPadHorizontale* pad = padRightPad.get()) pad->StartMe();
  Place(guiSteerPad.get(), 4, {1.1f * s, 1.1f * s});
  if (GuiSteerWheel* pad = padSteerPad.get()) pad->StartMe();
  Place(guiBreak.get(), 2, {b, b});
  if (GuiButton* button = buttonBreak.get()) button->StartMe();
  // Leaves a wheel's width and one and a half margins on both sides: with w = 1920, s = 198 and m
  // = 32 the pad is 1920 - 2 * 265.8 = 1388.4 wide.
  Place(guiCenterPad.get(), 0, {w - 2 * (1.1f * s + 1.5f * m), 0.5f * h});
  if (GuiPad* pad = padCenterPad.get()) pad->StartMe();
  if (GuiButtonRect* map = buttonMap.get()) {
    map->myRect = Rect(w - 0.7f * s, h - 0.7f * s, 0.7f * s, 0.7f * s);
    map->StartMe();
  }

  rectPause = Rect(0, 0, 0.72f * b, 0.72f * b);
  rectCam = Rect(0.9f * b, 0, 0.72f * b, 0.72f * b);
  posXTool = 0;
  size_ToolX = b;
  posYTool = 5 * Config::HeightRatio;
}

void ManageGUI::RefreshBreakTexture(bool onoff) {
  if (GuiImage* image = guiBreak.get()) image->texture = onoff ? Break0 : Break1;
}

void ManageGUI::Update() {
  // A window that changed size moves the controls with its edges.
  if (Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_) SetControlRect();

  for (const Touch& touch : Input::touches()) {
    if (GuiPad* pad = padCenterPad.get()) pad->UpdateMe(touch);
    if (GuiSteerWheel* wheel = padSteerPad.get()) wheel->UpdateMe(touch);
    if (GuiButton* button = buttonBreak.get()) button->UpdateMe(touch);
    if (GuiButtonRect* map = buttonMap.get()) map->UpdateMe(touch);
  }

  // Read after the touches were handed out, so the status is this frame's. Leaving the driving
  // steps hides the map even while the button stays held.
  const GuiButtonRect* map = buttonMap.get();
  const bool held = map && (map->status == Config::touchDown || map->status == Config::touchMove);
  const bool show = held && DrivingStep(Config::Step);
  if (show != mapShown_) {
    mapShown_ = show;
    if (showMap) showMap(show);
  }
}

void ManageGUI::DrawImage(const GuiImage* image) const {
  if (!image || !image->visible || !image->texture || !image->gameObject().activeInHierarchy())
    return;
  const Rect r = image->ScreenRect();
  GUI::setColor(image->color);
  // ScreenRect counts from the bottom, GUI from the top: on a screen 1080 high, y = 100 with
  // height 200 becomes 780.
  GUI::DrawTexture(
      Rect(r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height),
      image->texture);
}

void ManageGUI::OnGUI() {
  GUI::setSkin(Config::guiskin);
  initGui = true;
  const int step = Config::Step;

  if (step == Config::stepRotation || DrivingStep(step)) {
    const int depth = GUI::depth();
    const Color color = GUI::color();
    GUI::setDepth(kPadDepth);
    // The wheel and the pedal pad share the left side: the wheel shows in
    // the wheel mode, the pedal pad in the others.
    const bool wheelMode = Config::PadMode == Config::padWheel;
    for (const Ref<GuiImage>& image : {guiCenterPad, guiRightPad, guiBreak}) DrawImage(image.get());
    if (!wheelMode) DrawImage(guiLeftPad.get());
    // DrawImage leaves the last image's tint set; without this the wheel and the buttons below
    // would take it on.
    GUI::setColor(color);
    if (const GuiSteerWheel* wheel = padSteerPad.get();
        wheelMode && wheel && wheel->gameObject().activeInHierarchy())
      wheel->Draw();
    GUI::setDepth(depth);
  }

  if (step != Config::stepRotation && step != Config::stepPause && !DrivingStep(step)) return;
  if (GUI::Button(rectPause, "", "PauseBT")) AskForPause();
  // Reads Config::Step again instead of the local copy, because AskForPause may just have changed
  // it.
  if (Config::Step != Config::stepPause && Config::MissionStep == Config::mstepNone) {
    if (GUI::Button(rectCam, "", "GarageBT")) SceneManager::LoadScene("Garage");
  }
}

bool ManageGUI::AskForPause() {
  const int step = Config::Step;
  Debug::Log("1111111111_" + std::to_string(step));
  switch (step) {
    case Config::stepFin:
    case Config::stepFinFailed:
      AudioListener::setPause(true);
      return false;
    case Config::stepLoadingMission:
    case Config::stepWinMission:
    case Config::stepRefuel:
      return false;
    case Config::stepPause:
      Config::showGUI = true;
      Time::setTimeScale(1);
      if (!Config::muteAll) AudioListener::setPause(false);
      // A pause during the intro camera resumes in the rotation step, not in the intro.
      Config::Step =
          Config::LastStep == Config::stepIntroCam ? Config::stepRotation : Config::LastStep;
      if (openPause) openPause(false);
      return false;
    default:
      // Saved before Step is overwritten, since resuming depends on it. The dialog's link is
      // called last, when step, time scale and sound are already those of the pause.
      Config::LastStep = step;
      Config::Step = Config::stepPause;
      Config::showGUI = false;
      Time::setTimeScale(0);
      AudioListener::setPause(true);
      if (openPause) openPause(true);
      return true;
  }
}

}  // namespace vantrel
