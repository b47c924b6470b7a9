// The HUD writer and the minimap of the driving scene.
#pragma once

#include <functional>

namespace vantrel {

// Adds the HUD writer to the main camera, the minimap to "MapButton" (the
// control overlay's map button, made here when the overlay has not made
// it), the map camera that draws the map picture, the instruction box and
// the HUD's styles in the game's skin. Call after the main camera exists.
void BuildHudLayer();

// The link for the overlay's map button: true while the button is held
// (in the steps where it may show the map), false otherwise.
std::function<void(bool)> WholeMapLink();

// Adds the HUD's text styles to Config.guiskin, making the skin when there
// is none; styles already there are kept. Idempotent.
void EnsureHudStyles();

}  // namespace vantrel
