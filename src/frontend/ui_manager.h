// The single owner of the front-end panels. It finds a panel by its type
// name, creates it from the resource "UI/" + name under the shared canvas
// (which survives scene loads), shows it, hands it out, and hides and
// destroys it. At most one panel of each type is live.
#pragma once

#include <map>
#include <string>

#include "frontend/base_panel.h"
#include "platform/core/object.h"
#include "state/panel_directory.h"

namespace vantrel {

class Engine;

class UIManager : public PanelDirectory {
 public:
  explicit UIManager(Engine& engine);
  // The panel manager of the running engine, created on first use.
  static UIManager& instance();

  Transform* canvasTrans();
  std::map<std::string, Ref<BasePanel>> panelDic;

  template <class T>
  T* ShowPanel() {
    return As<T>(ShowPanel(T::kTypeName));
  }
  template <class T>
  T* GetPanel() {
    return As<T>(GetPanel(T::kTypeName));
  }
  template <class T>
  void HidePanel() {
    HidePanel(T::kTypeName);
  }

  // By type name, for the harness and for code that knows only the name.
  BasePanel* ShowPanel(const std::string& typeName);
  BasePanel* GetPanel(const std::string& typeName);
  void HidePanel(const std::string& typeName);
  // The live panel of that name, or null; creates nothing.
  BasePanel* LivePanel(const std::string& typeName) const;
  // Hides every live panel (the loading steps clear the screen with it),
  // except the one named `keep`.
  void HideAllPanels(const std::string& keep = "");

  // The rules below the front end reach the panels through these.
  void Show(const std::string& typeName) override { ShowPanel(typeName); }
  void Hide(const std::string& typeName) override { HidePanel(typeName); }
  GameObject* Live(const std::string& typeName) const override;
  bool Covered(const std::string& typeName) const override;
  // Installs the running engine's panel manager as the game's directory.
  static void InstallAsPanelDirectory();

 private:
  template <class T>
  static T* As(BasePanel* panel) {
    if (!panel) return nullptr;
    T* typed = dynamic_cast<T*>(panel);
    if (!typed) ReportWrongType(T::kTypeName);
    return typed;
  }
  static void ReportWrongType(const char* name);
  BasePanel* Create(const std::string& typeName);

  Ref<GameObject> canvas_;
};

}  // namespace vantrel
