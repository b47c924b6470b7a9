/*
 * Hands control to the start panel once the time scale is back at 1.
 */
#include "frontend/start_scene.h"

#include "frontend/start_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/time.h"

namespace vantrel {

void StartScene::Start() {
  Time::setTimeScale(1);
  UIManager::instance().ShowPanel<StartPanel>();
}

}  // namespace vantrel
