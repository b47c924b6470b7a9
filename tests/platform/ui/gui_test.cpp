// The immediate-mode GUI: passes, clicks from touches (bottom-left origin)
// on top-left rectangles, harness clicks, depth order, skin lookup and the
// matrix.
#include "platform/ui/gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr float kFrame = 1.0f / 60;

// Runs whatever the test gives it as its OnGUI.
class GuiProbe : public Component {
 public:
  std::function<void()> onGui;
  void OnGUI() override {
    if (onGui) onGui();
  }
};

class GuiTest : public EngineFixture {
 protected:
  void SetUp() override {
    Screen::SetResolution(kScreenW, kScreenH, 160);
    gui = &engine.service<GuiSystem>();
    auto skin = std::make_shared<GUISkin>();
    skin->name = "hud";
    GUIStyle style("HudButton");
    style.fontSize = 20;
    style.alignment = TextAnchor::MiddleCenter;
    style.normal.textColor = Color::red();
    style.normal.background = background;
    skin->AddStyle(style);
    GUI::setSkin(skin);
    probe = GameObject::Create("probe")->AddComponent<GuiProbe>();
  }
  // Two buttons of one style, A near the top and B near the bottom of the
  // screen, placed so that a touch whose y was not flipped hits the other.
  void UseTwoButtons() {
    probe->onGui = [this] {
      GUI::Label(Rect(10, 10, 200, 30), "score");
      if (GUI::Button(kButtonA, "A", "HudButton")) clicks += "A" + std::to_string(frame);
      if (GUI::Button(kButtonB, "B", "HudButton")) clicks += "B" + std::to_string(frame);
    };
  }
  void Frame() {
    ++frame;
    engine.RunFrame(kFrame);
  }
  // A GUI point as the touch position (origin bottom left) that lands on it.
  static Vector2 TouchAt(float guiX, float guiY) { return {guiX, kScreenH - guiY}; }

  static constexpr Rect kButtonA{100, 50, 120, 40};   // GUI y 50..90
  static constexpr Rect kButtonB{100, 510, 120, 40};  // GUI y 510..550
  GuiSystem* gui = nullptr;
  GuiProbe* probe = nullptr;
  std::shared_ptr<Texture2D> background = std::make_shared<Texture2D>(4, 4, "hud-bg");
  std::string clicks;
  int frame = 0;
};

struct TouchStep {
  TouchPhase phase;
  Vector2 gui;           // where, in GUI coordinates
  bool newFrame = true;  // false: same frame as the step before
};

struct ClickCase {
  const char* what;
  std::vector<TouchStep> steps;
  const char* clicks;  // button and frame of every click
};

TEST_F(GuiTest, ButtonFiresOnlyWhenTheTouchBeganAndEndedInsideIt) {
  const Vector2 inA{160, 70}, inB{160, 530}, outside{600, 300};
  const std::vector<ClickCase> cases = {
      {"tap on A", {{TouchPhase::Began, inA}, {TouchPhase::Ended, inA}}, "A2"},
      {"began outside, ended in A", {{TouchPhase::Began, outside}, {TouchPhase::Ended, inA}}, ""},
      {"began in A, ended in B",
       {{TouchPhase::Began, inA}, {TouchPhase::Moved, inB}, {TouchPhase::Ended, inB}},
       ""},
      {"left A and came back",
       {{TouchPhase::Began, inA}, {TouchPhase::Moved, outside}, {TouchPhase::Ended, inA}},
       "A3"},
      {"tap on B within one frame",
       {{TouchPhase::Began, inB}, {TouchPhase::Ended, inB, false}},
       "B1"},
      {"cancelled on A", {{TouchPhase::Began, inA}, {TouchPhase::Canceled, inA}}, ""},
  };
  UseTwoButtons();
  Frame();  // Start
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    frame = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      engine.input().InjectTouch(7, c.steps[i].phase, TouchAt(c.steps[i].gui.x, c.steps[i].gui.y));
      const bool frameEnds = i + 1 == c.steps.size() || c.steps[i + 1].newFrame;
      if (frameEnds) Frame();
    }
    Frame();  // the finger is gone: nothing fires again
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(GuiTest, RequestClickFiresTheNthButtonOfTheStyleInTheNextPassOnly) {
  UseTwoButtons();
  Frame();
  Frame();
  ASSERT_EQ(gui->LastPassButtons().size(), 2u);
  const GuiButtonRecord* second = gui->FindLastPassButton("hudbutton", 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->style, "HudButton");
  EXPECT_EQ(second->text, "B");
  EXPECT_EQ(second->rect, kButtonB);
  EXPECT_EQ(second->order, 1);
  EXPECT_EQ(gui->FindLastPassButton("HudButton", 3), nullptr);
  EXPECT_EQ(gui->FindLastPassButton("button", 1), nullptr);

  clicks.clear();
  frame = 0;
  gui->RequestClick("HudButton", 2);
  gui->RequestClick("HudButton", 5);  // no such button: dropped with its pass
  Frame();
  Frame();
  EXPECT_EQ(clicks, "B1");

  // A disabled button takes the request without firing.
  probe->onGui = [this] {
    GUI::setEnabled(false);
    if (GUI::Button(kButtonA, "A", "HudButton")) clicks += "disabled";
  };
  gui->RequestClick("HudButton", 1);
  engine.input().InjectTouch(1, TouchPhase::Began, TouchAt(160, 70));
  Frame();
  engine.input().InjectTouch(1, TouchPhase::Ended, TouchAt(160, 70));
  Frame();
  EXPECT_EQ(clicks, "B1");
  EXPECT_FALSE(gui->LastPassButtons().at(0).enabled);
}

TEST_F(GuiTest, DrawListIsSortedByDepthAndCarriesTheResolvedStyle) {
  probe->onGui = [] {
    GUI::setDepth(5);
    GUI::Box(Rect(0, 0, 10, 10), "bottom");
    GUI::setDepth(-1);
    GUI::Label(Rect(0, 0, 10, 10), "top");
    GUI::setDepth(5);
    GUI::setColor(Color(1, 1, 1, 0.5f));
    GUI::Button(Rect(0, 0, 10, 10), "bottom2", "HudButton");
    GUI::setDepth(0);
    GUI::DrawTexture(Rect(0, 0, 200, 100), std::make_shared<Texture2D>(10, 10),
                     ScaleMode::ScaleToFit);
  };
  engine.RunFrame(kFrame);
  const auto& list = gui->LastPassDrawList();
  ASSERT_EQ(list.size(), 4u);
  std::vector<std::string> order;
  for (const auto& c : list) order.push_back(c.kind == GuiDrawCommand::Texture ? "tex" : c.text);
  EXPECT_EQ(order, (std::vector<std::string>{"bottom", "bottom2", "tex", "top"}));

  const GuiDrawCommand& button = list[1];
  EXPECT_EQ(button.styleName, "HudButton");
  EXPECT_EQ(button.fontSize, 20);
  EXPECT_EQ(button.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(button.textColor, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(button.texture, background);
  // A square picture fitted into a 200x100 rect keeps its aspect, centred.
  EXPECT_EQ(list[2].rect, Rect(50, 0, 100, 100));
  // The next pass starts from the default state again.
  probe->onGui = [] { GUI::Label(Rect(0, 0, 1, 1), "x"); };
  engine.RunFrame(kFrame);
  EXPECT_EQ(gui->LastPassDrawList().at(0).depth, 0);
  EXPECT_EQ(gui->LastPassDrawList().at(0).textColor, Color::white());
}

TEST_F(GuiTest, SkinFindsStylesByNameAndUnknownNamesWarnOnce) {
  const std::shared_ptr<GUISkin> skin = GUI::skin();
  GUIStyle ownLabel("label");
  ownLabel.fontSize = 30;
  skin->AddStyle(ownLabel);
  struct Lookup {
    const char* name;
    const GUIStyle* expected;
  };
  const Lookup lookups[] = {{"HudButton", &skin->customStyles[0]},
                            {"hudbutton", &skin->customStyles[0]},
                            {"BOX", &skin->box},
                            {"button", &skin->button},
                            {"label", &skin->customStyles[1]},  // custom styles come first
                            {"nothing", nullptr}};
  for (const Lookup& l : lookups) EXPECT_EQ(skin->FindStyle(l.name), l.expected) << l.name;

  probe->onGui = [] { GUI::Button(Rect(0, 0, 10, 10), "?", "Missing"); };
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  int warnings = 0;
  for (const std::string& line : Debug::TakeCaptured())
    warnings += line.find("Missing") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // Drawn with the skin's button style, recorded under the name asked for.
  EXPECT_EQ(gui->LastPassDrawList().at(0).styleName, "button");
  EXPECT_NE(gui->FindLastPassButton("Missing"), nullptr);
}

TEST_F(GuiTest, MatrixTransformsTheDrawnCornersAndTheHitTest) {
  // Turned a quarter clockwise about its top left corner, the 100x20 button
  // hangs down from (200, 200): x 180..200, y 200..300.
  const Rect rect(200, 200, 100, 20);
  probe->onGui = [&] {
    GUIUtility::RotateAroundPivot(90, Vector2(200, 200));
    if (GUI::Button(rect, "turned")) clicks += "T" + std::to_string(frame);
    GUI::setMatrix(GuiMatrix::identity());
    GUIUtility::ScaleAroundPivot(Vector2(2, 2), Vector2(0, 0));
    if (GUI::Button(Rect(10, 10, 50, 20), "scaled")) clicks += "S" + std::to_string(frame);
    // A turn comes after the matrix already set, about a pivot on the screen.
    GUI::setMatrix(GuiMatrix::Translate(Vector2(10, 0)));
    GUIUtility::RotateAroundPivot(180, Vector2(100, 100));
    GUI::Label(Rect(0, 0, 1, 1), "composed");
    GUI::setMatrix(GuiMatrix::identity());
  };
  Frame();
  const GuiDrawCommand& turned = gui->LastPassDrawList().at(0);
  EXPECT_EQ(turned.rect, rect);
  const Vector2 expected[4] = {{200, 200}, {200, 300}, {180, 300}, {180, 200}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(turned.corners[i].x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(turned.corners[i].y, expected[i].y, 1e-3) << i;
  }
  const GuiDrawCommand& composed = gui->LastPassDrawList().at(2);
  EXPECT_NEAR(composed.corners[0].x, 190, 1e-3);
  EXPECT_NEAR(composed.corners[0].y, 200, 1e-3);
  const Vector2 taps[] = {
      {280, 210},  // inside the unturned rect only
      {190, 280},  // inside the turned one
      {100, 50},   // inside the scaled button (20..120, 20..60), not the unscaled one
  };
  for (const Vector2& tap : taps) {
    engine.input().InjectTouch(3, TouchPhase::Began, TouchAt(tap.x, tap.y));
    Frame();
    engine.input().InjectTouch(3, TouchPhase::Ended, TouchAt(tap.x, tap.y));
    Frame();
  }
  EXPECT_EQ(clicks, "T5S7");
}

TEST_F(GuiTest, RepeatButtonHoldsWhileDownInsideAGroup) {
  // Inside the group at (300, 300) the button is at (310..360, 310..360);
  // its part past the group's edge (400) is cut off.
  probe->onGui = [&] {
    GUI::BeginGroup(Rect(300, 300, 100, 100));
    if (GUI::RepeatButton(Rect(10, 10, 50, 50), "hold")) clicks += std::to_string(frame);
    if (GUI::Button(Rect(80, 80, 50, 50), "edge")) clicks += "E";
    GUI::EndGroup();
  };
  Frame();
  EXPECT_EQ(gui->LastPassButtons().at(0).rect, Rect(310, 310, 50, 50));
  engine.input().InjectTouch(1, TouchPhase::Began, TouchAt(320, 320));
  Frame();  // 2: held
  Frame();  // 3: held, stationary
  engine.input().InjectTouch(1, TouchPhase::Moved, TouchAt(500, 500));
  Frame();  // 4: outside
  engine.input().InjectTouch(1, TouchPhase::Ended, TouchAt(320, 320));
  Frame();  // 5: up
  engine.input().InjectTouch(2, TouchPhase::Began, TouchAt(420, 420));
  Frame();
  engine.input().InjectTouch(2, TouchPhase::Ended, TouchAt(420, 420));
  Frame();  // in the edge button's rect, but outside the group
  EXPECT_EQ(clicks, "23");
}

TEST(GuiWithoutPass, ControlsDrawNothingAndNeverFire) {
  const Rect r(0, 0, 100, 100);
  EXPECT_FALSE(GUI::Button(r, "no engine"));
  GUI::Label(r, "no engine");
  GUI::EndGroup();
  EXPECT_NE(GUI::skin(), nullptr);

  Engine engine;
  GuiSystem& gui = engine.service<GuiSystem>();
  engine.input().InjectTouch(1, TouchPhase::Began, {50, 650});
  engine.RunFrame(kFrame);
  engine.input().InjectTouch(1, TouchPhase::Ended, {50, 650});
  gui.RequestClick("button");
  EXPECT_FALSE(GUI::Button(r, "between frames"));
  GUI::Box(r, "between frames");
  EXPECT_TRUE(gui.LastPassDrawList().empty());
  EXPECT_TRUE(gui.LastPassButtons().empty());
}

}  // namespace
}  // namespace vantrel
