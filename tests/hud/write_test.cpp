// The HUD writer in a running engine: where its boxes go by screen size,
// which message wins, the re-layout once an intro runs out, the failure
// reason of a result, the wrong-way line and the instruction box.
#include "hud/write.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/hud_layer.h"
#include "platform/core/application.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Posts messages to a Write component, runs frames and reads back the labels the GUI drew in its
// last pass. The postings compete for the screen: a pause hides the rest, an intro covers the
// objective until its time runs out, and the limit line is drawn ahead of the objective. What is
// drawn also depends on Config's step, GUI switch and ratios, which SetUp fixes before the writer
// exists. A posting shows up in the draw list only after a frame has run.
class WriteTest : public EngineFixture {
 protected:
  void SetUp() override {
    engine.service<GuiSystem>();
    Screen::SetResolution(1280, 720, 160);
    Config::WidthRatio = 1.6f;
    Config::HeightRatio = 1.5f;
    Config::showGUI = true;
    Config::Step = Config::stepInGame;
    EnsureHudStyles();
    write = GameObject::Create("Main Camera")->AddComponent<Write>();
  }

  // The labels of the last pass, in drawing order.
  std::vector<GuiDrawCommand> Labels() {
    // The commands are copied, so a list taken earlier can still be compared after later frames
    // have drawn new ones.
    std::vector<GuiDrawCommand> out;
    for (const GuiDrawCommand& c : engine.service<GuiSystem>().LastPassDrawList())
      if (c.kind == GuiDrawCommand::Label) out.push_back(c);
    return out;
  }

  Write* write = nullptr;
};

TEST_F(WriteTest, TopRightBoxHugsTheRightEdgeAtEveryScreen) {
  struct Case {
    float screenWidth, widthRatio, heightRatio;
    Vector2 text;
  } cases[] = {
      {800, 1, 1, {100, 20}}, {1280, 1.6f, 1.5f, {180, 33}}, {2400, 2.25f, 2.25f, {300, 50}}};
  for (const Case& c : cases) {
    // For the 1280 px screen the width is 180 + 16 = 196, so the box starts at x = 1084. Its top
    // is 12 x 1.5 = 18 and its height 33 + 4 x 1.6 = 39.4.
    const Rect r = Write::TopRightBox(c.text, c.screenWidth, c.widthRatio, c.heightRatio);
    EXPECT_FLOAT_EQ(r.xMax(), c.screenWidth);
    EXPECT_FLOAT_EQ(r.y, 12 * c.heightRatio);
    EXPECT_FLOAT_EQ(r.width, c.text.x + Mathf::RoundToInt(10 * c.widthRatio));
    EXPECT_FLOAT_EQ(r.height, c.text.y + 4 * c.widthRatio);
  }
}

TEST_F(WriteTest, EachPostingIsLaidOutInItsOwnSizeAndColour) {
  struct Case {
    const char* what;
    int fontSize;  // before the ratio
    Color color;
  } cases[] = {{"objective", Write::kTopLeftFontSize, write->colorVert},
               {"intro", Write::kIntroFontSize, Color::white()},
               {"result", Write::kMissionFontSize, write->colorRouge},
               {"pause", Write::kPauseFontSize, Color::white()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts with no posting and no pause, so the single label expected below can only
    // belong to this case.
    write->Clear();
    write->clearPause();
    const std::string what = c.what;
    // Each branch picks the accessor for its own posting, which is read only after the frame has
    // run.
    const Write::LaidOut* (Write::*laidOut)() const = nullptr;
    if (what == "objective") {
      // Here 2 selects colorVert, while the tests that pass 0 get white.
      write->ecrireTopLeft("Reach the harbour", 2, false);
      laidOut = &Write::laidOutTopLeft;
    } else if (what == "intro") {
      write->ecrireIntro("Mission 3", 5);
      laidOut = &Write::laidOutIntro;
    } else if (what == "result") {
      write->ecrireMission("Mission failed", true);
      laidOut = &Write::laidOutMission;
    } else {
      write->ecrirePause();
      laidOut = &Write::laidOutPause;
    }
    RunFrames(1);
    const Write::LaidOut* label = (write->*laidOut)();
    ASSERT_NE(label, nullptr);
    // The size is scaled by the width ratio and rounded: a size of 19 would give 30.4 and so 30.
    EXPECT_EQ(label->style.fontSize, Mathf::RoundToInt(c.fontSize * 1.6f));
    EXPECT_EQ(label->style.normal.textColor, c.color);
    EXPECT_FLOAT_EQ(label->rect.xMax(), 1280);
    const std::vector<GuiDrawCommand> labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].fontSize, label->style.fontSize);
    // The drawn box must be the one that was laid out, or the text would not fit the box measured
    // for it.
    EXPECT_EQ(labels[0].rect, label->rect);
  }
}

// The fault this guards against: the intro set the shared style to its own
// size and the objective, measured at 19, was then drawn at 22.
TEST_F(WriteTest, ObjectiveAfterAnIntroIsDrawnAtItsOwnSizeInABoxMeasuredForIt) {
  write->ecrireTopLeft("Follow the arrow", 0, false);
  RunFrames(1);
  const Rect before = write->laidOutTopLeft()->rect;
  // The intro lasts 0.5 s. The check at 0.25 s falls inside it, and the one at 0.75 s after the
  // objective has come back.
  write->ecrireIntro("A rather long mission introduction", 0.5f);
  RunSeconds(0.25f);
  EXPECT_EQ(write->lastDrawn(), "intro");
  RunSeconds(0.5f);
  EXPECT_EQ(write->lastDrawn(), "hud");
  const std::vector<GuiDrawCommand> labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "Follow the arrow");
  EXPECT_EQ(labels[0].fontSize, Mathf::RoundToInt(Write::kTopLeftFontSize * 1.6f));
  EXPECT_EQ(labels[0].textColor, Color::white());
  // The box has to return exactly as it was before the intro, not merely with the right font size.
  EXPECT_EQ(labels[0].rect, before);
  // The skin's shared style was never changed by the postings.
  EXPECT_NE(Config::guiskin->FindStyle("GameLabelTopLeft")->fontSize, labels[0].fontSize);
}

TEST_F(WriteTest, PauseHidesEverythingAndItsTitleNamesTheMission) {
  write->ecrireTopLeft("Objective", 0, false);
  write->ecrireLimit(true, "Alert");
  write->ecrirePause();
  RunFrames(1);
  std::vector<GuiDrawCommand> labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "Pause");

  auto mission = std::make_shared<OneMission>();
  mission->Id = 7;
  // With a current mission and its step in game, the title gains the mission's Id. Before this it
  // was the bare word.
  Config::currentMISSION = mission;
  Config::MissionStep = Config::mstepInGame;
  RunFrames(1);
  EXPECT_EQ(Labels()[0].text, "Pause : Mission 7");

  write->clearPause();
  RunFrames(1);
  labels = Labels();
  // The pause only hid the two postings. Both return once it is cleared, without being posted
  // again.
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "Alert");
  EXPECT_EQ(labels[1].text, "Objective");
}

TEST_F(WriteTest, ResultCarriesTheFailureReasonOnTheNextLine) {
  // The reason and its flag are set before the result is posted, and the text then joins them with
  // a line break.
  write->failedExplication = "Too slow";
  write->hasFailedExplication = true;
  write->ecrireMission("Mission failed", true);
  RunFrames(1);
  const std::vector<GuiDrawCommand> labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "Mission failed\nToo slow");
  // Two lines are measured two lines tall.
  write->hasFailedExplication = false;
  write->ecrireMission("Mission failed", true);
  RunFrames(1);
  // labels still holds the two-line result from the earlier pass, while the new call returns the
  // one-line result.
  EXPECT_GT(labels[0].rect.height, Labels()[0].rect.height * 1.5f);
}

TEST_F(WriteTest, NothingIsDrawnWithoutAPostingOrWhileTheGuiIsOff) {
  RunFrames(2);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(write->lastDrawn(), "");
  // From here on an objective is posted, so an empty list can only come from the GUI switch or
  // from the step.
  write->ecrireTopLeft("Objective", 0, false);
  Config::showGUI = false;
  RunFrames(1);
  EXPECT_TRUE(Labels().empty());
  // The switch goes back on so that the intro camera step alone has to keep the label away.
  Config::showGUI = true;
  Config::Step = Config::stepIntroCam;
  RunFrames(1);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(WriteTest, WrongWayLineShowsWhileTheCarFacesAwayInARace) {
  GameObject* car = GameObject::Create("Player");
  GameObject* beacon = GameObject::Create("Beacon");
  // The car stands at the origin, so the beacon is 180 degrees from where it faces, well beyond
  // the 90 degrees that count as the right way.
  beacon->transform().setPosition({0, 0, -100});  // behind a car facing +Z
  auto race = std::make_shared<OneMission>();
  race->Type = Config::typeRace;
  Config::currentMISSION = race;
  write->RadarTexture = std::make_shared<Texture2D>(8, 8, "arrow");
  write->ecrireTopLeft("Race", 0, true);
  // The alert needs 2 s of facing away: 1.9 s is too short, and the next 0.25 s brings it to 2.15
  // s.
  RunSeconds(1.9f);
  EXPECT_FALSE(write->labelLimit);
  RunSeconds(0.25f);
  ASSERT_TRUE(write->labelLimit);
  EXPECT_EQ(write->msgLimit, Write::kWrongWayText);
  // The arrow turns to the target, behind the car.
  bool arrow = false;
  for (const GuiDrawCommand& c : engine.service<GuiSystem>().LastPassDrawList())
    if (c.kind == GuiDrawCommand::Texture && c.texture == write->RadarTexture) {
      arrow = true;
      // An unrotated arrow would be drawn with the identity matrix.
      EXPECT_FALSE(c.matrix.isIdentity());
    }
  EXPECT_TRUE(arrow);
  car->transform().setRotation(Quaternion::Euler(0, 180, 0));
  // Facing the beacon, the count runs back one and a half times as fast, so the 2 s are gone after
  // about 1.33 s.
  RunSeconds(1.5f);
  EXPECT_FALSE(write->labelLimit);
}

TEST_F(WriteTest, InstructionTypesIntoItsBoxAndHidesItWhenDone) {
  GameObject* box = GameObject::Create("InstructionCanvas");
  write->InstructionCanvas = box;
  write->InstructionText =
      GameObject::Create("InstructionText", &box->transform())->AddComponent<Text>();
  // The text lives for 2 s and starts typing after 0.5 s.
  write->InstructionMsg("0123456789", 2, 0.5f);
  EXPECT_TRUE(box->activeSelf());
  // 0.3 s of typing at 0.06 s a letter gives about 5 letters, and the range of 4 to 6 allows for
  // frame rounding.
  RunSeconds(0.5f + 0.3f);
  const std::string part = write->InstructionText->text;
  EXPECT_GE(part.size(), 4u);
  EXPECT_LE(part.size(), 6u);
  // Typing has now run for 0.7 s, and ten letters need 0.6 s.
  RunSeconds(0.4f);
  EXPECT_EQ(write->InstructionText->text, "0123456789");
  // The total is 2.2 s, past the lifetime of 2 s. That time counts from the posting and includes
  // the delay, otherwise the box would stay until 2.5 s.
  RunSeconds(1.0f);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(write->typewriter.isInstruction);
}

}  // namespace
}  // namespace vantrel
