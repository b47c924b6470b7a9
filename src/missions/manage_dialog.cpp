/*
 * Passes win and lost requests to the panel directory by panel name and reads the mission list's
 * visibility from the scene.
 */
#include "missions/manage_dialog.h"

#include "state/panel_directory.h"

namespace vantrel {

void ManageDialog::showWin(bool yes) {
  if (yes) PanelDirectory::ShowPanel("WinPanel");
}

void ManageDialog::showLost(bool yes) {
  if (yes) PanelDirectory::ShowPanel("LostPanel");
}

bool ManageDialog::missionsVisible() const {
  GameObject* list = MissionsUI.get();
  // A list under an inactive parent counts as hidden too.
  return list != nullptr && list->activeInHierarchy();
}

ManageDialog* ManageDialog::Find() { return FindObjectOfType<ManageDialog>(true); }

}  // namespace vantrel
