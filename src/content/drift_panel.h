// The drift panel's widget tree, part of the in-game panel's resource.
#pragma once

namespace vantrel {

class GameObject;
class Transform;

// Where the panel's boxes go. The in-game panel has the screen's top corners
// to itself; the older driving screen keeps them for its trip computer (top
// left) and minimap (top right), so there the boxes gather at the top
// centre between them.
enum class DriftPanelPlace { kInGamePanel, kOlderScreen };

// Builds the drift panel under `parent` (a canvas or a panel filling it):
// a root named "driftManager" that fills its parent and carries the
// DriftManager with every field wired to its widget, each widget named like
// its field. The panel takes no touches, so the driving buttons under or
// over it keep theirs. Its components wake before this returns.
GameObject* BuildDriftManager(Transform* parent,
                              DriftPanelPlace place = DriftPanelPlace::kInGamePanel);

}  // namespace vantrel
