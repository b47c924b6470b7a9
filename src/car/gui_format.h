// Small helpers of the car's immediate-mode readouts: fixed-point numbers
// as the readouts print them, and the skin's shared styles that the
// readouts size once.
#pragma once

#include <string>

namespace vantrel {

class GUISkin;
class GUIStyle;

// `value` with `decimals` digits after the point, halves rounded away from
// zero; a value that rounds to zero prints without a minus sign.
std::string FormatFixed(float value, int decimals);

// The skin's own style of that name (ignoring case), to change for every
// screen that draws with it; null when the skin has none.
GUIStyle* MutableStyle(GUISkin& skin, const std::string& name);
void SetStyleFontSize(GUISkin& skin, const std::string& name, int size);

}  // namespace vantrel
