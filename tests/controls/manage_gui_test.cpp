// The control overlay: its units by device class, where it puts its
// controls, the pads' finger rules, the map button's link, the pause toggle
// by step and the buttons it draws by step.
#include "controls/manage_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "controls/gui_pad.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "state/start_up.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// The overlay is checked at two levels: its sizes, computed from the screen layout alone, and a
// whole overlay built by the fixture. Touches reach the controls either directly through UpdateMe,
// which needs no frame, or through the engine's input, which takes effect when a frame runs. The
// step, the pad mode and the screen flags live in the static Config, so the tests set what they
// depend on before acting. Touch zones count y from the bottom of the screen and drawn rectangles
// from the top, hence the conversions with the height of 960. Rectangles are compared within
// 0.001, because the layout multiplies floats.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST(ManageGuiSizes, UnitsFollowTheDeviceClass) {
  struct Case {
    const char* device;
    int width, height;
    float dpi;
    float pad, button, margin;
  };
  // The inches are the width divided by the density: 1600 / 480 is 3.3, 1920 / 400 is 4.8 and 2048
  // / 264 is 7.8.
  const std::vector<Case> cases = {
      // 3.3 inches wide: no device flag, twice the virtual width.
      {"1600 x 960 at 480 dpi", 1600, 960, 480, 396, 192, 64},
      // 4.8 inches: a phone of the small-tablet class, capped by density.
      {"phone 1920 x 1080 at 400 dpi", 1920, 1080, 400, 401.5686f, 200.7843f, 66.9281f},
      // 7.8 inches: a tablet; the margin stays under its cap.
      {"tablet 2048 x 1536 at 264 dpi", 2048, 1536, 264, 373.4634f, 218.9268f, 81.92f},
      {"tablet 1280 x 720 at 160 dpi", 1280, 720, 160, 226.3415f, 132.6829f, 49.9512f},
      // Under 700 pixels: the small-screen units.
      {"small phone 640 x 360", 640, 360, 160, 163.2f, 76.8f, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // Each row starts from a clean Config, so that the layout set for one device does not leak
    // into the next.
    Config::Reset();
    StartUp::ApplyScreenLayout(c.width, c.height, c.dpi);
    // SizesForDevice takes no arguments and works from what ApplyScreenLayout stored, so the
    // layout has to be applied first.
    const ManageGUI::Sizes s = ManageGUI::SizesForDevice();
    EXPECT_NEAR(s.size_Pad, c.pad, 1e-3);
    EXPECT_NEAR(s.size_OneBTX, c.button, 1e-3);
    EXPECT_NEAR(s.pad_32, c.margin, 1e-3);
  }
}

// An overlay built by hand, as the scene builds it: the named controls,
// five markers, then the overlay itself.
class OverlayTest : public EngineFixture {
 protected:
  // The screen and its layout are set before any object exists, because the overlay computes its
  // sizes and zones from them while it is being built.
  void Build(int width, int height, float dpi) {
    Screen::SetResolution(width, height, dpi);
    StartUp::ApplyScreenLayout(width, height, dpi);
    engine.service<GuiSystem>();  // so that the first frame has its GUI pass
    auto pic = std::make_shared<Texture2D>(4, 4, "pad");
    GameObject* root = GameObject::Create("GuiControl");
    // The tag is a null pointer that is never read; only its type matters, and it tells the lambda
    // which component to add. The component belongs to its game object, so the fixture keeps plain
    // pointers.
    auto add = [&](const std::string& name, auto* tag) {
      GameObject* go = GameObject::Create(name, &root->transform());
      go->AddComponent<GuiImage>()->texture = pic;
      return go->AddComponent<std::remove_pointer_t<decltype(tag)>>();
    };
    left = add("LeftPad", static_cast<GuiPadVertical*>(nullptr));
    right = add("RightPad", static_cast<GuiPadHorizontale*>(nullptr));
    wheel = add("SteerPad", static_cast<GuiSteerWheel*>(nullptr));
    lights = add("BreakButton", static_cast<GuiButton*>(nullptr));
    centre = add("CenterPad", static_cast<GuiPad*>(nullptr));
    // The map control is made without the lambda because it gets no picture: it is only a touch
    // zone.
    map = GameObject::Create("MapButton", &root->transform())->AddComponent<GuiButtonRect>();
    GameObject* markers = GameObject::Create("PosP", &root->transform());
    // Places are fractions of the screen with y upwards. In order they match the centre pad, the
    // left pad, the lights button, the right pad and the wheel. All the markers share one name, so
    // their order has to be kept.
    const Vector3 places[] = {{0.5f, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0.5f, 0}};
    for (const Vector3& p : places)
      GameObject::Create("P", &markers->transform())->transform().setLocalPosition(p);
    // The root stays off while the overlay is added and given its markers and callback, so that
    // they are in place when it wakes. Switching it on lays out the controls, which is why a test
    // can read the zones right after Build without running a frame.
    root->SetActive(false);
    overlay = root->AddComponent<ManageGUI>();
    overlay->PosP = markers;
    overlay->showMap = [this](bool shown) { mapCalls.push_back(shown); };
    root->SetActive(true);
  }
  Touch At(int finger, TouchPhase phase, Vector2 p) { return Touch{finger, p, {}, phase}; }

  ManageGUI* overlay = nullptr;
  GuiPadVertical* left = nullptr;
  GuiPadHorizontale* right = nullptr;
  GuiSteerWheel* wheel = nullptr;
  GuiButton* lights = nullptr;
  GuiPad* centre = nullptr;
  GuiButtonRect* map = nullptr;
  // Every showMap call in order, so that a repeated call would show up as an extra entry.
  std::vector<bool> mapCalls;
};

TEST_F(OverlayTest, SetControlRectPlacesEveryControlFromTheMarkers) {
  Build(1600, 960, 480);  // s 396, b 192, m 64
  ASSERT_NEAR(overlay->size_Pad, 396, 1e-3);
  const float s = 396, b = 192;
  ExpectRect(left->touchZone, Rect(0, 0, 0.5f * s, 1.2f * s));
  ExpectRect(right->touchZone, Rect(1600 - 1.35f * s, 0, 1.35f * s, 0.5f * s));
  // The wheel is 1.1 * 396 = 435.6 square and centred in height, so it starts at (960 - 435.6) / 2
  // = 262.2.
  ExpectRect(wheel->touchZone, Rect(0, 0.5f * (960 - 1.1f * s), 1.1f * s, 1.1f * s));
  ExpectRect(lights->touchZone, Rect(1600 - b, 960 - b, b, b));
  // The centre pad takes the width left after a wheel's width and one and a half margins on both
  // sides: 1600 - 2 * (435.6 + 96) = 536.8.
  const float centreW = 1600 - 2 * (1.1f * s + 1.5f * 64);
  ExpectRect(centre->touchZone, Rect(0.5f * (1600 - centreW), 0, centreW, 480));
  ExpectRect(map->touchZone, Rect(1600 - 0.7f * s, 960 - 0.7f * s, 0.7f * s, 0.7f * s));
  // This rectangle counts from the top left, unlike the touch zones. It is 0.72 * 192 = 138.24
  // square, and the camera's starts at 172.8, which leaves a gap between the two.
  ExpectRect(overlay->rectPause, Rect(0, 0, 0.72f * b, 0.72f * b));
  ExpectRect(overlay->rectCam, Rect(0.9f * b, 0, 0.72f * b, 0.72f * b));
  EXPECT_FLOAT_EQ(overlay->size_ToolX, b);
  EXPECT_FLOAT_EQ(overlay->posXTool, 0);
  EXPECT_FLOAT_EQ(overlay->posYTool, 5 * Config::HeightRatio);
  // The pedal pad's brake line, the wheel's drawing place (origin top left).
  EXPECT_NEAR(left->PositionY0, 0.35f * 1.2f * s, 1e-3);
  // Turning the zone's bottom edge into a top edge gives 960 - 262.2 - 435.6 = 262.2, the same
  // number as before only because the wheel is centred in height.
  ExpectRect(wheel->wheelPosition,
             Rect(0, 960 - wheel->touchZone.y - 1.1f * s, 1.1f * s, 1.1f * s));
  EXPECT_FALSE(wheel->myGui->visible) << "the wheel draws itself, rotated";

  // The four pads' pictures are tinted grey and see-through.
  EXPECT_EQ(left->myGui->color, Color(0.5f, 0.5f, 0.5f, 100.0f / 255));
  EXPECT_EQ(lights->myGui->color, Color(0.5f, 0.5f, 0.5f, 100.0f / 255));

  // The left-handed option lays out again, in the same places.
  Config::leftHand = !Config::leftHand;
  overlay->UpdateLeftMode();
  ExpectRect(left->touchZone, Rect(0, 0, 0.5f * s, 1.2f * s));
}

TEST_F(OverlayTest, LightsButtonShowsBreak0WhenTold) {
  auto off = std::make_shared<Texture2D>(2, 2, "img/break0");
  auto on = std::make_shared<Texture2D>(2, 2, "img/break1");
  // Both textures are registered before Build, so that they can be found by name whenever the
  // overlay asks for them.
  Resources::RegisterAsset<Texture2D>("img/break0", off);
  Resources::RegisterAsset<Texture2D>("img/break1", on);
  Build(1600, 960, 480);
  engine.RunFrame(kFrame);  // Start: the lights are off
  // Shared pointers compare by address, so this demands the registered texture itself and not one
  // that looks like it.
  EXPECT_EQ(lights->myGui->texture, on);
  overlay->RefreshBreakTexture(true);
  EXPECT_EQ(lights->myGui->texture, off);
}

// The finger rules, on the centre pad's zone (100..300 x 100..200).
TEST_F(OverlayTest, APadBelongsToTheFingerThatBeganInsideItUntilItLifts) {
  struct Step {
    int finger;
    TouchPhase phase;
    Vector2 at;
    // Expected after the touch: status 0 is idle, 1 just pressed, 2 held or moved and 5 released;
    // owner -1 means that no finger has the pad.
    int status, owner;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Vector2 in{150, 150}, in2{250, 120}, out{500, 500};
  const std::vector<Case> cases = {
      {"a touch that begins inside takes it and lets go when it lifts",
       {{1, TouchPhase::Began, in, 1, 1},
        {1, TouchPhase::Moved, in2, 2, 1},
        {1, TouchPhase::Stationary, in2, 2, 1},
        {1, TouchPhase::Ended, in2, 5, -1}}},
      {"a touch that begins outside and slides in is ignored",
       {{2, TouchPhase::Began, out, 0, -1}, {2, TouchPhase::Moved, in, 0, -1}}},
      {"a second finger never steals a held pad",
       {{1, TouchPhase::Began, in, 1, 1},
        {2, TouchPhase::Began, in2, 1, 1},
        {2, TouchPhase::Moved, in, 1, 1},
        {1, TouchPhase::Moved, in2, 2, 1},
        {2, TouchPhase::Ended, in, 2, 1},
        {1, TouchPhase::Canceled, in2, 5, -1}}},
      {"after a release, a finger already down does not take it; a new one does",
       {{1, TouchPhase::Began, in, 1, 1},
        {2, TouchPhase::Began, out, 1, 1},
        {1, TouchPhase::Ended, in, 5, -1},
        {2, TouchPhase::Moved, in, 5, -1},
        {3, TouchPhase::Began, in2, 1, 3}}},
  };
  Build(1600, 960, 480);
  centre->touchZone = Rect(100, 100, 200, 100);
  // The half sizes and the centre have to be set along with the zone, since the position is worked
  // out from them: 200 / 2, 100 / 2 and the point (200, 150).
  centre->touchZoneWDiv2 = 100;
  centre->touchZoneHDiv2 = 50;
  centre->guiCenter = {200, 150};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A released pad keeps status 5, so without the reset the second case would start at 5 where
    // it expects 0.
    centre->ResetPad();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE(i);
      centre->UpdateMe(At(s.finger, s.phase, s.at));
      EXPECT_EQ(centre->status, s.status);
      EXPECT_EQ(centre->lastFingerId, s.owner);
    }
  }

  // The position is the owner's offset from the centre, clamped, and stays
  // after the release.
  centre->ResetPad();
  centre->Normalize = true;
  // The offset is divided by the half sizes: (250 - 200) / 100 and (175 - 150) / 50 both give 0.5.
  centre->UpdateMe(At(4, TouchPhase::Began, {250, 175}));
  EXPECT_EQ(centre->position, Vector2(0.5f, 0.5f));
  // Unclamped this would be (900 - 200) / 100 = 7 and (0 - 150) / 50 = -3, so both axes stop at
  // their limits.
  centre->UpdateMe(At(4, TouchPhase::Moved, {900, 0}));
  EXPECT_EQ(centre->position, Vector2(1, -1));
  centre->UpdateMe(At(4, TouchPhase::Ended, {900, 0}));
  EXPECT_EQ(centre->position, Vector2(1, -1));
  // Without Normalize the position is the touch point itself, in pixels.
  centre->Normalize = false;
  centre->UpdateMe(At(5, TouchPhase::Began, {120, 110}));
  EXPECT_EQ(centre->position, Vector2(120, 110));

  // An inactive pad takes nothing; switching it off lets go.
  centre->setActive(false);
  // Finger 5 was still holding the pad, so switching it off has to drop both the owner and the
  // status.
  EXPECT_EQ(centre->lastFingerId, -1);
  EXPECT_EQ(centre->status, 0);
  centre->UpdateMe(At(6, TouchPhase::Began, in));
  EXPECT_EQ(centre->status, 0);
  centre->setActive(true);
  centre->UpdateMe(At(6, TouchPhase::Began, in));
  EXPECT_EQ(centre->lastFingerId, 6);
}

TEST_F(OverlayTest, ButtonsAndBoundPadsReportWhatTheyWereTold) {
  Build(1600, 960, 480);
  int accepted = 0;
  lights->onAccepted = [&] { ++accepted; };
  const Rect z = lights->touchZone;  // the top-right corner, 192 square
  lights->UpdateMe(At(1, TouchPhase::Began, {z.x + 10, z.y + 10}));
  EXPECT_TRUE(lights->left);
  EXPECT_TRUE(lights->up);
  lights->UpdateMe(At(2, TouchPhase::Began, {z.x + 150, z.y + 150}));  // another finger
  lights->UpdateMe(At(1, TouchPhase::Ended, {z.x + 10, z.y + 10}));
  // The owner's press and its lift are accepted once each; the second finger's press in between
  // adds nothing.
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(lights->lastFingerId, -1);
  // The button is 192 square, so its middle lies at 96: an offset of 10 sets both flags and an
  // offset of 150 clears them.
  lights->UpdateMe(At(3, TouchPhase::Began, {z.x + 150, z.y + 150}));
  EXPECT_FALSE(lights->left);
  EXPECT_FALSE(lights->up);

  // The CK calls set the status and the position directly, without a finger or a touch zone.
  right->CK_Down_L();
  EXPECT_EQ(right->status, 1);
  EXPECT_EQ(right->position.x, -1);
  right->CK_Down_R();
  EXPECT_EQ(right->position.x, 1);
  right->ResetPad();
  EXPECT_EQ(right->status, 0);
  EXPECT_EQ(right->position.x, 1) << "the horizontal pad keeps its position";
  left->CK_Down_B();
  EXPECT_EQ(left->position.y, -1);
  left->CK_Up();
  // Unlike the horizontal pad after its reset, the vertical pad goes back to zero on release, with
  // the status of a lifted finger.
  EXPECT_EQ(left->status, 5);
  EXPECT_EQ(left->position.y, 0);
}

TEST_F(OverlayTest, TheWheelTurnsWithItsFingerAndComesBackWhenLetGo) {
  Build(1600, 960, 480);
  engine.RunFrame(kFrame);
  const Rect z = wheel->touchZone;
  // Half way to the right edge: half the maximum angle.
  wheel->UpdateMe(At(1, TouchPhase::Began, {z.x + 0.75f * z.width, z.y + z.height / 2}));
  // Three quarters of the width is half way from the centre to the edge, so the wheel takes 0.5 *
  // 200 degrees.
  EXPECT_NEAR(wheel->wheelAngle, 100, 1e-3);
  engine.RunFrame(kFrame);  // held: stays
  EXPECT_NEAR(wheel->wheelAngle, 100, 1e-3);
  // Beyond the left edge: the whole angle, the other way.
  wheel->UpdateMe(At(1, TouchPhase::Moved, {z.x - 50, z.y}));
  EXPECT_NEAR(wheel->wheelAngle, -200, 1e-3);
  wheel->UpdateMe(At(1, TouchPhase::Ended, {z.x - 50, z.y}));
  // The wheel returns at 800 degrees a second: 0.2 seconds take -200 to -40. The next step is
  // again 160 with only 40 left, so it has to stop at zero and not swing to the other side.
  engine.RunFrame(0.2f);  // 160 degrees back
  EXPECT_NEAR(wheel->wheelAngle, -40, 1e-3);
  engine.RunFrame(0.2f);  // the step would overshoot: straight
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0);
}

TEST_F(OverlayTest, TheWheelIsDrawnRotatedAboutItsCentreAndLeavesTheMatrixAsItWas) {
  Build(1600, 960, 480);
  // The wheel is drawn in its own pad mode, so the mode has to be set before the frame.
  Config::PadMode = Config::padWheel;
  wheel->wheelAngle = 90;
  wheel->wheelFreeSpeed = 0;  // keeps the angle through the frame
  engine.RunFrame(kFrame);
  const GuiSystem& gui = engine.service<GuiSystem>();
  // This points into the draw list of the last pass, so no further frame may run while it is in
  // use.
  const GuiDrawCommand* drawn = nullptr;
  for (const GuiDrawCommand& c : gui.LastPassDrawList())
    if (c.texture && c.texture == wheel->wheelTexture) drawn = &c;
  ASSERT_NE(drawn, nullptr);
  // A quarter turn clockwise about the centre: the top-left corner goes to
  // the top right.
  const Rect r = wheel->wheelPosition;
  // The wheel is square, so a quarter turn puts each corner exactly on the next one; here (0,
  // 262.2) goes to (435.6, 262.2).
  EXPECT_NEAR(drawn->corners[0].x, r.xMax(), 1e-2);
  EXPECT_NEAR(drawn->corners[0].y, r.yMin(), 1e-2);
  EXPECT_FLOAT_EQ(drawn->color.a, 220.0f / 255);
  // What is drawn after it is not turned.
  const GuiButtonRecord* pause = gui.FindLastPassButton("PauseBT");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->corners[0], Vector2(0, 0));
  EXPECT_EQ(pause->corners[2], Vector2(overlay->rectPause.xMax(), overlay->rectPause.yMax()));
}

TEST_F(OverlayTest, MapShowsWhileItsButtonIsHeldInTheDrivingSteps) {
  Build(1600, 960, 480);
  engine.RunFrame(kFrame);
  const Rect m = map->touchZone;
  // The lights button's zone lies inside the map's: 192 against 277.2 square, both in the
  // top-right corner. An offset of 20 stays in the strip that belongs to the map alone, as the
  // lights' zone begins 85.2 further in.
  const Vector2 on{m.x + 20, m.y + 20};
  Config::Step = Config::stepInGame;
  engine.input().InjectTouch(1, TouchPhase::Began, on);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(overlay->mapShown());
  RunFrames(3);  // held: told once
  engine.input().InjectTouch(1, TouchPhase::Ended, on);
  engine.RunFrame(kFrame);
  EXPECT_EQ(mapCalls, (std::vector<bool>{true, false}));

  // Held while paused, the map stays away; it shows when the step allows.
  Config::Step = Config::stepPause;
  engine.input().InjectTouch(2, TouchPhase::Began, on);
  RunFrames(2);
  EXPECT_FALSE(overlay->mapShown());
  // Finger 2 has been down since the pause and does not press again, so the map has to follow the
  // step as well as the touch.
  Config::Step = Config::stepInGameButNotReady;
  engine.RunFrame(kFrame);
  EXPECT_TRUE(overlay->mapShown());
}

TEST_F(OverlayTest, PauseTogglesByStep) {
  struct Case {
    // The step that was interrupted, which a resume goes back to. The exception is the intro
    // camera, from which the game resumes in stepRotation.
    int step, lastStep;
    int stepAfter;
    float timeScale;
    bool paused;
  };
  const std::vector<Case> cases = {
      {Config::stepRotation, 0, Config::stepPause, 0, true},
      {Config::stepInGame, 0, Config::stepPause, 0, true},
      {Config::stepInGameButNotReady, 0, Config::stepPause, 0, true},
      {Config::stepPause, Config::stepInGame, Config::stepInGame, 1, false},
      {Config::stepPause, Config::stepIntroCam, Config::stepRotation, 1, false},
      {Config::stepFin, 0, Config::stepFin, 1, false},
      {Config::stepFinFailed, 0, Config::stepFinFailed, 1, false},
      {Config::stepLoadingMission, 0, Config::stepLoadingMission, 1, false},
      {Config::stepWinMission, 0, Config::stepWinMission, 1, false},
      {Config::stepRefuel, 0, Config::stepRefuel, 1, false},
  };
  Build(1600, 960, 480);
  std::vector<bool> told;
  overlay->openPause = [&](bool p) { told.push_back(p); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Config::Step = c.step;
    Config::LastStep = c.lastStep;
    // Time stands still when a row starts paused, so that a resume has to set the scale back to 1
    // itself.
    Time::setTimeScale(c.step == Config::stepPause ? 0 : 1);
    told.clear();
    // The answer tells whether the game is paused after the call, so a resume and a refused
    // request both give false.
    EXPECT_EQ(overlay->AskForPause(), c.paused);
    EXPECT_EQ(Config::Step, c.stepAfter);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
    if (c.paused) {
      EXPECT_EQ(Config::LastStep, c.step);
      EXPECT_FALSE(Config::showGUI);
      EXPECT_EQ(told, std::vector<bool>{true});
    } else if (c.step == Config::stepPause) {
      EXPECT_TRUE(Config::showGUI);
      EXPECT_EQ(told, std::vector<bool>{false});
    } else {
      // In the remaining steps the request changes nothing and the pause callback stays silent.
      EXPECT_TRUE(told.empty());
    }
  }
}

TEST_F(OverlayTest, PauseAndGarageButtonsAreDrawnByStepAndAnswerAtTimeScaleZero) {
  struct Case {
    int step, missionStep;
    // 1 when the button must be drawn, 0 when it must not. The garage button needs a driving step
    // and mission step 0; the pause button ignores the mission step and is drawn during a pause
    // too, as the way back.
    int pause, garage;
  };
  const std::vector<Case> cases = {
      {Config::stepRotation, 0, 1, 1},
      {Config::stepInGame, 0, 1, 1},
      {Config::stepInGameButNotReady, 0, 1, 1},
      {Config::stepPause, 0, 1, 0},
      {Config::stepInGame, 2, 1, 0},
      {Config::stepInGameButNotReady, 1, 1, 0},
      {Config::stepFinFailed, 0, 0, 0},
      {Config::stepLoadingMission, 1, 0, 0},
      {Config::stepWinMission, 2, 0, 0},
      {Config::stepShowMissions, 0, 0, 0},
  };
  Build(1600, 960, 480);
  GuiSystem& gui = engine.service<GuiSystem>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.missionStep));
    Config::Step = c.step;
    Config::MissionStep = c.missionStep;
    engine.RunFrame(kFrame);
    // The lookup gives null for a button that the last pass did not draw.
    EXPECT_EQ(gui.FindLastPassButton("PauseBT") != nullptr, c.pause == 1);
    EXPECT_EQ(gui.FindLastPassButton("GarageBT") != nullptr, c.garage == 1);
  }

  // A finger on the pause button pauses; at time scale 0 the same button
  // still answers and resumes.
  Config::Step = Config::stepInGame;
  Config::MissionStep = 0;
  const Rect p = overlay->rectPause;
  // The button's rectangle counts from the top and touches from the bottom, so its centre at 69.12
  // becomes 960 - 69.12 = 890.88.
  const Vector2 at{p.x + p.width / 2, 960 - (p.y + p.height / 2)};
  // Each round is a full press and lift, with a frame for each, so that the second round is a new
  // press. The first round pauses and stores the step; the second, at time scale 0, returns to it.
  for (int expected : {Config::stepPause, Config::stepInGame}) {
    engine.input().InjectTouch(1, TouchPhase::Began, at);
    engine.RunFrame(kFrame);
    engine.input().InjectTouch(1, TouchPhase::Ended, at);
    engine.RunFrame(kFrame);
    EXPECT_EQ(Config::Step, expected);
  }
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace vantrel
