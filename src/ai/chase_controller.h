// ChaseController: what an AI opponent reports to the chase that owns it.
// The code that spawns an opponent sets itself (or its mission's controller)
// as the opponent's controller; in free ride that is the pursuit.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class ChaseController : public Component {
 public:
  // The opponent reached the end of its waypoint chain.
  virtual void finishOK() = 0;
  // The opponent was knocked out (stopped for good, drowned or blown up).
  virtual void isOUT(bool out) = 0;
};

}  // namespace vantrel
