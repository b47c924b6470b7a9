/*
 * Shows the level buttons page by page and starts the level that is tapped. Init locks the buttons
 * and then opens those up to the stored count; as the second step never locks, the order matters.
 * A tap records the level in BrawnManager, takes a stamina point and loads the next scene, and
 * GameScene::PrepareLevel later reads that number to choose the mission.
 */
#include "frontend/level_panel.h"

#include "frontend/ad_show.h"
#include "frontend/brawn_panel.h"
#include "frontend/ui_manager.h"
#include "frontend/unlock_panel.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "state/brawn_manager.h"

namespace vantrel {

GameObject* LevelPanel::LockMark(Button* button) {
  // Child 1 exists only with at least two children; a button without a mark gives null, which the
  // callers skip.
  if (!button || button->transform().childCount() < 2) return nullptr;
  return &button->transform().GetChild(1)->gameObject();
}

void LevelPanel::Init() {
  WireButton(CloseBtn, [] { UIManager::instance().HidePanel<LevelPanel>(); });
  LockLevels();
  SetUnLockingStatus();
  pageIndex = 0;
  ShowPage();
}

void LevelPanel::ShowPanel() {
  leaving_ = false;
  PanelFadeIn();
  AdShow::AdLevelChoose();
}

void LevelPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void LevelPanel::LockLevels() {
  for (const Ref<Button>& ref : levelButtons) {
    Button* button = ref.get();
    if (!button) continue;
    button->interactable = false;
    if (GameObject* mark = LockMark(button)) mark->SetActive(true);
  }
}

void LevelPanel::SetUnLockingStatus() {
  const int open = BrawnManager::instance().Levels();
  // Button i stands for level i + 1, so a count of 3 opens indices 0 to 2. A count above the
  // number of buttons opens them all.
  for (int i = 0; i < open && i < static_cast<int>(levelButtons.size()); ++i) {
    Button* button = levelButtons[i].get();
    if (!button) continue;
    button->interactable = true;
    if (GameObject* mark = LockMark(button)) mark->SetActive(false);
  }
}

void LevelPanel::GetClickLevelID(int levelID) {
  // A second tap while the level starts acts no more.
  if (leaving_) return;
  BrawnManager& store = BrawnManager::instance();
  store.tempLevelId = levelID;
  ClickSound();
  // The level plays as the in-game restart plays one: a stamina point, then
  // the driving scene, which prepares the level's mission behind its loading
  // screen. Without stamina the stamina panel comes up over this one.
  if (store.Brawns() < 1) {
    UIManager::instance().ShowPanel<BrawnPanel>();
    return;
  }
  // Set only once the stamina check has passed, so a refused tap leaves the buttons working.
  // ShowPanel clears it for the next visit.
  leaving_ = true;
  store.SetBrawns(store.Brawns() - 1);
  Time::setTimeScale(1);
  UIManager::instance().HidePanel<LevelPanel>();
  SceneManager::LoadScene("LoadScene");
}

void LevelPanel::UnLocked() { UIManager::instance().ShowPanel<UnlockPanel>(); }

void LevelPanel::PagePrev() {
  const int count = static_cast<int>(pages.size());
  // Wraps at both ends: with three pages, going back from page 0 shows page 2. Without pages the
  // index stays as it is.
  if (count > 0) pageIndex = pageIndex - 1 < 0 ? count - 1 : pageIndex - 1;
  ShowPage();
  AdShow::AdCom();
}

void LevelPanel::PageNext() {
  const int count = static_cast<int>(pages.size());
  if (count > 0) pageIndex = pageIndex + 1 >= count ? 0 : pageIndex + 1;
  ShowPage();
  AdShow::AdCom();
}

void LevelPanel::ShowPage() {
  for (size_t i = 0; i < pages.size(); ++i)
    if (GameObject* page = pages[i].get()) page->SetActive(static_cast<int>(i) == pageIndex);
}

}  // namespace vantrel
