// The front end's garage: the police cars one at a time, bought with coins
// and chosen as the car to drive. The scene's GarageScene owns the cars and
// which one is shown; the panel owns the buttons and the car states.
//
// A car's state is an int preference under SaveCarID + its ID: 0 (absent)
// not owned, 1 owned, 2 in use. Exactly one car is in use after any use.
#pragma once

#include <string>
#include <vector>

#include "frontend/base_panel.h"
#include "state/pref_keys.h"

namespace vantrel {

class CarInfo;
class GarageScene;

class GaragePanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "GaragePanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Button> closeBtn;
  Ref<Button> prevBtn;
  Ref<Button> nextBtn;
  Ref<Button> coinsBtn;
  Ref<Button> buyBtn;
  Ref<Button> useBtn;
  // Opens the customisation showroom ("Garage").
  Ref<Button> showroomBtn;
  Ref<GameObject> usedBtn;
  Ref<Text> coins;
  Ref<Text> price;
  Ref<GameObject> priceObj;
  Ref<GarageScene> garageScene;
  std::string SaveCarID = PrefKeys::kPoliceCarIdPrefix;
  std::string SaveCurrentCarNum = PrefKeys::kCurrentPoliceCarNum;
  std::string SaveCurrentCarID = PrefKeys::kCurrentPoliceCarId;
  std::vector<Ref<CarInfo>> carInfos;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  void ChangeCoins();
  // Shows the price and the buttons of the car on show.
  void GetCar();
  // Buys the car on show: only one not owned, and only with enough coins
  // (otherwise the free-coins offer opens and nothing changes).
  void BuyCar();
  // Makes the car on show the one in use; a car not owned is refused.
  void UseCar();
  // Loads the showroom; it opens on the player's car.
  void OnClickShowroom();

  int StoredState(const CarInfo& car) const;
  // The descriptor of the car on show, or null.
  CarInfo* ShownCar() const;

 private:
  // Finds the scene's GarageScene and its cars, makes sure of the first
  // car and shows the car on show. Run again when the panel, still live
  // from a previous visit, is shown in a new garage scene.
  void BindScene();
  void Store(const CarInfo& car, int state);
  bool initialised_ = false;
};

}  // namespace vantrel
