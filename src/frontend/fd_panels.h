// The two promotional reward panels of the operations service: a lucky
// bag that pays a prize at once (FDPanel) and a lucky-bag rain that pays
// one for a watched rewarded video (FDYPanel). A prize is 100 to 300 coins
// or 1 to 3 stamina, paid at most once per showing.
#pragma once

#include <string>

#include "frontend/base_panel.h"

namespace vantrel {

struct FDPrize {
  bool coins = true;  // coins, else stamina
  int amount = 0;
};

// Draws a prize: coins or stamina with equal chance, 100..300 coins or
// 1..3 stamina.
FDPrize DrawFDPrize();
// Pays the prize into the store and refreshes the home labels.
void PayFDPrize(const FDPrize& prize);
// "+150 金币" / "+150 coins", in the language of the run.
std::string FDPrizeText(const FDPrize& prize);

class FDPanelBase : public BasePanel {
 public:
  Ref<Text> title;
  Ref<Text> prizeText;  // what the claim paid; empty until then
  Ref<Button> claimBtn;
  Ref<Button> closeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // The claim button's action.
  virtual void Claim() = 0;
  bool claimed() const { return claimed_; }

 protected:
  // Draws and pays a prize unless this showing has had one.
  void PayOnce();
  bool claimed_ = false;
};

class FDPanel : public FDPanelBase {
 public:
  static constexpr const char* kTypeName = "FDPanel";
  const char* typeName() const override { return kTypeName; }
  void Claim() override { PayOnce(); }
};

class FDYPanel : public FDPanelBase {
 public:
  static constexpr const char* kTypeName = "FDYPanel";
  const char* typeName() const override { return kTypeName; }
  // Through a rewarded video with reason "Lucky bag rain".
  void Claim() override;

 private:
  bool waiting_ = false;
};

}  // namespace vantrel
