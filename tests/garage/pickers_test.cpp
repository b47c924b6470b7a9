// The showroom's rules that stand alone: the tire and smoke pickers with
// their unlocks, the colour wheel's pick, the toast, the showroom's opening
// car and the car number of a descriptor.
#include <gtest/gtest.h>

#include <string>

#include "garage/cam_garage.h"
#include "garage/car_color_change.h"
#include "garage/car_info.h"
#include "garage/color_picker.h"
#include "garage/tire_menu.h"
#include "garage/toast.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Checks the tire and smoke pickers, the toast, the colour wheel, the opening car, the car number
// and the colour changer through what they leave on screen and in storage. A picker click goes in
// by row index, while what is chosen and unlocked is kept by the row's ID, in Config and in
// PlayerPrefs. The fixture builds one toast and a tire menu with a free and a priced row, and the
// menus report the outcome of an unlock through that toast. The plain TEST cases call static rules
// and need no engine.
class PickersTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* box = GameObject::Create("Toast");
    GameObject* label = GameObject::Create("toastText");
    label->transform().SetParent(&box->transform(), false);
    label->AddComponent<Text>();
    toast = box->AddComponent<Toast>();
    tires = GameObject::Create("TireMenu")->AddComponent<TireMenu>();
    // The second row has index 1 but ID 3, so code that mixes up index and ID fails the tests
    // below.
    for (int id : {0, 3}) {
      auto* row = GameObject::Create("tire" + std::to_string(id))->AddComponent<TireOne>();
      row->ID = id;
      row->CoinNeeded = id == 0 ? 0 : 300;
      row->goPrice = GameObject::Create("goPrice");
      tires->allTires.push_back(row);
    }
    tires->UnlockBT = GameObject::Create("UnlockBT")->AddComponent<Button>();
  }
  std::string ToastText() const { return toast->toastText->text; }

  Toast* toast = nullptr;
  TireMenu* tires = nullptr;
};

TEST_F(PickersTest, ALockedTireIsOnlyTriedAndAFreeOneIsSaved) {
  Config::TIRE = 0;
  // The argument is the index in allTires, so this tries the row with ID 3, which costs 300 coins
  // and is still locked.
  tires->OnClickTire(1);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kTire));
  EXPECT_EQ(Config::TIRE, 0);
  EXPECT_TRUE(tires->UnlockBT->gameObject().activeSelf());
  tires->RefreshUI();
  EXPECT_TRUE(tires->allTires[1]->goPrice->activeSelf());
  EXPECT_FALSE(tires->allTires[0]->goPrice->activeSelf());
  tires->OnClickTire(0);
  // The default of -1 tells a saved tire 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kTire, -1), 0);
  EXPECT_FALSE(tires->UnlockBT->gameObject().activeSelf());
}

TEST_F(PickersTest, AnUnlockNeedsThePriceAndChoosesTheTire) {
  struct Case {
    int coins;
    bool unlocked;
    const char* toast;
  };
  // Both cases share one fixture and their order matters: the refused purchase leaves the tire
  // locked for the second case, whereas a bought tire would stay unlocked.
  for (const Case c :
       {Case{299, false, "You have not enough Coins"}, Case{300, true, "Tire unlocked !"}}) {
    SCOPED_TRACE(c.coins);
    BrawnManager::instance().SetCoins(c.coins);
    tires->OnClickTire(1);
    tires->OnClickUnlockBT();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::IapTire(3), 0), c.unlocked ? 1 : 0);
    // With 300 coins the price leaves 300 - 300 = 0, and a refused purchase takes nothing from the
    // 299.
    EXPECT_EQ(BrawnManager::instance().Coins(), c.unlocked ? 0 : c.coins);
    EXPECT_EQ(Config::COINS, BrawnManager::instance().Coins());
    EXPECT_EQ(Config::TIRE, c.unlocked ? 3 : 0);
    EXPECT_EQ(ToastText(), c.toast);
    EXPECT_TRUE(toast->shown());
  }
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCoins, -1), 0);
  EXPECT_FALSE(tires->allTires[1]->goPrice->activeSelf());
  EXPECT_FALSE(tires->UnlockBT->gameObject().activeSelf());
}

TEST_F(PickersTest, ASmokeUnlockSavesTheColourWithoutItsAlpha) {
  auto* smoke = GameObject::Create("SmokeMenu")->AddComponent<SmokeMenu>();
  auto* row = GameObject::Create("red")->AddComponent<SmokeColorOne>();
  row->ID = 2;
  row->CoinNeeded = 500;
  // The alpha differs from 1 so that the test can follow it: it reaches Config::COLORSMOKE but
  // gets no key of its own in the preferences.
  row->SmokeColor = {1, 0.2f, 0.1f, 0.5f};
  smoke->allColors.push_back(row);
  BrawnManager::instance().SetCoins(500);
  smoke->OnClickColor(0);
  smoke->OnClickUnlockBT();
  // The key ends in the row's ID, 2, although the row was clicked as index 0.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kIapSmokeColorPrefix + std::string("2"), 0), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::kSmokeColorG, 0), 0.2f);
  EXPECT_FALSE(PlayerPrefs::HasKey("smokecolor-a"));
  EXPECT_FLOAT_EQ(Config::COLORSMOKE.a, 0.5f);
  EXPECT_EQ(ToastText(), "Smoke color unlocked !");
}

TEST_F(PickersTest, ASecondToastRestartsTheFourSeconds) {
  toast->showToast("one");
  RunSeconds(3);
  toast->showToast("two");
  // Six seconds have passed since the first toast but only three since the second, so it is still
  // shown only if the second call restarted the count.
  RunSeconds(3);
  EXPECT_TRUE(toast->shown());
  EXPECT_EQ(ToastText(), "two");
  // This brings the second toast to 3 + 1.2 = 4.2 s, just past its four seconds.
  RunSeconds(1.2f);
  EXPECT_FLOAT_EQ(toast->count, 0);
  EXPECT_FALSE(toast->shown());
}

TEST(ColorWheelTest, CentreCornerAndRimPickOnThePicture) {
  // A wheel of 200 px at (100, 50) on a 280 x 280 picture.
  struct Case {
    Vector2 pointer;
    int px, py;
  };
  // The centre is at x = 100 + 100 = 200, and a pick reaches 0.98 of the radius, so the rim lies
  // at 298. That is 198 px into a 200 px wheel, and 198 x 280 / 200 = 277.2 gives column 277.
  const float rim = 200 + 0.98f * 100;                  // x of the rim to the right of centre
  for (const Case c : {Case{{200, 150}, 140, 140},      // centre
                       Case{{100, 50}, 43, 43},         // corner, pulled in
                       Case{{rim, 150}, 277, 140},      // on the rim
                       Case{{1000, 150}, 277, 140}}) {  // far out
    SCOPED_TRACE(c.px);
    auto pick = ColorPicker::PickAt(c.pointer, {100, 50}, 100, 280, 280);
    // An empty result must stop the test here, before it is dereferenced.
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->px, c.px);
    EXPECT_EQ(pick->py, c.py);
  }
  // A picture smaller than the layout's scale keeps the index on it.
  auto edge = ColorPicker::PickAt({300, 150}, {100, 50}, 100, 100, 100);
  ASSERT_TRUE(edge);
  // Column 99 is the last one of a picture 100 px wide.
  EXPECT_EQ(edge->px, 99);
  // A wheel of no size picks nothing.
  EXPECT_FALSE(ColorPicker::PickAt({100, 50}, {100, 50}, 0, 280, 280));
}

TEST(ShowroomRulesTest, TheOpeningCarFallsBackToTheFirst) {
  // Cars count from 1 and slots from 0, so car 10 opens slot 9. Numbers just outside that range, 0
  // and 11, and negative ones give slot 0.
  for (auto [car, slot] :
       {std::pair{1, 0}, std::pair{10, 9}, std::pair{0, 0}, std::pair{11, 0}, std::pair{-3, 0}})
    EXPECT_EQ(CamGarage::OpeningSlot(car), slot) << car;
}

TEST(ShowroomRulesTest, ACarNumberIsTheIdFromItsFourthCharacter) {
  // "Car10" leaves "10" after its first three characters. With nothing there, no digit there, or
  // an id shorter than that, the number is 0.
  for (auto [id, number] : {std::pair{"Car1", 1}, std::pair{"Car10", 10}, std::pair{"Car", 0},
                            std::pair{"Carx", 0}, std::pair{"", 0}})
    EXPECT_EQ(CarInfo::NumberOf(id), number) << id;
}

TEST_F(PickersTest, TheColourChangerPaintsOnlyItsOwnCar) {
  auto shared = std::make_shared<Material>();
  auto renderer = [&](const char* name) {
    auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    // All renderers start with the same Material. Painting that shared one would also colour
    // OtherCar, and the silver would replace the red on the body.
    r->materials = {shared};
    return r;
  };
  auto* changer = GameObject::Create("Changer")->AddComponent<CarColorChange>();
  MeshRenderer* body = renderer("Body");
  MeshRenderer* other = renderer("OtherCar");
  MeshRenderer* tire = renderer("TireFL");
  changer->Car = &body->transform();
  changer->TireFL = &tire->transform();
  changer->StandardRed = std::make_shared<Texture2D>(2, 2, "red");
  changer->TireSilver = std::make_shared<Texture2D>(2, 2, "silver");
  changer->Red();
  changer->Tire_Silver();
  EXPECT_EQ(body->material()->mainTexture, changer->StandardRed);
  EXPECT_EQ(tire->material()->mainTexture, changer->TireSilver);
  EXPECT_EQ(other->material()->mainTexture, nullptr);
  changer->Main();  // changes nothing
  EXPECT_EQ(body->material()->mainTexture, changer->StandardRed);
}

}  // namespace
}  // namespace vantrel
