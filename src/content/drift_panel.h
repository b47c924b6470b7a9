// The drift panel's widget tree, part of the in-game panel's resource.
#pragma once

namespace vantrel {

class GameObject;
class Transform;

// Builds the drift panel under `parent` (a canvas or a panel filling it):
// a root named "driftManager" that fills its parent and carries the
// DriftManager with every field wired to its widget, each widget named like
// its field. The panel takes no touches, so the driving buttons under or
// over it keep theirs. Its components wake before this returns.
GameObject* BuildDriftManager(Transform* parent);

}  // namespace vantrel
