/*
 * Draws the credits as a column of labels placed by line offsets from the screen's middle. Start
 * must run before OnGUI, because it picks the styles and scales their font sizes, and the title
 * size also sets the line spacing.
 */
#include "hud/credit_text.h"

#include "platform/core/application.h"
#include "platform/math/math.h"
#include "state/config.h"

namespace vantrel {

namespace {
GUIStyle StyleOrLabel(const char* name) {
  const auto skin = GUI::skin();
  if (const GUIStyle* found = skin->FindStyle(name)) return *found;
  GUIStyle style = skin->label;
  style.name = name;
  style.alignment = TextAnchor::MiddleCenter;
  return style;
}
}  // namespace

void CreditText::Start() {
  title_ = StyleOrLabel(kTitleStyle);
  text_ = StyleOrLabel(kTextStyle);
  title_.fontSize = Mathf::RoundToInt(30 * Config::WidthRatio);
  text_.fontSize = Mathf::RoundToInt(20 * Config::WidthRatio);
}

void CreditText::OnGUI() {
  const float size = static_cast<float>(title_.fontSize);
  // With a title size of 30 the lines lie 27 pixels apart, so on a screen 600 high offset -7
  // starts at 300 - 189 = 111. Skipped offsets leave the gaps between sections.
  const float a = 0.9f * size;
  const float width = static_cast<float>(Screen::width());
  const float middle = static_cast<float>(Screen::height()) / 2;
  auto line = [&](float offset, const std::string& words, const GUIStyle& style) {
    GUI::Label(Rect(0, middle + offset * a, width, size), words, style);
  };
  line(-7, gameTitle, title_);
  line(-6, maker, text_);
  line(-5, contact, text_);
  line(-3, "Music", title_);
  line(-2, composer, text_);
  line(1, rightsHeading, title_);
  line(2, signArtwork, text_);
  line(5, "Thank you for playing", title_);
}

}  // namespace vantrel
