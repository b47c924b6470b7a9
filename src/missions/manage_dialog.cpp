#include "missions/manage_dialog.h"

#include "frontend/lost_panel.h"
#include "frontend/ui_manager.h"
#include "frontend/win_panel.h"

namespace vantrel {

void ManageDialog::showWin(bool yes) {
  if (yes) UIManager::instance().ShowPanel<WinPanel>();
}

void ManageDialog::showLost(bool yes) {
  if (yes) UIManager::instance().ShowPanel<LostPanel>();
}

bool ManageDialog::missionsVisible() const {
  GameObject* list = MissionsUI.get();
  return list != nullptr && list->activeInHierarchy();
}

ManageDialog* ManageDialog::Find() { return FindObjectOfType<ManageDialog>(true); }

}  // namespace vantrel
