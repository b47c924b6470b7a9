// The size a label's text takes on the screen, as the HUD lays its boxes
// out before drawing them.
//
// The game logic has no font: the desktop draws with the system's sans
// fonts and headless draws nothing. The estimate follows their metrics
// (Latin glyphs about 0.55 of the font size wide, CJK glyphs a full em,
// lines 1.2 em apart) closely enough for boxes that are drawn right-aligned
// with a margin, so a small error never moves the text off its anchor.
// Rich-text tags are not counted, and a <size=n> run is measured at n.
#pragma once

#include <string>

#include "platform/math/math.h"

namespace vantrel {

Vector2 MeasureLabel(const std::string& text, int fontSize, bool richText = true);

}  // namespace vantrel
