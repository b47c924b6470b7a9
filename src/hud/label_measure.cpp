/*
 * Estimates a label's size by walking its text runs one code point at a time, adding up glyph
 * widths per line and keeping the widest line. Rich text is first split into runs, each with its
 * own size; plain text becomes a single run.
 */
#include "hud/label_measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/ui.h"

namespace vantrel {

namespace {
constexpr float kLatinAdvance = 0.55f;  // of the font size
constexpr float kWideAdvance = 1.0f;
constexpr float kLineHeight = 1.2f;

// Decodes one UTF-8 code point at `i` and moves past it; a broken sequence
// counts as one narrow glyph, as the renderer shows a replacement for it.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many continuation bytes follow. E4 BD A0 has two: 4, then 0x13D, then
  // 0x4F60. The loop stops at a byte that is no continuation, leaving it to start the next code
  // point.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t cp = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
  ++i;
  while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

bool IsWide(uint32_t cp) { return cp >= 0x2E80 && !(cp >= 0xFF61 && cp <= 0xFFDC); }
}  // namespace

Vector2 MeasureLabel(const std::string& text, int fontSize, bool richText) {
  const int baseSize = fontSize > 0 ? fontSize : 14;
  std::vector<TextRun> runs;
  if (richText)
    runs = ParseRichText(text, Color::white(), baseSize);
  else
    runs.push_back(TextRun{text, Color::white(), baseSize});

  float width = 0, lineWidth = 0, height = 0, lineTallest = 0;
  auto endLine = [&] {
    width = std::max(width, lineWidth);
    // A line without glyphs has no tallest run, so it takes the base size.
    height += kLineHeight * (lineTallest > 0 ? lineTallest : static_cast<float>(baseSize));
    lineWidth = 0;
    lineTallest = 0;
  };
  for (const TextRun& run : runs) {
    const float size = static_cast<float>(run.size > 0 ? run.size : baseSize);
    for (size_t i = 0; i < run.text.size();) {
      const uint32_t cp = NextCodePoint(run.text, i);
      if (cp == '\n') {
        endLine();
        continue;
      }
      lineTallest = std::max(lineTallest, size);
      lineWidth += size * (IsWide(cp) ? kWideAdvance : kLatinAdvance);
    }
  }
  // The last line has no newline to close it. This also makes an empty text one line high: at size
  // 14, 16.8 rounded up to 17.
  endLine();
  return {std::ceil(width), std::ceil(height)};
}

}  // namespace vantrel
