// The driving scene's graphics quality layer: the quality manager and the
// frame-rate guard on "Fps", the distance markers on the city's scenery and
// the managers that act on them.
#pragma once

namespace vantrel {

// Builds the layer into the driving scene being built; the city, the camera,
// the car and the start spots must already exist.
void BuildQualityLayer();

}  // namespace vantrel
