// The drift panel of the older driving screen.
#pragma once

namespace vantrel {

class DriftManager;

// The name of the canvas that holds the older screen's drift panel.
inline constexpr const char* kDriftCanvasName = "DriftCanvas";

// Creates the canvas "DriftCanvas" with a drift panel of its own, laid out
// round the trip computer and the minimap, so that free-ride drifts score
// and pay on a screen that shows none of the front end's panels. Call
// before the car is made: the car links the panel as it wakes.
DriftManager* BuildDriftLayer();

// The drift panel of the current scene's "DriftCanvas", or null.
DriftManager* SceneDriftPanel();

// Shows (false) or hides (true) the scene's drift panel while the pause
// dialog is up: the dialog lies over the panel's coin box and gauge. The
// panel only turns invisible, so that a coin count-up or a popup goes on
// where it was once the game resumes.
void HideDriftLayer(bool hidden);

}  // namespace vantrel
