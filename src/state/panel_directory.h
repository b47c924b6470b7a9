// The front end's panels as the game rules below the front end see them: by
// type name ("WinPanel", "LostPanel"). The front end's panel manager answers;
// the code that builds the game installs it. With none installed (a scene
// without the front end, a unit test of the rules alone) nothing shows and no
// panel is live.
#pragma once

#include <functional>
#include <string>

namespace vantrel {

class GameObject;

class PanelDirectory {
 public:
  virtual ~PanelDirectory() = default;

  virtual void Show(const std::string& typeName) = 0;
  virtual void Hide(const std::string& typeName) = 0;
  // The root of the live panel of that name, or null; creates nothing.
  virtual GameObject* Live(const std::string& typeName) const = 0;
  // True when another live, visible panel lies above the named one.
  virtual bool Covered(const std::string& typeName) const = 0;

  // The directory of the running game, or null. The resolver runs on every
  // call, so a directory that belongs to one engine is never kept past it.
  static PanelDirectory* Current();
  static void Install(std::function<PanelDirectory*()> resolver);

  // Shortcuts that do nothing without a directory.
  static void ShowPanel(const std::string& typeName);
  static void HidePanel(const std::string& typeName);
};

}  // namespace vantrel
