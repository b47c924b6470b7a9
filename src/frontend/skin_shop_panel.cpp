#include "frontend/skin_shop_panel.h"

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/ui_manager.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"

namespace vantrel {

void SkinItem::Refresh() {
  if (GameObject* badge = priceObj.get()) badge->SetActive(state == 0);
  if (Text* t = priceText.get()) t->text = "X" + std::to_string(price);
  if (Button* b = buyBtn.get()) b->gameObject().SetActive(state == 0);
  if (Button* b = UseBtn.get()) b->gameObject().SetActive(state == 1);
  if (GameObject* mark = UsedBtn.get()) mark->SetActive(state == 2);
}

SkinItem* SkinShopPanel::Item(int i) const {
  if (i < 0 || i >= itemCount()) return nullptr;
  return skinItems[i].get();
}

int SkinShopPanel::StoredState(int skin) const {
  return PlayerPrefs::GetInt(SaveSkinName + std::to_string(skin), 0);
}

void SkinShopPanel::Store(int skin, int state) {
  PlayerPrefs::SetInt(SaveSkinName + std::to_string(skin), state);
}

void SkinShopPanel::Init() {
  ChangeCoins();
  WireButton(CloseBtn, [] { UIManager::instance().HidePanel<SkinShopPanel>(); });
  WireButton(GetCoinsBtn, [] { UIManager::instance().ShowPanel("GetCoinsPanel"); });
  for (int i = 0; i < itemCount(); ++i) {
    SkinItem* item = Item(i);
    if (!item) continue;
    // Buy and Use play the click themselves, so that a script's call
    // sounds as a press does.
    WireButton(
        item->buyBtn, [this, i] { Buy(i); }, false);
    WireButton(
        item->UseBtn, [this, i] { Use(i); }, false);
    // The first skin is the car's own paint: it is in use until another
    // one is chosen.
    if (item->id == 0 && StoredState(0) == 0) {
      Store(0, 2);
      PlayerPrefs::SetInt(SaveCurrentSkinName, 0);
      PlayerPrefs::Save();
    }
  }
  RefItem();
}

void SkinShopPanel::ShowPanel() {
  PanelFadeIn();
  AdShow::AdCom();
}

void SkinShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void SkinShopPanel::Buy(int i) {
  ClickSound();
  SkinItem* item = Item(i);
  // An owned skin is not sold again: its buy button is hidden, and a press
  // that still arrives must neither charge nor take the in-use mark away.
  if (!item || StoredState(item->id) != 0) return;
  BrawnManager& store = BrawnManager::instance();
  if (store.Coins() < item->price) {
    UIManager::instance().ShowPanel("GetCoinsPanel");
    return;
  }
  store.DelCoins(item->price);
  Store(item->id, 1);
  PlayerPrefs::Save();
  if (auto* home = dynamic_cast<MainPanel*>(UIManager::instance().LivePanel(MainPanel::kTypeName)))
    home->ChangeCoins();
  ChangeCoins();
  RefItem();
}

void SkinShopPanel::Use(int i) {
  ClickSound();
  SkinItem* item = Item(i);
  // Only an owned skin can be put on.
  if (!item || StoredState(item->id) == 0) return;
  for (int k = 0; k < itemCount(); ++k)
    if (SkinItem* other = Item(k); other && StoredState(other->id) == 2) Store(other->id, 1);
  Store(item->id, 2);
  PlayerPrefs::SetInt(SaveCurrentSkinName, item->id);
  PlayerPrefs::Save();
  RefItem();
}

void SkinShopPanel::RefItem() {
  for (int i = 0; i < itemCount(); ++i)
    if (SkinItem* item = Item(i)) {
      item->state = StoredState(item->id);
      item->Refresh();
    }
}

void SkinShopPanel::ChangeCoins() {
  if (Text* t = coins.get()) t->text = std::to_string(BrawnManager::instance().Coins());
}

}  // namespace vantrel
