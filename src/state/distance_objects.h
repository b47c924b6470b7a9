// The marker components that ManageObject switches on and off around the
// camera. They carry no behaviour of their own: the kind says which distance
// applies (see manage_object.h).
#pragma once

#include "platform/core/object.h"

namespace vantrel {

// Shown within Config::ObjectDistance of the camera.
class DistanceObject : public Component {};

// Small props, shown within a third of Config::ObjectDistance.
class DistanceObjectMini : public Component {};

// Shown within its own distance, whatever the quality.
class DistanceObjectTrack : public Component {
 public:
  float DistanceMax = 800;
};

// Like DistanceObject in free ride; a mission leaves them as they are, so
// the scenery a mission hid stays hidden until it ends.
class DistanceObjectMission : public Component {};

}  // namespace vantrel
