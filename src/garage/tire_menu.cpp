/*
 * Turns a press on a tire or smoke row into a saved choice or a trial on the car, and a press on
 * the unlock button into a purchase. The click handler of each menu checks the index and hands it
 * to Press, which notes the row in selected_ and calls Save for an available row or Preview for a
 * locked one. OnClickUnlockBT then works on selected_, the row pressed last. Save writes the
 * choice to Config and PlayerPrefs before it changes the car.
 */
#include "garage/tire_menu.h"

#include "garage/cam_garage.h"
#include "garage/toast.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"

namespace vantrel {

bool PickerRow::isAvailable() const {
  // The stored key reads the other way round from its name: 1 means bought, while 0 or a missing
  // entry means locked. A free row never looks it up.
  return CoinNeeded == 0 || PlayerPrefs::GetInt(LockKey(), 0) != 0;
}

void PickerRow::RefreshUI() {
  if (GameObject* badge = goPrice.get()) badge->SetActive(!isAvailable());
  if (Text* t = txtPrice.get()) t->text = std::to_string(CoinNeeded);
}

std::string TireOne::LockKey() const { return PrefKeys::IapTire(ID); }
std::string SmokeColorOne::LockKey() const {
  return PrefKeys::kIapSmokeColorPrefix + std::to_string(ID);
}

void PickerMenu::RefreshUI() {
  for (int i = 0; i < RowCount(); ++i)
    if (PickerRow* row = Row(i)) row->RefreshUI();
  if (Button* b = UnlockBT.get()) b->gameObject().SetActive(false);
}

void PickerMenu::Press(int i) {
  PickerRow* row = Row(i);
  if (!row) return;
  selected_ = i;
  if (CamGarage* garage = myGarage.get()) garage->PlayClick();
  if (row->isAvailable()) {
    Save(i);
    return;
  }
  if (Button* b = UnlockBT.get()) {
    b->gameObject().SetActive(true);
    Transform& t = b->transform();
    Vector3 at = t.position();
    // Only the height comes from the row; the button keeps its own x and z.
    at.y = row->transform().position().y;
    t.setPosition(at);
  }
  Preview(i);
}

void PickerMenu::OnClickUnlockBT() {
  CamGarage* garage = myGarage.get();
  if (garage) garage->PlayClick();
  PickerRow* row = Row(selected_);
  if (!row) return;
  const int need = row->CoinNeeded;
  BrawnManager& store = BrawnManager::instance();
  // The balance is the coin store's: the front end and the showroom spend
  // the same coins.
  if (store.Coins() < need) {
    // A balance equal to the price is enough: 500 coins buy a row that costs 500. After a refusal
    // the row stays selected and the button stays up, so the player can press it again.
    ShowToast(GarageText("你没有足够的金币", "You have not enough Coins"));
    return;
  }
  // The key goes in before the debit, whose save commits both: coins are
  // never spent on an item left locked.
  PlayerPrefs::SetInt(row->LockKey(), 1);
  store.DelCoins(need);
  // Read after the debit, so both copies hold the reduced balance. The PlayerPrefs copy is
  // committed by the Save call below.
  Config::COINS = store.Coins();
  PlayerPrefs::SetInt(PrefKeys::kCoins, Config::COINS);
  if (garage) garage->RefreshCoinUI();
  row->RefreshUI();
  Save(selected_);
  RefreshUI();
  ShowToast(UnlockedText());
}

// ---------------------------------------------------------------- tires

PickerRow* TireMenu::Row(int i) const {
  return i >= 0 && i < RowCount() ? allTires[i].get() : nullptr;
}

void TireMenu::OnClickTire(int i) {
  if (!Row(i)) return;
  SelectedTire = i;
  Press(i);
}

void TireMenu::Save(int i) {
  const PickerRow* row = Row(i);
  if (!row) return;
  if (Button* b = UnlockBT.get()) b->gameObject().SetActive(false);
  Config::TIRE = row->ID;
  PlayerPrefs::SetInt(PrefKeys::kTire, Config::TIRE);
  PlayerPrefs::Save();
  if (CamGarage* garage = myGarage.get()) garage->ChangeTire(Config::TIRE);
}

void TireMenu::Preview(int i) {
  // Row(i) is used without a null check because Press has already returned for an index with no
  // row.
  if (CamGarage* garage = myGarage.get()) garage->ChangeTire(Row(i)->ID);
}

std::string TireMenu::UnlockedText() const { return GarageText("轮胎已解锁！", "Tire unlocked !"); }

// ---------------------------------------------------------------- smoke colours

PickerRow* SmokeMenu::Row(int i) const {
  return i >= 0 && i < RowCount() ? allColors[i].get() : nullptr;
}

void SmokeMenu::OnClickColor(int i) {
  if (!Row(i)) return;
  SelectedColor = i;
  Press(i);
}

void SmokeMenu::Save(int i) {
  // The cast holds because Row hands out entries of allColors only; a null row stays null through
  // it and is caught below.
  const auto* row = static_cast<const SmokeColorOne*>(Row(i));
  if (!row) return;
  if (Button* b = UnlockBT.get()) b->gameObject().SetActive(false);
  Config::COLORSMOKE = row->SmokeColor;
  PlayerPrefs::SetFloat(PrefKeys::kSmokeColorR, row->SmokeColor.r);
  PlayerPrefs::SetFloat(PrefKeys::kSmokeColorG, row->SmokeColor.g);
  PlayerPrefs::SetFloat(PrefKeys::kSmokeColorB, row->SmokeColor.b);
  PlayerPrefs::Save();
  if (CamGarage* garage = myGarage.get()) garage->ChangeSmokeColor(Config::COLORSMOKE);
}

void SmokeMenu::Preview(int i) {
  if (CamGarage* garage = myGarage.get())
    garage->ChangeSmokeColor(static_cast<const SmokeColorOne*>(Row(i))->SmokeColor);
}

std::string SmokeMenu::UnlockedText() const {
  return GarageText("尾焰颜色已解锁", "Smoke color unlocked !");
}

}  // namespace vantrel
