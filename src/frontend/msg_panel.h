// A message box with one button that closes it.
#pragma once

#include <string>

#include "frontend/base_panel.h"

namespace vantrel {

class MsgPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "MsgPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Text> message;
  Ref<Button> okBtm;

  void Init() override;
  void SetMessage(const std::string& text);
  // The ok button: closes the box.
  void Ok();
};

}  // namespace vantrel
