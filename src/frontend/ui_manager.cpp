/*
 * Finds front-end panels by type name, building a missing one from its resource under a shared
 * canvas and recording it in panelDic. Showing and fetching both try LivePanel first and fall back
 * on Create, so they share one lookup and one way of failing: null. Hiding is asynchronous, since
 * the panel runs its own slide-out and the callback given to it destroys the object and drops the
 * record. Until then the panel still counts as live.
 */
#include "frontend/ui_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/ui.h"

namespace vantrel {

UIManager::UIManager(Engine&) {}

UIManager& UIManager::instance() { return Engine::current()->service<UIManager>(); }

Transform* UIManager::canvasTrans() {
  if (GameObject* c = canvas_.get()) return &c->transform();
  GameObject* created = Resources::Instantiate("UI/Canvas");
  if (!created) {
    // No canvas resource: a plain one keeps the panels drawable.
    created = CreateUIObject("Canvas", nullptr);
    created->AddComponent<Canvas>();
  }
  Object::DontDestroyOnLoad(created);
  canvas_ = created;
  return &created->transform();
}

void UIManager::ReportWrongType(const char* name) {
  Debug::LogError(std::string("the live panel recorded as ") + name + " is not a " + name);
}

// An entry may hold an empty Ref, which reads as null just like a missing name, so callers test
// only the result.
BasePanel* UIManager::LivePanel(const std::string& typeName) const {
  auto it = panelDic.find(typeName);
  return it == panelDic.end() ? nullptr : it->second.get();
}

GameObject* UIManager::Live(const std::string& typeName) const {
  BasePanel* panel = LivePanel(typeName);
  return panel ? &panel->gameObject() : nullptr;
}

bool UIManager::Covered(const std::string& typeName) const {
  BasePanel* live = LivePanel(typeName);
  if (!live) return false;
  const Transform& panel = live->transform();
  const Transform* canvas = panel.parent();
  if (!canvas) return false;
  // Later siblings lie over earlier ones: a panel at index 2 of 5 children is tested against 3 and
  // 4. Inactive objects and those without a BasePanel cover nothing.
  for (int i = panel.GetSiblingIndex() + 1; i < canvas->childCount(); ++i) {
    const GameObject& above = canvas->GetChild(i)->gameObject();
    if (above.activeInHierarchy() && above.GetComponent<BasePanel>()) return true;
  }
  return false;
}

void UIManager::InstallAsPanelDirectory() {
  PanelDirectory::Install(
      []() -> PanelDirectory* { return Engine::current() ? &UIManager::instance() : nullptr; });
}

BasePanel* UIManager::Create(const std::string& typeName) {
  Transform* parent = canvasTrans();
  GameObject* root =
      Resources::Instantiate("UI/" + typeName, Vector3::zero(), Quaternion::identity(), parent);
  if (!root) return nullptr;
  BasePanel* panel = root->GetComponent<BasePanel>();
  // The component must report the requested name, because the typed ShowPanel and GetPanel look up
  // by that name and then cast. A mismatch is destroyed before it can enter panelDic.
  if (!panel || typeName != panel->typeName()) {
    Debug::LogError("the resource UI/" + typeName + " holds no " + typeName);
    Object::Destroy(root);
    return nullptr;
  }
  panelDic[typeName] = panel;
  return panel;
}

BasePanel* UIManager::ShowPanel(const std::string& typeName) {
  BasePanel* panel = LivePanel(typeName);
  if (panel) {
    Debug::Log("显示");
  } else {
    panel = Create(typeName);
    if (!panel) return nullptr;
  }
  panel->ShowPanel();
  return panel;
}

BasePanel* UIManager::GetPanel(const std::string& typeName) {
  if (BasePanel* live = LivePanel(typeName)) return live;
  BasePanel* panel = Create(typeName);
  if (!panel) return nullptr;
  // Only a panel created here is put on top and switched off; one already live is returned as it
  // stands, shown or not.
  panel->transform().SetAsLastSibling();
  panel->gameObject().SetActive(false);
  return panel;
}

void UIManager::HidePanel(const std::string& typeName) {
  BasePanel* panel = LivePanel(typeName);
  if (!panel) return;
  // A second close while the slide-out runs changes nothing: one completion.
  if (panel->hiding()) return;
  // The callback runs later, when the panel may be gone, so it keeps a Ref and not the bare
  // pointer.
  Ref<BasePanel> ref(panel);
  const int showing = panel->showCount();
  panel->HidePanel([this, ref, typeName, showing] {
    BasePanel* p = ref.get();
    // Shown again meanwhile: that showing keeps the panel.
    if (!p || p->showCount() != showing) return;
    Debug::Log("删除面板");
    Object::Destroy(&p->gameObject());
    // The entry goes only if it still points to this panel, so a newer one under the same name
    // stays recorded.
    auto it = panelDic.find(typeName);
    if (it != panelDic.end() && it->second.get() == p) panelDic.erase(it);
  });
}

void UIManager::HideAllPanels(const std::string& keep) {
  // The names are copied first because a finished hide erases from panelDic, which must not happen
  // inside the loop over it.
  std::vector<std::string> names;
  for (const auto& [name, ref] : panelDic)
    if (ref && name != keep) names.push_back(name);
  for (const std::string& name : names) HidePanel(name);
}

}  // namespace vantrel
