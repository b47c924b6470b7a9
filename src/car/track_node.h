// TrackNode: one node of a drift-track course. Its forward axis gives the
// driving direction there; the course is a chain of nodes linked both ways.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class TrackNode : public Component {
 public:
  Ref<Transform> nextNode;      // none for the last node
  Ref<Transform> previousNode;  // none for the first node
  Color GizmosColor = Color::white();

  // The authoring step of a node: it looks at the next node, and the last
  // one, which has none, looks on in the direction it was reached from
  // (away from the previous node). A lone node keeps its rotation.
  void FaceAlongCourse();
};

}  // namespace vantrel
