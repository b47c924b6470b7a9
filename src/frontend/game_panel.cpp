#include "frontend/game_panel.h"

#include "frontend/level_panel.h"
#include "frontend/ui_manager.h"
#include "platform/scene.h"

namespace vantrel {

void GamePanel::Init() {
  WireButton(levelBtn, [] { UIManager::instance().ShowPanel<LevelPanel>(); });
  WireButton(homeBtn, [] { SceneManager::LoadScene("LoadHomeScene"); });
}

void GamePanel::ShowPanel() {
  BeginShowing();
  gameObject().SetActive(true);
}

void GamePanel::HidePanel(std::function<void()> cellBack) {
  gameObject().SetActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

}  // namespace vantrel
