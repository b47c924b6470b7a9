// The tire and tire-smoke pickers of the showroom. A row is free or bought
// once with coins; a locked row can be tried on the car but is never
// saved, and the showroom puts the saved choice back on the next view
// change. The unlock button stands beside the last locked row pressed.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"

namespace vantrel {

class CamGarage;

// What both kinds of row share: a price, a lock key and a badge.
class PickerRow : public Component {
 public:
  int ID = 0;
  int CoinNeeded = 0;  // 0: free
  Ref<GameObject> goPrice;
  Ref<Text> txtPrice;

  // Free, or bought before.
  bool isAvailable() const;
  // The badge only while locked; the price always written.
  void RefreshUI();
  virtual std::string LockKey() const = 0;
};

class TireOne : public PickerRow {
 public:
  std::string LockKey() const override;
};

class SmokeColorOne : public PickerRow {
 public:
  Color SmokeColor = Color::white();
  std::string LockKey() const override;
};

// The common flow of both pickers: press a row, unlock the selected one.
class PickerMenu : public Component {
 public:
  Ref<CamGarage> myGarage;
  Ref<Button> UnlockBT;

  void RefreshUI();
  void OnClickUnlockBT();
  int selected() const { return selected_; }

 protected:
  void Press(int i);
  virtual int RowCount() const = 0;
  virtual PickerRow* Row(int i) const = 0;
  // Makes row i the saved choice.
  virtual void Save(int i) = 0;
  // Tries row i on the car without saving it.
  virtual void Preview(int i) = 0;
  virtual std::string UnlockedText() const = 0;
  int selected_ = 0;
};

class TireMenu : public PickerMenu {
 public:
  std::vector<Ref<TireOne>> allTires;
  int SelectedTire = 0;

  void OnClickTire(int i);
  void SaveTire() { Save(SelectedTire); }

 protected:
  int RowCount() const override { return static_cast<int>(allTires.size()); }
  PickerRow* Row(int i) const override;
  void Save(int i) override;
  void Preview(int i) override;
  std::string UnlockedText() const override;
};

class SmokeMenu : public PickerMenu {
 public:
  std::vector<Ref<SmokeColorOne>> allColors;
  int SelectedColor = 0;

  void OnClickColor(int i);
  void SaveColor() { Save(SelectedColor); }

 protected:
  int RowCount() const override { return static_cast<int>(allColors.size()); }
  PickerRow* Row(int i) const override;
  void Save(int i) override;
  void Preview(int i) override;
  std::string UnlockedText() const override;
};

}  // namespace vantrel
