// The older touch overlay of the driving screen: the object "GuiControl"
// with its pads, steering wheel, lights and map buttons, the pictures they
// show and the skin styles of its pause and garage buttons.
#pragma once

namespace vantrel {

class ManageGUI;

// Builds the overlay in the scene being built and returns it, so that the
// scene's other builders can link their parts (the minimap, the pause
// dialog) to it.
ManageGUI* BuildTouchOverlay();

}  // namespace vantrel
