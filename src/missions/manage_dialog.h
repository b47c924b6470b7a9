// ManageDialog: the mission dialogs of the driving screen, on the scene
// object "GuiManager". It holds the roots of the results dialog, the lost
// dialog and the mission list, and shows the front end's win and lost
// panels when a dialog asks for them.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class ManageDialog : public Component {
 public:
  static constexpr const char* kObjectName = "GuiManager";

  Ref<GameObject> WinUI;
  Ref<GameObject> LostUI;
  // The mission list's root; the track tutorial hides itself while it is
  // visible.
  Ref<GameObject> MissionsUI;

  // With true, shows the win panel (which brings the results dialog with
  // it); with false, nothing.
  void showWin(bool yes);
  // With true, shows the lost panel; with false, nothing.
  void showLost(bool yes);

  // True while the mission list is on screen.
  bool missionsVisible() const;

  // The dialogs of the loaded scene, or null.
  static ManageDialog* Find();
};

}  // namespace vantrel
