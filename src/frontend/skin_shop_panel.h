// The skin shop: numbered skins bought with coins, one of them in use.
//
// No screen of the game opens the shop. Scripts reach it through the
// operations "SkinShopPanel.Open", "SkinShopPanel.Buy N" and
// "SkinShopPanel.Use N"; a screen that wants it shows it by name.
#pragma once

#include <string>
#include <vector>

#include "frontend/base_panel.h"
#include "state/pref_keys.h"

namespace vantrel {

// One skin of the shop. States are those of the cars: 0 not owned (price
// badge and buy button shown), 1 owned (use button shown), 2 in use (the
// in-use mark shown).
class SkinItem : public Component {
 public:
  int id = 0;
  int price = 0;
  int state = 0;
  Ref<GameObject> priceObj;
  Ref<Text> priceText;
  Ref<Button> buyBtn;
  Ref<Button> UseBtn;
  Ref<GameObject> UsedBtn;

  // Shows `state` on the item's badge and buttons.
  void Refresh();
};

class SkinShopPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "SkinShopPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Text> coins;
  Ref<Button> CloseBtn;
  Ref<Button> GetCoinsBtn;
  std::vector<Ref<SkinItem>> skinItems;  // item i carries skin number i
  std::string SaveSkinName = PrefKeys::kOstraItemSkinPrefix;
  std::string SaveCurrentSkinName = PrefKeys::kCurrentOstraSkinNum;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // The buy and use buttons of item i. Each does nothing for an index
  // outside the shop or a skin in the wrong state (buying what is owned,
  // using what is not).
  void Buy(int i);
  void Use(int i);
  // Every item shows its stored state.
  void RefItem();
  void ChangeCoins();

  int StoredState(int skin) const;
  int itemCount() const { return static_cast<int>(skinItems.size()); }

 private:
  SkinItem* Item(int i) const;
  void Store(int skin, int state);
};

}  // namespace vantrel
