/*
 * Destroys the listed detail objects on Awake, skipping references that no longer resolve, and
 * switches the main camera between two rendering paths. Without a main camera, only the pixel
 * light count is set.
 */
#include "state/detail_show.h"

#include "platform/core/application.h"
#include "platform/render/camera.h"

namespace vantrel {

void DetailShow::Awake() {
  QualitySettings::setPixelLightCount(0);
  for (const Ref<GameObject>& ref : objects)
    if (GameObject* go = ref.get()) GameObject::Destroy(go);
}

void DetailShow::setLowQuality() {
  QualitySettings::setPixelLightCount(0);
  if (Camera* camera = Camera::main()) camera->renderingPath = Camera::RenderingPath::VertexLit;
}

void DetailShow::setHighQuality() {
  QualitySettings::setPixelLightCount(0);
  if (Camera* camera = Camera::main()) camera->renderingPath = Camera::RenderingPath::Forward;
}

}  // namespace vantrel
