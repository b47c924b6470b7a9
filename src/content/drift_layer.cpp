#include "content/drift_layer.h"

#include "car/drift_manager.h"
#include "content/drift_panel.h"
#include "frontend/ui_builder.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace vantrel {

DriftManager* BuildDriftLayer() {
  // A scene object, not a front-end panel: it goes with the scene, and the
  // next scene's car finds whatever panel that scene has.
  GameObject* canvasObject = CreateUIObject(kDriftCanvasName, nullptr);
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasGroup>();
  GameObject* root = BuildDriftManager(&canvasObject->transform(), DriftPanelPlace::kOlderScreen);
  return root ? root->GetComponent<DriftManager>() : nullptr;
}

DriftManager* SceneDriftPanel() {
  GameObject* canvas = GameObject::Find(kDriftCanvasName);
  if (!canvas) return nullptr;
  Transform* root = canvas->transform().Find("driftManager");
  return root ? root->gameObject().GetComponent<DriftManager>() : nullptr;
}

void HideDriftLayer(bool hidden) {
  GameObject* canvas = GameObject::Find(kDriftCanvasName);
  if (auto* group = canvas ? canvas->GetComponent<CanvasGroup>() : nullptr)
    group->alpha = hidden ? 0.0f : 1.0f;
}

}  // namespace vantrel
