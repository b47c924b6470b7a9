// The city's hidden pickups as shipped: ten of them, each on dry ground a
// car can reach, clear of buildings and scenery; and the data file's
// checks, which refuse a broken value with a message naming it.
#include "content/pickups_layer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/track_data.h"
#include "content/world.h"
#include "content/world_layout.h"
#include "missions/stars_main.h"
#include "missions/stars_one.h"
#include "platform/core/data_files.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace vantrel {
namespace {

using ::testing::HasSubstr;

constexpr int kSceneryMask =
    (1 << kSmallSceneryLayer) | (1 << kMediumSceneryLayer) | (1 << kLargeSceneryLayer);

TEST(PickupLayoutTest, TheShippedFileHoldsTenPickupsWithTheirOwnIds) {
  const std::optional<DataFileText> file = ReadDataFile("pickups.json");
  ASSERT_TRUE(file);
  PickupLayout layout;
  std::string error;
  ASSERT_TRUE(ParsePickupLayout(file->text, layout, error)) << error;
  ASSERT_EQ(layout.spots.size(), static_cast<size_t>(StarsMain::kPickupCount));
  std::set<int> ids;
  for (const PickupSpot& spot : layout.spots) ids.insert(spot.id);
  EXPECT_EQ(ids.size(), layout.spots.size());
}

TEST(PickupLayoutTest, ABrokenValueIsRefusedWithItsKeyAndGivesNoPickups) {
  struct Case {
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {"not json", "pickups.json"},
      {R"({"radius": 3})", "pickups"},
      {R"({"pickups": [{"id": "one", "at": [1, 2]}]})", "pickups[0].id"},
      {R"({"pickups": [{"id": 1, "at": [1]}]})", "pickups[0].at"},
      {R"({"pickups": [{"id": 1}]})", "pickups[0].at"},
      {R"({"pickups": [{"id": 1, "at": [1, 2]}, {"id": 1, "at": [3, 4]}]})",
       "pickups[1].id: used twice"},
      {R"({"radius": 0, "pickups": []})", "radius"},
      {R"({"pickups": [{"id": 2, "name": 7, "at": [1, 2]}]})", "pickups[0].name"},
  };
  for (const Case& c : cases) {
    PickupLayout layout;
    layout.spots.push_back({});
    std::string error;
    EXPECT_FALSE(ParsePickupLayout(c.text, layout, error)) << c.text;
    EXPECT_THAT(error, HasSubstr(c.said)) << c.text;
    EXPECT_TRUE(layout.spots.empty()) << c.text;
  }
}

class PickupsInTheCityTest : public ::testing::Test {
 protected:
  // The city is large: build it once, with its pickups, for all the checks.
  static void SetUpTestSuite() {
    engine = new Engine();
    RegisterContent();
    {
      Engine::BuildScope scope;
      BuildCity();
      BuildPickupsLayer();
    }
    Physics::SyncTransforms();
  }
  static void TearDownTestSuite() {
    delete engine;
    engine = nullptr;
  }
  static inline Engine* engine = nullptr;
};

TEST_F(PickupsInTheCityTest, EveryPickupIsOnDryGroundClearOfBuildingsAndScenery) {
  GameObject* main = GameObject::Find(StarsMain::kObjectName);
  ASSERT_NE(main, nullptr);
  const std::vector<StarsOne*> pickups = main->GetComponentsInChildren<StarsOne>(true);
  ASSERT_EQ(pickups.size(), 10u);
  const CityModel model(CityLayoutData(), TrackSpots());
  const CityLayout& city = model.layout();
  for (StarsOne* pickup : pickups) {
    const Vector3 p = pickup->transform().position();
    const std::string name = pickup->gameObject().name();
    EXPECT_TRUE(pickup->gameObject().activeSelf()) << name;
    // Inside the world, short of the bank at its edge.
    EXPECT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), city.edgeStart) << name;
    // Away from the river and the harbour basin, and not on a bridge.
    EXPECT_GT(model.RiverDistance(p.x, p.z), city.riverWidth / 2 + city.riverBank + 5) << name;
    EXPECT_GT(model.HarbourDistance(p.x, p.z), city.harbourBank + 5) << name;
    EXPECT_FALSE(model.OnBridge(p.x, p.z)) << name;
    // Ground right under it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 2, 0), Vector3::down(), hit, 8.0f)) << name;
    EXPECT_NEAR(p.y - hit.point.y, 1.2f, 0.5f) << name;
    // Room for the car: nothing solid of the city where it drives in.
    std::vector<std::string> blocking;
    for (Collider* c : Physics::OverlapSphere(p + Vector3(0, 0.3f, 0), 3.0f, kSceneryMask))
      blocking.push_back(c->gameObject().name());
    EXPECT_TRUE(blocking.empty()) << name << " is blocked by " << blocking.front();
  }
}

}  // namespace
}  // namespace vantrel
