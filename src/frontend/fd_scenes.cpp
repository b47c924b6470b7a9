/*
 * Opens the matching reward panel through the panel manager when a scene component starts.
 */
#include "frontend/fd_scenes.h"

#include "frontend/fd_panels.h"
#include "frontend/ui_manager.h"

namespace vantrel {

void FDScene::Start() { UIManager::instance().ShowPanel<FDPanel>(); }

void FDYScene::Start() { UIManager::instance().ShowPanel<FDYPanel>(); }

}  // namespace vantrel
