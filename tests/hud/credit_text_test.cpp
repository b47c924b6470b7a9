// The credits page: font sizes follow the screen's width ratio, and each
// line sits at its place around the middle of the screen in its style.
#include "hud/credit_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Runs the credits page for one frame at a fixed screen size and compares the texts the GUI drew,
// in order, with a table of lines. Font sizes come from Config::WidthRatio, so the ratio is set
// before the component is created.
class CreditTextTest : public EngineFixture {};

TEST_F(CreditTextTest, LinesSitAroundTheMiddleInTheirStyles) {
  Screen::SetResolution(1280, 720, 160);
  Config::WidthRatio = 1.6f;
  auto* credits = GameObject::Create("About")->AddComponent<CreditText>();
  RunFrames(1);
  ASSERT_EQ(credits->titleFontSize(), 48);
  ASSERT_EQ(credits->textFontSize(), 32);

  struct Line {
    float offset;  // in units of 0.9 title sizes from the middle
    std::string text;
    const char* style;
  };
  const std::vector<Line> expected = {
      {-7, credits->gameTitle, CreditText::kTitleStyle},
      {-6, credits->maker, CreditText::kTextStyle},
      {-5, credits->contact, CreditText::kTextStyle},
      {-3, "Music", CreditText::kTitleStyle},
      {-2, credits->composer, CreditText::kTextStyle},
      {1, credits->rightsHeading, CreditText::kTitleStyle},
      {2, credits->signArtwork, CreditText::kTextStyle},
      {5, "Thank you for playing", CreditText::kTitleStyle},
  };
  std::vector<const GuiDrawCommand*> drawn;
  // Commands without text are left out, so drawn matches the table entry by entry.
  for (const GuiDrawCommand& c : engine.service<GuiSystem>().LastPassDrawList())
    if (!c.text.empty()) drawn.push_back(&c);
  ASSERT_EQ(drawn.size(), expected.size());
  // One step is 0.9 x 48 = 43.2 px, so the line at -7 sits at 360 - 302.4 = 57.6.
  const float a = 0.9f * 48;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(drawn[i]->text, expected[i].text);
    EXPECT_EQ(drawn[i]->styleName, expected[i].style);
    EXPECT_FLOAT_EQ(drawn[i]->rect.y, 360 + expected[i].offset * a);
    EXPECT_FLOAT_EQ(drawn[i]->rect.x, 0);
    EXPECT_FLOAT_EQ(drawn[i]->rect.width, 1280);
    EXPECT_FLOAT_EQ(drawn[i]->rect.height, 48);
    // This compares pointers, not characters. It works because the table rows hold the class
    // constants themselves.
    EXPECT_EQ(drawn[i]->fontSize, expected[i].style == CreditText::kTitleStyle ? 48 : 32);
  }
}

}  // namespace
}  // namespace vantrel
