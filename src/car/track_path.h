// TrackPath: the parent of a drift-track course's nodes.
//
// At run time the course is data: children named "1" to "N", each with a
// TrackNode linked to its neighbours and facing the direction of travel.
// Author() is the step that makes it so from any list of children; the
// course builders run it once after placing the nodes.
#pragma once

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class TrackNode;

class TrackPath : public Component {
 public:
  Color pathColor = Color(1, 0.5f, 0, 1);

  // Gives every child, in child order, the path colour and a TrackNode if
  // it has none, names it by its position counted from 1, links it to the
  // children named one above and one below, and turns every node along the
  // course.
  void Author();

  // The node named "1", or null.
  Transform* FirstNode() const;
};

}  // namespace vantrel
