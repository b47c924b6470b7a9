/*
 * Checks the sine and cosine lookup tables, which trade accuracy for speed. InitTab fills 1024
 * entries for one turn, IndexOf wraps an angle into that turn and scales it by mconst to an entry,
 * and Sine and Cose return that entry as it is. The tests cover the table contents, the wrapping,
 * angles that have no sensible index, and a lookup made before the tables exist.
 */
#include "state/cos_sin_fast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/config.h"

namespace vantrel {
namespace {

class CosSinFastTest : public ::testing::Test {
 protected:
  void SetUp() override { CosSinFast::InitTab(); }
};

TEST_F(CosSinFastTest, TablesFollowTheAccumulatedSinglePrecisionAngle) {
  ASSERT_EQ(CosSinFast::mSin.size(), 1024u);
  ASSERT_EQ(CosSinFast::mCos.size(), 1024u);
  EXPECT_EQ(CosSinFast::mconst, 1024.0f / 6.2831855f);
  float angle = 0.0f;
  for (int i = 0; i < 1024; ++i) {
    // Exact equality holds only if the test repeats the same arithmetic: a float angle, the sine
    // taken in double, then narrowed to float.
    EXPECT_EQ(CosSinFast::mSin[i], static_cast<float>(std::sin(static_cast<double>(angle)))) << i;
    EXPECT_EQ(CosSinFast::mCos[i], static_cast<float>(std::cos(static_cast<double>(angle)))) << i;
    // The drift of the running angle stays far below one table step (6e-3).
    EXPECT_NEAR(CosSinFast::mSin[i], std::sin(i * 2.0 * M_PI / 1024.0), 1e-4) << i;
    // The step must be added each time. Computing i * step would round differently and miss some
    // entries in the last bits.
    angle += 6.2831855f / 1024.0f;
  }
}

struct IndexCase {
  float radians;
  int index;
};

TEST_F(CosSinFastTest, LookupsWrapAndStepWithoutInterpolation) {
  const IndexCase cases[] = {
      {0.0f, 0},
      {6.2831855f, 0},   // a full turn wraps to 0
      {-1e-6f, 1023},    // a small negative angle wraps to the last entry
      {-1e-9f, 1023},    // rounds up to the full period: clamped to 1023
      {1.0f, 162},       // 1.0 * mconst = 162.97...: no rounding to nearest
      {-1.0f, 861},      // (2pi - 1) * mconst = 861.02...
      {7.0f, 116},       // 7 - 2pi = 0.7168... -> 116.8...
      {-12.566371f, 0},  // minus two full turns
      {6.2831855f * 100.0f + 1.0f, 162},
  };
  // In the row of 100 turns plus 1, floats near 629 lie about 6e-5 apart, which is 0.01 of a table
  // step. The index of 162.97 therefore stays below 163 despite the rounding.
  for (const IndexCase& c : cases) {
    EXPECT_EQ(CosSinFast::IndexOf(c.radians), c.index) << c.radians;
    EXPECT_EQ(CosSinFast::Sine(c.radians), CosSinFast::mSin[c.index]) << c.radians;
    EXPECT_EQ(CosSinFast::Cose(c.radians), CosSinFast::mCos[c.index]) << c.radians;
  }
  // Entry 162 stands for an angle of about 0.994, so the lookup gives roughly 0.8382 where the
  // true sine of 1 is 0.8415.
  EXPECT_NE(CosSinFast::Sine(1.0f), std::sin(1.0f));
}

TEST_F(CosSinFastTest, NonFiniteAndHugeAnglesStayInsideTheTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Converting NaN or infinity to int is undefined in C++, so these angles need an index that does
  // not come from such a cast.
  for (float bad : {nan, inf, -inf}) {
    EXPECT_EQ(CosSinFast::IndexOf(bad), 0) << bad;
    EXPECT_EQ(CosSinFast::Sine(bad), CosSinFast::mSin[0]);
    EXPECT_EQ(CosSinFast::Cose(bad), CosSinFast::mCos[0]);
  }
  const float max = std::numeric_limits<float>::max();
  // At 1e30 neighbouring floats lie many turns apart, so no particular entry would be right. Only
  // the bounds are checked.
  for (float huge : {1e30f, -1e30f, max, -max, 16777217.0f, -3e9f}) {
    const int index = CosSinFast::IndexOf(huge);
    EXPECT_GE(index, 0) << huge;
    EXPECT_LE(index, 1023) << huge;
    EXPECT_TRUE(std::isfinite(CosSinFast::Sine(huge)));
  }
}

TEST_F(CosSinFastTest, AZeroPeriodGivesTheFirstEntry) {
  // Changed after SetUp has built the tables, so the entries are still good and only the wrapping
  // has no period to work with.
  Config::TwoPi = 0.0f;
  EXPECT_EQ(CosSinFast::IndexOf(1.0f), 0);
  EXPECT_EQ(CosSinFast::Cose(1.0f), CosSinFast::mCos[0]);
}

// Uses plain TEST because the fixture would call InitTab first.
TEST(CosSinFastBeforeInitTest, ALookupBeforeInitTabBuildsTheTables) {
  CosSinFast::mSin.clear();
  CosSinFast::mCos.clear();
  CosSinFast::mconst = 0.0f;
  const float early = CosSinFast::Sine(1.0f);
  ASSERT_EQ(CosSinFast::mSin.size(), 1024u);
  EXPECT_EQ(early, CosSinFast::mSin[162]);
  // Only the cosine table is emptied this time, so a full sine table must not count as proof that
  // both are ready.
  CosSinFast::mCos.clear();
  EXPECT_EQ(CosSinFast::Cose(0.0f), 1.0f);
}

}  // namespace
}  // namespace vantrel
