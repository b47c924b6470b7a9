/*
 * Rounds floats to fixed-point text, and edits a skin's custom styles in place after finding them
 * by name.
 */
#include "car/gui_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/ui/gui.h"

namespace vantrel {

std::string FormatFixed(float value, int decimals) {
  // Infinity and NaN print as "0", so a readout never shows "inf" or "nan".
  if (!std::isfinite(value)) return "0";
  const double scale = std::pow(10.0, decimals);
  // Rounding here takes halves away from zero: 2.5 with no decimals gives 3, where snprintf alone
  // could round the tie to the even 2.
  double rounded = std::round(static_cast<double>(value) * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
  return text;
}

GUIStyle* MutableStyle(GUISkin& skin, const std::string& name) {
  auto same = [&](const std::string& other) {
    if (other.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(other[i])) !=
          std::tolower(static_cast<unsigned char>(name[i])))
        return false;
    return true;
  };
  for (GUIStyle& style : skin.customStyles)
    if (same(style.name)) return &style;
  return nullptr;
}

void SetStyleFontSize(GUISkin& skin, const std::string& name, int size) {
  if (GUIStyle* style = MutableStyle(skin, name)) style->fontSize = size;
}

}  // namespace vantrel
