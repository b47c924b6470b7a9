// The pursuit routes of content/data/pursuits.json: read as written, broken
// files refused with the key named, every route on the city's streets and
// out of the water, and its groups chained in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/pursuit_layer.h"
#include "content/track_data.h"
#include "content/world_layout.h"

namespace vantrel {
namespace {

TEST(PursuitRoutes, TheShippedFileHasRoutesOnStreetsClearOfTheWater) {
  const PursuitRouteLayout& layout = PursuitRoutesData();
  ASSERT_GE(layout.routes.size(), 3u);
  const CityLayout& city = CityLayoutData();
  const CityModel model(city, TrackSpots());
  for (const PursuitRouteData& route : layout.routes) {
    const std::vector<Vector2> points = PursuitRoutePoints(route, 5);
    for (size_t i = 0; i < points.size(); ++i) {
      const Vector2 p = points[i];
      // On a street: within its half width of the centre line (the lane
      // point lies `lane` metres aside, inside too).
      float margin = 1e9f;
      for (const CityRoad& street : city.streets)
        margin = std::min(margin, PolylineDistance(p, street.path) - street.width / 2);
      EXPECT_LT(margin, -layout.lane) << route.name << " at " << p.x << "," << p.y;
      // Out of the water, unless on a bridge's deck.
      const bool wet = model.RiverDistance(p.x, p.y) < city.riverWidth / 2 + city.riverBank ||
                       model.HarbourDistance(p.x, p.y) < city.harbourBank;
      EXPECT_TRUE(!wet || model.OnBridge(p.x, p.y)) << route.name << " at " << p.x << "," << p.y;
    }
  }
}

TEST(PursuitRoutes, GroupsStandAtMostTheSpacingApartWithEveryCorner) {
  PursuitRouteData route{"L", {{0, 0}, {0, 250}, {100, 250}}};
  const std::vector<Vector2> points = PursuitRoutePoints(route, 90);
  // 250 m in three legs of 83.3 m, then the 100 m leg in two.
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[3], Vector2(0, 250));
  EXPECT_EQ(points.back(), Vector2(100, 250));
  for (size_t i = 1; i < points.size(); ++i)
    EXPECT_LE(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), 90.01f);
  EXPECT_TRUE(PursuitRoutePoints({"empty", {}}, 90).empty());
}

TEST(PursuitRoutes, BrokenFilesAreRefusedNamingTheKey) {
  const struct {
    const char* text;
    const char* names;
  } cases[] = {
      {"{", "pursuits.json"},
      {R"({"reach": 0, "routes": []})", "reach"},
      {R"({"routes": [{"name": "A", "path": [[0, 0]]}]})", "path"},
      {R"({"routes": [{"name": "A", "path": [[0, 0], [0, 9000]]}]})", "path"},
      {R"({"routes": [{"name": "A", "path": [[0, 0], [1, 1]]}, {"name": "A", "path": [[0, 0], [1, 1]]}]})",
       "used twice"},
      {R"({"routes": [{"path": [[0, 0], [1, 1]]}]})", "name"},
      {R"({"reach": 10})", "routes"},
  };
  for (const auto& c : cases) {
    PursuitRouteLayout out;
    out.routes.push_back({"kept?", {}});
    std::string error;
    EXPECT_FALSE(ParsePursuitRoutes(c.text, out, error)) << c.text;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.text << " gave " << error;
    EXPECT_TRUE(out.routes.empty()) << c.text;
  }
  PursuitRouteLayout good;
  std::string error;
  ASSERT_TRUE(ParsePursuitRoutes(
      R"({"reach": 8, "spacing": 50, "lane": 2, "routes": [{"name": "A", "path": [[0, 0], [5, 5]]}]})",
      good, error))
      << error;
  EXPECT_FLOAT_EQ(good.reach, 8);
  ASSERT_EQ(good.routes.size(), 1u);
  EXPECT_EQ(good.routes[0].path[1], Vector2(5, 5));
}

}  // namespace
}  // namespace vantrel
