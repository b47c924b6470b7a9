/*
 * Start fills a distance table for the three scenery layers, leaves the other entries 0 and keeps
 * the camera's spherical setting; without a main camera it does nothing.
 */
#include "state/camera_culling.h"

#include "platform/render/camera.h"
#include "state/manage_quality.h"

namespace vantrel {

void CameraCulling::Start() {
  Camera* camera = Camera::main();
  if (!camera) return;
  float distances[32] = {};
  distances[ManageQuality::kLayerSmall] = kSmall;
  distances[ManageQuality::kLayerMedium] = kMedium;
  distances[ManageQuality::kLayerLarge] = kLarge;
  camera->SetLayerCullDistances(distances, camera->layerCullSpherical);
}

}  // namespace vantrel
