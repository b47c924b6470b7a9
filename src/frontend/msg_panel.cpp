/*
 * Fills a message box and closes it through the UI manager; without a label the text is dropped.
 */
#include "frontend/msg_panel.h"

#include "frontend/ui_manager.h"

namespace vantrel {

void MsgPanel::Init() {
  WireButton(okBtm, [this] { Ok(); });
}

void MsgPanel::SetMessage(const std::string& text) {
  if (Text* t = message.get()) t->text = text;
}

void MsgPanel::Ok() { UIManager::instance().HidePanel<MsgPanel>(); }

}  // namespace vantrel
