#include "frontend/garage_panel.h"

#include "frontend/ad_show.h"
#include "frontend/garage_scene.h"
#include "frontend/main_panel.h"
#include "frontend/msg_panel.h"
#include "frontend/ui_manager.h"
#include "garage/car_info.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"

namespace vantrel {

namespace {
constexpr const char* kFirstCarId = "Car1";
}  // namespace

int GaragePanel::StoredState(const CarInfo& car) const {
  return PlayerPrefs::GetInt(SaveCarID + car.ID, 0);
}

void GaragePanel::Store(const CarInfo& car, int state) {
  PlayerPrefs::SetInt(SaveCarID + car.ID, state);
}

CarInfo* GaragePanel::ShownCar() const {
  GarageScene* scene = garageScene.get();
  if (!scene || scene->carIndex < 0 || scene->carIndex >= static_cast<int>(carInfos.size()))
    return nullptr;
  return carInfos[scene->carIndex].get();
}

void GaragePanel::Init() {
  initialised_ = true;
  WireButton(closeBtn, [] { SceneManager::LoadScene("LoadHomeScene"); });
  WireButton(prevBtn, [this] {
    if (GarageScene* scene = garageScene.get()) scene->CarPrev();
  });
  WireButton(nextBtn, [this] {
    if (GarageScene* scene = garageScene.get()) scene->CarNext();
  });
  WireButton(buyBtn, [this] { BuyCar(); });
  WireButton(useBtn, [this] { UseCar(); });
  WireButton(coinsBtn, [] { UIManager::instance().ShowPanel("GetCoinsPanel"); });
  WireButton(showroomBtn, [this] { OnClickShowroom(); });
  BindScene();
}

void GaragePanel::BindScene() {
  garageScene = FindObjectOfType<GarageScene>();
  carInfos.clear();
  if (GarageScene* scene = garageScene.get())
    for (const Ref<GameObject>& car : scene->cars)
      carInfos.push_back(car ? car->GetComponent<CarInfo>() : nullptr);

  // The first car is the player's from the start, even on a save that
  // never passed the home screen's first run.
  for (const Ref<CarInfo>& info : carInfos) {
    const CarInfo* car = info.get();
    if (!car || car->ID != kFirstCarId || StoredState(*car) != 0) continue;
    Store(*car, 2);
    PlayerPrefs::SetString(SaveCurrentCarNum, kFirstCarId);
    PlayerPrefs::SetInt(SaveCurrentCarID, 1);
    PlayerPrefs::Save();
  }
  ChangeCoins();
  GetCar();
}

void GaragePanel::ShowPanel() {
  if (initialised_ && !garageScene) BindScene();
  PanelFadeIn();
  AdShow::AdLevelChoose();
}

void GaragePanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
}

void GaragePanel::ChangeCoins() {
  if (Text* t = coins.get()) t->text = std::to_string(BrawnManager::instance().Coins());
}

void GaragePanel::GetCar() {
  const GarageScene* scene = garageScene.get();
  Debug::Log("警车ID:" + std::to_string(scene ? scene->carIndex : 0));
  const CarInfo* car = ShownCar();
  if (!car) return;
  if (Text* t = price.get()) t->text = "X" + std::to_string(car->Price);
  const int state = StoredState(*car);
  // A stored value that is no state at all leaves the buttons as they are.
  if (state < 0 || state > 2) return;
  if (Button* b = buyBtn.get()) b->gameObject().SetActive(state == 0);
  if (GameObject* badge = priceObj.get()) badge->SetActive(state == 0);
  if (Button* b = useBtn.get()) b->gameObject().SetActive(state == 1);
  if (GameObject* mark = usedBtn.get()) mark->SetActive(state == 2);
}

void GaragePanel::BuyCar() {
  const CarInfo* car = ShownCar();
  // A car owned is not sold again: a press that still reaches a hidden buy
  // button must neither charge nor take the in-use mark away.
  if (!car || StoredState(*car) != 0) return;
  BrawnManager& store = BrawnManager::instance();
  if (store.Coins() < car->Price) {
    UIManager::instance().ShowPanel("GetCoinsPanel");
    return;
  }
  // The car's state is staged before the debit, whose save then commits
  // both: a crash cannot leave coins spent on a car not owned.
  Store(*car, 1);
  store.DelCoins(car->Price);
  GetCar();
  ChangeCoins();
  MainPanel::RefreshLabels();
  if (auto* msg = UIManager::instance().ShowPanel<MsgPanel>())
    msg->SetMessage(AdShow::AdFanYi("购买赛车成功!", "Buy car successful!"));
}

void GaragePanel::UseCar() {
  const CarInfo* car = ShownCar();
  // Only a car owned can be driven; the use button is shown for no other,
  // and a script's call is refused the same way.
  if (!car) return;
  if (const int state = StoredState(*car); state != 1 && state != 2) return;
  for (const Ref<CarInfo>& info : carInfos)
    if (const CarInfo* other = info.get(); other && StoredState(*other) == 2) Store(*other, 1);
  Store(*car, 2);
  PlayerPrefs::SetString(SaveCurrentCarNum, car->ID);
  PlayerPrefs::SetInt(SaveCurrentCarID, car->Number());
  PlayerPrefs::Save();
  GetCar();
}

void GaragePanel::OnClickShowroom() {
  // The showroom has no panels of its own: this one slides out over it.
  UIManager::instance().HideAllPanels();
  SceneManager::LoadScene("Garage");
}

}  // namespace vantrel
