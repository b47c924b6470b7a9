/*
 * Tests the small helpers in Utils: distance, choice by quality, mission lookup, number and time
 * formatting, random draws and colour arithmetic. Most tests run fixed inputs against expected
 * results, while the random ones draw many samples and check their range and spread. The quality
 * and mission helpers read the shared Config, so their tests write Config::Quality or
 * Config::AllMissions before calling them.
 */
#include "state/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>

#include "platform/core/random.h"
#include "state/config.h"
#include "state/init_missions.h"

namespace vantrel {
namespace {

class UtilsTest : public ::testing::Test {
 protected:
  // The fixed seed gives the same draws on each run, so the coverage checks below cannot fail by
  // chance and a failure can be repeated.
  void SetUp() override { Random::InitState(1234); }
};

TEST_F(UtilsTest, DistanceFastIgnoresHeight) {
  // The result is the sum of the x and z differences, not the straight-line distance: 4 + 7 = 11,
  // where the root of 4² + 7² would be about 8.06. The height difference of 150 plays no part.
  EXPECT_EQ(Utils::DistanceFast({1, 100, -2}, {-3, -50, 5}), 11.0f);
  EXPECT_EQ(Utils::DistanceFast({2, 0, 2}, {2, 9, 2}), 0.0f);
}

TEST_F(UtilsTest, QualityToV3PicksByQuality) {
  const Vector3 v(10, 20, 30);
  const struct {
    int quality;
    float expected;
  } cases[] = {{-1, 10}, {0, 20}, {1, 30}, {2, 30}, {-2, 30}};
  // Quality -1 picks x and 0 picks y; the other values tried, below as well as above that range,
  // pick z.
  for (const auto& c : cases) {
    Config::Quality = c.quality;
    EXPECT_EQ(Utils::QualityToV3(v), c.expected) << c.quality;
  }
}

TEST_F(UtilsTest, MissionGetPosFromIdFindsTheFirstMatchOrFallsBackToZero) {
  // Must run before the catalogue is built, since it covers the lookup with no list set.
  EXPECT_EQ(Utils::MissionGetPosFromId(3), 0);  // no catalogue yet
  InitMissions::setAllMissions();
  EXPECT_EQ(Utils::MissionGetPosFromId(1), 0);
  EXPECT_EQ(Utils::MissionGetPosFromId(7), 6);
  EXPECT_EQ(Utils::MissionGetPosFromId(24), 23);
  // An unknown id gives 0, which is also the position of mission 1, so the result alone does not
  // tell a miss from a match.
  EXPECT_EQ(Utils::MissionGetPosFromId(25), 0);
  EXPECT_EQ(Utils::MissionGetPosFromId(0), 0);
  EXPECT_EQ(Utils::MissionGetPosFromId(-1), 0);

  // Duplicated ids resolve to the first record; empty slots are skipped.
  auto list = std::make_shared<MissionList>();
  // The empty slot at index 0 shifts the records: id 5 sits at 1 and id 9 at 2 and 3, so the first
  // match for 9 is 2.
  list->push_back(nullptr);
  for (int id : {5, 9, 9}) {
    auto m = std::make_shared<OneMission>();
    m->Id = id;
    list->push_back(m);
  }
  Config::AllMissions = list;
  EXPECT_EQ(Utils::MissionGetPosFromId(9), 2);
  EXPECT_EQ(Utils::MissionGetPosFromId(5), 1);
}

TEST_F(UtilsTest, FormatSpaceNumberGroupsThousandsWithBlanks) {
  // The rows straddle the group limits: 999 has no blank and 1000 has one. The minus sign does not
  // count as a digit, so -999 stays whole. The lowest int64_t has no positive counterpart in that
  // type, so its digits cannot be had by plain negation.
  const struct {
    int64_t n;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1 000"},
      {12345, "12 345"},
      {123456, "123 456"},
      {1234567, "1 234 567"},
      {-1, "-1"},
      {-999, "-999"},
      {-1234, "-1 234"},
      {-100000, "-100 000"},
      {std::numeric_limits<int32_t>::min(), "-2 147 483 648"},
      {std::numeric_limits<int64_t>::max(), "9 223 372 036 854 775 807"},
      {std::numeric_limits<int64_t>::min(), "-9 223 372 036 854 775 808"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatSpaceNumber(c.n), c.text) << c.n;
}

TEST_F(UtilsTest, FormatSecondsTruncatesToWholeSeconds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Fractions are dropped, never rounded, so 59.999 stays at 00:59. Minutes are not carried into
  // hours: 3600 s is 60:00. Negative and NaN inputs give 00:00.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0.0f, "00:00"},
      {0.5f, "00:00"},
      {9.99f, "00:09"},
      {59.99f, "00:59"},
      {59.999f, "00:59"},
      {60.0f, "01:00"},
      {65.0f, "01:05"},
      {80.0f, "01:20"},
      {100.0f, "01:40"},
      {145.0f, "02:25"},
      {3599.99f, "59:59"},
      {3600.0f, "60:00"},
      {360000.0f, "6000:00"},
      {-5.0f, "00:00"},
      {-0.001f, "00:00"},
      {nan, "00:00"},
      {-std::numeric_limits<float>::infinity(), "00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatSeconds(c.seconds), c.text) << c.seconds;
  // Huge durations only grow the minutes and never overflow.
  for (float huge :
       {1e20f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
    const std::string text = Utils::FormatSeconds(huge);
    // Only the shape is checked for huge inputs, not the number of minutes. The assertion also
    // keeps the size() - 3 index below within the text.
    ASSERT_GT(text.size(), 5u) << huge;
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
    EXPECT_EQ(text[text.size() - 3], ':') << text;
  }
}

TEST_F(UtilsTest, RandomWholeNumbersStayInRangeAndNeverDivideByZero) {
  // A bound of zero or less has no valid range, so the result is 0.
  for (int n : {0, 1, -1, -100, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(Utils::nbRandom(n), 0) << n;
  }
  std::set<int> seenTwo, seenTen, seenSens;
  // 500 draws are ample to see each of the ten values, since the chance of missing a given one is
  // 0.9 to the power 500.
  for (int i = 0; i < 500; ++i) {
    seenTwo.insert(Utils::nbRandom(2));
    const int ten = Utils::nbRandom(10);
    ASSERT_GE(ten, 0);
    ASSERT_LT(ten, 10);
    seenTen.insert(ten);
    seenSens.insert(Utils::nbRandomSens());
  }
  EXPECT_EQ(seenTwo, (std::set<int>{0, 1}));
  EXPECT_EQ(seenTen.size(), 10u);
  // The exact set also proves that 0 is never drawn as a direction.
  EXPECT_EQ(seenSens, (std::set<int>{-1, 1}));
}

TEST_F(UtilsTest, DarkFromColorScalesClampsAndMakesOpaque) {
  // Blue would be 1.0 × 2 = 2 and is clamped to 1, and the alpha of 0.3 is replaced by 1. These
  // factors give exact floats, so plain equality is enough.
  EXPECT_EQ(Utils::DarkFromColor(Color(0.5f, 0.25f, 1.0f, 0.3f), 2.0f),
            Color(1.0f, 0.5f, 1.0f, 1.0f));
  EXPECT_EQ(Utils::DarkFromColor(Color(0.5f, 0.25f, 1.0f, 0.0f), 0.5f),
            Color(0.25f, 0.125f, 0.5f, 1.0f));
  EXPECT_EQ(Utils::DarkFromColor(Color(0.5f, 0.25f, 1.0f, 0.0f), -1.0f), Color(0, 0, 0, 1));
  // NaN fails ordinary comparisons, so a clamp could let it through; the channels must come out as
  // 0.
  EXPECT_EQ(
      Utils::DarkFromColor(Color(0.5f, 0.25f, 1.0f, 0.0f), std::numeric_limits<float>::quiet_NaN()),
      Color(0, 0, 0, 1));
}

TEST_F(UtilsTest, RandomFrom2ColorLiesOnTheLineBetweenTheColours) {
  const Color a(0.0f, 1.0f, 0.2f, 1.0f);
  const Color b(1.0f, 0.0f, 0.6f, 0.0f);
  float lowest = 1.0f, highest = 0.0f;
  // The spread checked after the loop needs many draws: 200 of them make it very unlikely that
  // none falls in the lowest or highest tenth.
  for (int i = 0; i < 200; ++i) {
    const Color c = Utils::RandomFrom2Color(a, b);
    const float t = c.r;  // a.r = 0, b.r = 1
    ASSERT_GE(t, 0.0f);
    ASSERT_LE(t, 1.0f);
    // One shared draw: every channel sits at the same fraction t.
    EXPECT_NEAR(c.g, 1.0f - t, 1e-6f);
    EXPECT_NEAR(c.b, 0.2f + 0.4f * t, 1e-6f);
    // Alpha is blended like the other channels here, from 1 down to 0, and is not forced opaque as
    // in DarkFromColor.
    EXPECT_NEAR(c.a, 1.0f - t, 1e-6f);
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  EXPECT_LT(lowest, 0.1f);
  EXPECT_GT(highest, 0.9f);
  // Two equal colours must come back exactly, whatever fraction is drawn.
  EXPECT_EQ(Utils::RandomFrom2Color(a, a), a);
}

}  // namespace
}  // namespace vantrel
