// The one-time gift pack: 5 stamina points and 5000 coins for a watched
// rewarded video, once per save.
#pragma once

#include <memory>
#include <string>

#include "frontend/base_panel.h"
#include "state/pref_keys.h"

namespace vantrel {

class PackPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "PackPanel";
  const char* typeName() const override { return kTypeName; }

  static constexpr int kStamina = 5;
  static constexpr int kCoins = 5000;

  Ref<Button> closeBtn;
  Ref<Button> getPackBtn;
  std::shared_ptr<Sprite> itemSprite;  // the pack's icon
  std::string SavePackGetState = PrefKeys::kWestmoorPackGetState;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Asks for the video; a full view pays the pack if it is still unclaimed.
  void GetPackReward();
  // Pays the pack and marks it claimed.
  void GetAllReward();

  bool Claimed() const;

 private:
  void ShowGetButton();
  bool waiting_ = false;  // a video was asked for and has not answered yet
};

}  // namespace vantrel
