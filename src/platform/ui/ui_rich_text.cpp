// Rich-text tags of UI texts: <color=...>, <size=...>, <b>, <i>.
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/ui/ui.h"

namespace vantrel {

// Splits tagged text into runs of uniform style. ParseRichText keeps a stack of styles whose
// bottom entry is the base style; an opening tag pushes a changed copy of the top and a matching
// closing tag pops it. Pending text is flushed as a run before either step, so it gets the style
// it was written under. Tags that are not understood stay in the text as they are.
Color ParseColorName(const std::string& raw, Color fallback) {
  std::string name = raw;
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
      name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  if (!name.empty() && name[0] == '#') {
    const std::string hex = name.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return fallback;
    // Checked up front because strtol would quietly stop at a bad digit and return a partial
    // value.
    for (char ch : hex)
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return fallback;
    auto byte = [&](size_t i) {
      return std::strtol(hex.substr(i, 2).c_str(), nullptr, 16) / 255.0f;
    };
    // "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1 because no fourth pair is
    // present.
    return Color(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f);
  }
  static const std::map<std::string, Color> kNames = {
      {"red", {1, 0, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"green", {0, 0.502f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"grey", {0.502f, 0.502f, 0.502f, 1}},
      {"gray", {0.502f, 0.502f, 0.502f, 1}},
      {"purple", {0.502f, 0, 0.502f, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}},
  };
  std::string lower;
  for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  auto it = kNames.find(lower);
  return it == kNames.end() ? fallback : it->second;
}

namespace {
struct Style {
  Color color;
  int size;
  bool bold, italic;
  std::string tag;  // the tag that opened it
};
}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor, int baseSize,
                                   FontStyle baseStyle) {
  std::vector<TextRun> runs;
  std::vector<Style> stack{
      {baseColor, baseSize, baseStyle == FontStyle::Bold || baseStyle == FontStyle::BoldItalic,
       baseStyle == FontStyle::Italic || baseStyle == FontStyle::BoldItalic, ""}};
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    const Style& s = stack.back();
    runs.push_back(TextRun{current, s.color, s.size, s.bold, s.italic});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string::npos) {
        const std::string tag = text.substr(i + 1, close - i - 1);
        // Starting from the enclosing style lets tags add up: bold inside a size tag keeps that
        // size.
        Style next = stack.back();
        bool handled = true;
        if (!tag.empty() && tag[0] == '/') {
          const std::string name = tag.substr(1);
          // Only the innermost open tag can be closed, and the base style is never popped. With b
          // and then i open, a closing b is kept as plain text.
          if (stack.size() > 1 && stack.back().tag == name) {
            flush();
            stack.pop_back();
          } else {
            handled = false;
          }
        } else if (tag.rfind("color=", 0) == 0) {
          next.color = ParseColorName(tag.substr(6), stack.back().color);
          next.color.a *= baseColor.a;
          next.tag = "color";
        } else if (tag.rfind("size=", 0) == 0) {
          // Text that does not start with a number gives 0, so the tag is refused and shown
          // literally.
          const int size = std::atoi(tag.substr(5).c_str());
          if (size <= 0) {
            handled = false;
          } else {
            next.size = size;
            next.tag = "size";
          }
        } else if (tag == "b") {
          next.bold = true;
          next.tag = "b";
        } else if (tag == "i") {
          next.italic = true;
          next.tag = "i";
        } else {
          handled = false;
        }
        if (handled) {
          // A closing tag has already popped its style and must not push the copy in next.
          if (!next.tag.empty() && tag[0] != '/') {
            flush();
            stack.push_back(next);
          }
          i = close + 1;
          continue;
        }
      }
    }
    // After a refused tag only the "<" is taken, so a real tag further on, before the same ">", is
    // still found.
    current += text[i++];
  }
  flush();
  return runs;
}

}  // namespace vantrel
