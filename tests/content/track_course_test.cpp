// Courses laid out as straights and arcs: where the nodes land, which
// segment lists the parser refuses, and the shipped courses' node spacing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/track_data.h"
#include "content/world_layout.h"

namespace vantrel {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

float Flat(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The heading from a to b, degrees like a yaw.
float Heading(Vector3 a, Vector3 b) { return std::atan2(b.x - a.x, b.z - a.z) * Mathf::Rad2Deg; }

float AngleBetween(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

TEST(LayOutCourseTest, StraightsAndArcsEndWhereTheirGeometrySays) {
  const struct {
    const char* what;
    TrackPose start;
    std::vector<TrackSegment> segments;
    Vector3 end;
    size_t nodes;
  } cases[] = {
      {"a straight along the yaw", {{5, 1, 5}, 90}, {{45, 0, 0}}, {50, 1, 5}, 1 + 3},
      {"a right quarter circle", {{0, 0, 0}, 0}, {{0, 40, 90}}, {40, 0, 40}, 1 + 7},
      {"a left quarter circle", {{0, 0, 0}, 0}, {{0, 40, -90}}, {-40, 0, 40}, 1 + 7},
      // A hairpin brings the course back alongside itself, two radii over.
      {"a hairpin after a straight",
       {{0, 0, 0}, 180},
       {{20, 0, 0}, {0, 30, 180}},
       {-60, 0, -20},
       1 + 1 + 10},
      // An S-bend of equal arcs ends heading as it began, offset sideways.
      {"an S-bend", {{0, 0, 0}, 0}, {{0, 50, 90}, {0, 50, -90}}, {100, 0, 100}, 1 + 8 + 8},
  };
  for (const auto& c : cases) {
    const std::vector<Vector3> nodes = LayOutCourse(c.start, c.segments);
    ASSERT_EQ(nodes.size(), c.nodes) << c.what;
    EXPECT_NEAR(nodes.front().x, c.start.position.x, 1e-3f) << c.what;
    EXPECT_NEAR(nodes.front().z, c.start.position.z, 1e-3f) << c.what;
    EXPECT_NEAR(nodes.back().x, c.end.x, 0.01f) << c.what;
    EXPECT_NEAR(nodes.back().y, c.end.y, 0.01f) << c.what;
    EXPECT_NEAR(nodes.back().z, c.end.z, 0.01f) << c.what;
  }
}

TEST(LayOutCourseTest, ArcNodesLieOnTheCircleAndStandOnTheGround) {
  const TrackGround ramp = [](float x, float z) { return 0.05f * x + 0.01f * z; };
  const std::vector<Vector3> nodes = LayOutCourse({{0, 9, 0}, 90}, {{0, 60, -135}}, ramp);
  // Turning left from facing +X, the centre is 60 m to the left, at +Z.
  const Vector3 centre(0, 0, 60);
  ASSERT_EQ(nodes.size(), 1u + 15u);
  for (const Vector3& n : nodes) {
    EXPECT_NEAR(Flat(n, centre), 60, 0.01f);
    EXPECT_NEAR(n.y, ramp(n.x, n.z), 1e-4f);
  }
  for (size_t i = 1; i < nodes.size(); ++i)
    EXPECT_NEAR(Flat(nodes[i - 1], nodes[i]), Flat(nodes[0], nodes[1]), 0.01f) << "equal pieces";
}

// A spot of the file with the given "course" value.
std::string SpotWithCourse(const std::string& course) {
  return R"({"spots": [{"id": 1, "name": "Test",
    "respawn": {"position": [0, 0.6, -20], "yaw": 0},
    "spawnStart": {"position": [0, 0.6, 0], "yaw": 0},
    "ledSign": {"position": [10, 0, 0], "yaw": 0},
    "course": )" +
         course + "}]}";
}

TEST(CourseSegmentsTest, GoodSegmentListsAreLaidOut) {
  const struct {
    const char* course;
    size_t nodes;
    Vector3 end;
  } good[] = {
      {R"({"start": {"position": [0, 0, 20], "yaw": 0}, "segments": [{"straight": 40}]})",
       3,
       {0, 0, 60}},
      {R"({"start": {"position": [0, 2, 20], "yaw": 0},
           "segments": [{"arc": 25, "turn": 180}, {"straight": 5}]})",
       1 + 8 + 1,
       {50, 2, 15}},
      {R"({"start": {"position": [0, 0, 0], "yaw": 0},
           "segments": [{"arc": 40, "turn": -360}]})",
       1 + 26,
       {0, 0, 0}},
  };
  for (const auto& g : good) {
    std::vector<TrackSpotData> spots;
    std::string error;
    ASSERT_TRUE(ParseTrackData(SpotWithCourse(g.course), spots, error)) << error;
    ASSERT_EQ(spots.size(), 1u);
    const std::vector<Vector3>& nodes = spots[0].nodes;
    ASSERT_EQ(nodes.size(), g.nodes) << g.course;
    EXPECT_NEAR(nodes.back().x, g.end.x, 0.01f) << g.course;
    EXPECT_NEAR(nodes.back().y, g.end.y, 0.01f) << g.course;
    EXPECT_NEAR(nodes.back().z, g.end.z, 0.01f) << g.course;
  }
}

TEST(CourseSegmentsTest, ABrokenSegmentListIsRefusedAndNamesItsKey) {
  const char* start = R"("start": {"position": [0, 0, 20], "yaw": 0})";
  const struct {
    std::string course;
    const char* key;
    const char* problem;
  } broken[] = {
      {"[]", "spots[0].course", "expected an object"},
      {R"({"segments": [{"straight": 10}]})", "spots[0].course.start", "missing"},
      {std::string("{") + start + "}", "spots[0].course.segments", "missing"},
      {std::string("{") + start + R"(, "segments": []})", "spots[0].course.segments", ""},
      {std::string("{") + start + R"(, "segments": [5]})", "spots[0].course.segments[0]", ""},
      {std::string("{") + start + R"(, "segments": [{}]})", "spots[0].course.segments[0]",
       "either"},
      {std::string("{") + start + R"(, "segments": [{"straight": 0}]})",
       "spots[0].course.segments[0].straight", "longer than 0"},
      {std::string("{") + start + R"(, "segments": [{"straight": -4}]})",
       "spots[0].course.segments[0].straight", ""},
      {std::string("{") + start + R"(, "segments": [{"straight": 10, "turn": 90}]})",
       "spots[0].course.segments[0].turn", "belongs to an arc"},
      {std::string("{") + start + R"(, "segments": [{"straight": 10, "arc": 40, "turn": 90}]})",
       "spots[0].course.segments[0]", "either"},
      {std::string("{") + start + R"(, "segments": [{"straight": 10}, {"arc": 40}]})",
       "spots[0].course.segments[1].turn", "missing"},
      {std::string("{") + start + R"(, "segments": [{"arc": 40, "turn": 0}]})",
       "spots[0].course.segments[0].turn", "must not be 0"},
      {std::string("{") + start + R"(, "segments": [{"arc": 40, "turn": 400}]})",
       "spots[0].course.segments[0].turn", ""},
      {std::string("{") + start + R"(, "segments": [{"arc": 4, "turn": 90}]})",
       "spots[0].course.segments[0].arc", ""},
      {std::string("{") + start + R"(, "segments": [{"arc": 40, "angle": 90}]})",
       "spots[0].course.segments[0].angle", "not a segment key"},
  };
  for (const auto& b : broken) {
    std::vector<TrackSpotData> spots(1);
    std::string error;
    EXPECT_FALSE(ParseTrackData(SpotWithCourse(b.course), spots, error)) << b.course;
    EXPECT_THAT(error, StartsWith(std::string("tracks.json: ") + b.key + ": ")) << b.course;
    EXPECT_THAT(error, HasSubstr(b.problem)) << b.course;
    EXPECT_TRUE(spots.empty()) << b.course;
  }
}

// The shipped courses as the game loads them: each starts just ahead of its
// start spot, facing its way, and stands on the hills; its nodes are close
// enough that a car sliding through a corner keeps its next node well within
// the wrong-way angle.
TEST(ShippedCoursesTest, NodesAreSpacedForSlidingAndStandOnTheHills) {
  ASSERT_EQ(TrackSpots().size(), 8u);
  for (const TrackSpotData& spot : TrackSpots()) {
    SCOPED_TRACE(spot.name);
    const std::vector<Vector3>& nodes = spot.nodes;
    ASSERT_GE(nodes.size(), 30u);
    const Vector3 spawn = spot.spawnStart.position;
    const float ahead = Flat(spawn, nodes[0]);
    EXPECT_GT(ahead, 5);
    EXPECT_LT(ahead, 40);
    EXPECT_LT(AngleBetween(Heading(spawn, nodes[0]), spot.spawnStart.yaw), 2);
    EXPECT_LT(AngleBetween(Heading(nodes[0], nodes[1]), spot.spawnStart.yaw), 2);
    for (size_t i = 0; i < nodes.size(); ++i)
      EXPECT_NEAR(nodes[i].y, CityHillHeight(CityLayoutData(), nodes[i].x, nodes[i].z), 1e-3f)
          << "node " << i + 1;
    for (size_t i = 1; i < nodes.size(); ++i) {
      const float step = Flat(nodes[i - 1], nodes[i]);
      EXPECT_GT(step, 2) << "node " << i + 1;
      EXPECT_LE(step, kStraightNodeSpacing + 0.01f) << "node " << i + 1;
      if (i + 1 == nodes.size()) break;
      // Where the course bends at a node, one of its two steps at least is
      // a piece of an arc (the other may be a straight running into it).
      const float bend =
          AngleBetween(Heading(nodes[i - 1], nodes[i]), Heading(nodes[i], nodes[i + 1]));
      EXPECT_LT(bend, 25) << "node " << i + 1;
      if (bend > 0.5f) {
        EXPECT_LE(std::min(step, Flat(nodes[i], nodes[i + 1])), kCurveNodeSpacing + 0.01f)
            << "node " << i + 1;
      }
    }
  }
}

// Each course stays in its own district, the road's whole width inside it:
// a course may cross the streets between districts (the Bridge course
// crosses the river to reach its own), never another course's district.
TEST(ShippedCoursesTest, EachCourseKeepsOutOfTheOtherCoursesDistricts) {
  const CityLayout& city = CityLayoutData();
  for (const TrackSpotData& spot : TrackSpots()) {
    float half = 0;
    for (const CityCourse& c : city.courses)
      if (c.spot == spot.id) half = c.width / 2;
    int inOwn = 0;
    for (const Vector3& n : spot.nodes) {
      for (const CityDistrict& d : city.districts) {
        if (d.spot == 0) continue;
        const bool inside = n.x > d.min.x - half && n.x < d.max.x + half && n.z > d.min.y - half &&
                            n.z < d.max.y + half;
        const bool within = n.x > d.min.x + half && n.x < d.max.x - half && n.z > d.min.y + half &&
                            n.z < d.max.y - half;
        if (d.spot == spot.id) {
          inOwn += within;
        } else {
          EXPECT_FALSE(inside) << spot.name << " (" << n.x << ", " << n.z << ") in " << d.name;
        }
      }
    }
    EXPECT_GT(inOwn, static_cast<int>(spot.nodes.size() * 3 / 4)) << spot.name;
  }
}

}  // namespace
}  // namespace vantrel
