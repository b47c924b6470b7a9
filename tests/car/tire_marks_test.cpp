#include "car/tire_marks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantrel {
namespace {

struct StrengthCase {
  const char* what;
  float skid, slip;
  float expected;
};

void PrintTo(const StrengthCase& c, std::ostream* os) { *os << c.what; }

class TireMarkStrengthTest : public ::testing::TestWithParam<StrengthCase> {};

// With the smoke's levels at 0.25 (skid) and 0.3 (slip): no mark while the
// tire grips, a faint one just past a level, a full one at twice it.
TEST_P(TireMarkStrengthTest, MarksDarkenWithTheSlide) {
  const StrengthCase& c = GetParam();
  EXPECT_NEAR(TireMarks::Strength(c.skid, c.slip, 0.25f, 0.3f), c.expected, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Slides, TireMarkStrengthTest,
                         ::testing::Values(StrengthCase{"gripping", 0.1f, 0.1f, 0},
                                           StrengthCase{"at the skid level", 0.25f, 0, 0},
                                           StrengthCase{"just past it", 0.2501f, 0, 0.35f},
                                           StrengthCase{"sliding left", -0.375f, 0, 0.675f},
                                           StrengthCase{"twice the level", 0.5f, 0, 1},
                                           StrengthCase{"spinning in place", 0, 0.9f, 1},
                                           StrengthCase{"far past", 3, 3, 1}));

}  // namespace
}  // namespace vantrel
