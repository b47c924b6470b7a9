// The script paths of the graphics quality: "quality" (the settings the
// quality manager applied, read back from what they configure) and "fps"
// (the frame-rate probe and its guard).
#pragma once

namespace vantrel {

void RegisterQualityPaths();

}  // namespace vantrel
