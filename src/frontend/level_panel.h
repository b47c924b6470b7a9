// Level selection: a paged grid of level buttons, open up to the unlocked
// level count, with a way to unlock the next level by a rewarded video.
#pragma once

#include <vector>

#include "frontend/base_panel.h"

namespace vantrel {

class LevelPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "LevelPanel";
  const char* typeName() const override { return kTypeName; }

  // One button per campaign mission; the resource builds this many.
  static constexpr int kLevelCount = 24;

  // In level order (button 0 is level 1); each button's second child is
  // its lock mark.
  std::vector<Ref<Button>> levelButtons;
  std::vector<Ref<GameObject>> pages;  // exactly one is shown
  Ref<Button> CloseBtn;
  int pageIndex = 0;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Every level button locked, its lock mark shown.
  void LockLevels();
  // Opens the buttons up to the unlocked level count; never locks one.
  void SetUnLockingStatus();
  // Bound by the resource to each level button with its level number: plays
  // that level (one stamina point), or with no stamina opens the stamina
  // panel. The choice (tempLevelId) is not stored: a relaunch plays level 1.
  void GetClickLevelID(int levelID);
  // Shows the unlock panel.
  void UnLocked();
  void PagePrev();
  void PageNext();

  // The lock mark of a level button (its second child), or null.
  static GameObject* LockMark(Button* button);

 private:
  void ShowPage();
  bool leaving_ = false;  // a level was chosen and its scene is loading
};

}  // namespace vantrel
