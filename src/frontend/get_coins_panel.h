// Pays 3000 coins for a watched rewarded video. Opened from the home
// panel, from the garage when a car is too dear, and from the skin shop.
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class GetCoinsPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "GetCoinsPanel";
  const char* typeName() const override { return kTypeName; }

  static constexpr int kReward = 3000;

  Ref<Button> noBtn;
  Ref<Button> freeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the video; a full view pays the coins and closes the panel.
  void GetCoins();

 private:
  bool waiting_ = false;  // a video was asked for and has not answered yet
};

}  // namespace vantrel
