/*
 * Turns a course node towards its successor, or straight on from its predecessor.
 */
#include "car/track_node.h"

namespace vantrel {

void TrackNode::FaceAlongCourse() {
  Transform& self = transform();
  if (Transform* next = nextNode.get()) {
    self.LookAt(next->position());
  } else if (Transform* previous = previousNode.get()) {
    // Mirrors the previous node through this one: from z = 4 to z = 10, it looks at z = 16.
    self.LookAt(self.position() * 2.0f - previous->position());
  }
}

}  // namespace vantrel
