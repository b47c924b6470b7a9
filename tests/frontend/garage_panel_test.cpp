// The front end's garage: the cars on show, buying with coins, the car in
// use, and what the scene asks of the operations service.
#include "frontend/garage_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "frontend/garage_scene.h"
#include "frontend/msg_panel.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "garage/car_info.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// The fixture loads the real garage scene, calls the panel's and scene's operations, then reads
// the results from the preference store, the coin store and the widgets' active flags. Enter must
// run before any helper that touches panel or scene, as both pointers are null until then.
// Preferences written before Enter are what the panel finds on arrival.
class GaragePanelTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    engine.service<AdService>().SetScriptPolicy(true);
  }
  // Loads the garage and runs its first frames; the panel and the scene.
  void Enter() {
    ASSERT_TRUE(engine.LoadSceneNow("GarageScene"));
    RunFrames(2);
    panel = dynamic_cast<GaragePanel*>(UIManager::instance().LivePanel("GaragePanel"));
    ASSERT_NE(panel, nullptr);
    // A raw pointer taken from the panel's reference, good only for this visit: a test that closes
    // the garage has to call Enter again.
    scene = panel->garageScene.get();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(panel->carInfos.size(), static_cast<size_t>(kCarCount));
  }
  // Steps forward only and relies on CarNext wrapping at the end. The index must lie in 0 to
  // kCarCount - 1, or the loop would never stop.
  void ShowCar(int index) {
    while (scene->carIndex != index) scene->CarNext();
  }
  // Takes the 1-based car number, not the 0-based index: ShowCar(3) goes with State(4). Stored
  // values are 0 for not owned, 1 for owned and 2 for in use; a missing key reads as 0.
  static int State(int number) {
    return PlayerPrefs::GetInt(PrefKeys::CarState("Car" + std::to_string(number)), 0);
  }
  // A widget that isn't found counts as inactive, so an EXPECT_FALSE on a misspelt name would
  // pass.
  bool Active(const char* widget) const {
    GameObject* go = ui::FindDescendant(panel->gameObject(), widget);
    return go && go->activeInHierarchy();
  }
  int Price(int index) const { return panel->carInfos[index]->Price; }

  GaragePanel* panel = nullptr;
  GarageScene* scene = nullptr;
};

TEST_F(GaragePanelTest, AFreshSaveShowsTheFirstCarInUseAndTheOthersForSale) {
  Enter();
  EXPECT_EQ(State(1), 2);
  // The fallbacks "" and 0 differ from the expected values, so both keys must really have been
  // written on entry.
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kCurrentPoliceCarNum, ""), "Car1");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurrentPoliceCarId, 0), 1);
  EXPECT_TRUE(Active("usedBtn"));
  EXPECT_FALSE(Active("buyBtn"));
  EXPECT_FALSE(Active("priceObj"));
  scene->CarNext();
  EXPECT_TRUE(Active("buyBtn"));
  EXPECT_TRUE(Active("priceObj"));
  EXPECT_FALSE(Active("useBtn"));
  EXPECT_FALSE(Active("usedBtn"));
  EXPECT_EQ(panel->price->text, "X" + std::to_string(Price(1)));
}

TEST_F(GaragePanelTest, EveryVisitStartsOnTheFirstCarWhicheverIsInUse) {
  PlayerPrefs::SetInt(PrefKeys::CarState("Car1"), 1);
  PlayerPrefs::SetInt(PrefKeys::CarState("Car3"), 2);
  PlayerPrefs::SetInt(PrefKeys::kCurrentPoliceCarId, 3);
  Enter();
  EXPECT_EQ(scene->carIndex, 0);
  EXPECT_TRUE(scene->cars[0]->activeSelf());
  EXPECT_FALSE(scene->cars[2]->activeSelf());
}

TEST_F(GaragePanelTest, BrowsingWrapsRoundBothWaysWithOneCarShown) {
  Enter();
  // From index 0 a step back lands on kCarCount - 1, and the step forward returns to 0.
  scene->CarPrev();
  EXPECT_EQ(scene->carIndex, kCarCount - 1);
  scene->CarNext();
  EXPECT_EQ(scene->carIndex, 0);
  int shown = 0;
  for (const Ref<GameObject>& car : scene->cars) shown += car->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(GaragePanelTest, ABuyNeedsThePriceAndChargesItOnce) {
  struct Case {
    int shortBy;
    bool bought;
  };
  // One coin short is refused and the exact price is enough, which pins both sides of the
  // comparison.
  for (const Case c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.shortBy);
    // The store is emptied before the manager is dropped, so the next instance can't pick up the
    // coins or cars of the previous case.
    PlayerPrefs::DeleteAll();
    BrawnManager::ResetInstance();
    UIManager::instance().HideAllPanels();
    RunFrames(40);  // the slide-outs and the removal
    Enter();
    ShowCar(3);
    const int price = Price(3);
    BrawnManager::instance().SetCoins(price - c.shortBy);
    panel->BuyCar();
    RunFrames(1);
    EXPECT_EQ(State(4), c.bought ? 1 : 0);
    EXPECT_EQ(BrawnManager::instance().Coins(), c.bought ? 0 : price - c.shortBy);
    // Config::COINS mirrors the manager's balance and has to follow it after a refusal as well as
    // a purchase.
    EXPECT_EQ(Config::COINS, BrawnManager::instance().Coins());
    EXPECT_EQ(UIManager::instance().LivePanel("GetCoinsPanel") != nullptr, !c.bought);
    if (!c.bought) continue;
    // Buying gives state 1, not 2: the car is offered for use while car 1 stays in use.
    EXPECT_TRUE(Active("useBtn"));
    EXPECT_FALSE(Active("usedBtn"));
    EXPECT_EQ(panel->coins->text, "0");
    auto* msg = dynamic_cast<MsgPanel*>(UIManager::instance().LivePanel("MsgPanel"));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->message->text, "Buy car successful!");
    // A second press on a car owned charges nothing, even with coins enough.
    BrawnManager::instance().SetCoins(price);
    panel->BuyCar();
    EXPECT_EQ(BrawnManager::instance().Coins(), price);
    EXPECT_EQ(State(4), 1);
  }
}

TEST_F(GaragePanelTest, TheCarInUseIsBoughtNeverAgain) {
  Enter();
  BrawnManager::instance().SetCoins(100000);
  // State 2 counts as owned too. A purchase here would overwrite it with 1 and leave no car in
  // use.
  panel->BuyCar();  // car 1, in use
  EXPECT_EQ(State(1), 2);
  EXPECT_EQ(BrawnManager::instance().Coins(), 100000);
}

TEST_F(GaragePanelTest, UsingACarLeavesExactlyOneInUse) {
  Enter();
  ShowCar(2);
  panel->UseCar();  // not owned: refused
  EXPECT_EQ(State(3), 0);
  EXPECT_EQ(State(1), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurrentPoliceCarId, 0), 1);

  // Written after the panel has opened, so UseCar must read the stored state when it is called.
  PlayerPrefs::SetInt(PrefKeys::CarState("Car3"), 1);
  PlayerPrefs::SetInt(PrefKeys::CarState("Car5"), 1);
  panel->UseCar();
  // The car given up falls back from 2 to 1, so it stays owned.
  EXPECT_EQ(State(1), 1);
  EXPECT_EQ(State(3), 2);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kCurrentPoliceCarNum, ""), "Car3");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurrentPoliceCarId, 0), 3);
  EXPECT_TRUE(Active("usedBtn"));
  ShowCar(4);
  panel->UseCar();
  int inUse = 0;
  for (int n = 1; n <= kCarCount; ++n) inUse += State(n) == 2 ? 1 : 0;
  EXPECT_EQ(inUse, 1);
  EXPECT_EQ(State(5), 2);
  EXPECT_EQ(State(3), 1);
}

TEST_F(GaragePanelTest, AStoredStateOutOfRangeLeavesTheButtonsAsTheyWere) {
  // 7 is none of the three known states, so no button set applies and car 1's buttons remain on
  // show.
  PlayerPrefs::SetInt(PrefKeys::CarState("Car2"), 7);
  Enter();
  ASSERT_TRUE(Active("usedBtn"));
  scene->CarNext();
  EXPECT_TRUE(Active("usedBtn"));
  EXPECT_FALSE(Active("buyBtn"));
  panel->UseCar();  // a state that is no ownership is no car to drive
  EXPECT_EQ(State(2), 7);
  EXPECT_EQ(State(1), 2);
}

TEST_F(GaragePanelTest, TheSceneAsksForItsOperationASecondAfterItStarts) {
  Enter();
  AdService& ads = engine.service<AdService>();
  ads.TakeRecorded();
  // With the frames Enter has already run, this passes the one-second delay with a small margin.
  RunSeconds(1.1f);
  bool asked = false;
  // Entries are a name followed by arguments; the size is tested first so that entry[1] exists
  // when it is read.
  for (const auto& entry : ads.TakeRecorded())
    asked = asked || (entry.size() == 2 && entry[0] == "onReqOperate" && entry[1] == 2);
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace vantrel
