// The pause dialog of the older driving screen.
#pragma once

namespace vantrel {

class ManageGUI;

// Creates "PauseBox" with the pause dialog, links the overlay's pause button
// to it and binds the dialog's operations for scripts. Call after the
// overlay and the quality manager exist.
void BuildPauseLayer(ManageGUI* overlay);

}  // namespace vantrel
