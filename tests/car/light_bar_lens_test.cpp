#include "car/light_bar_lens.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantrel {
namespace {

struct LensCase {
  const char* what;
  float brightness;
  bool lit;
  float expectedRed;  // of a pure red lens
};

void PrintTo(const LensCase& c, std::ostream* os) { *os << c.what; }

class LightBarLensTest : public ::testing::TestWithParam<LensCase> {};

// The face follows the flare's pulse: dark red while off or at the bottom
// of a pulse, past red towards white at its top.
TEST_P(LightBarLensTest, TheLensFollowsItsFlaresBrightness) {
  const LensCase& c = GetParam();
  const Color shade = LightBarLens::Shade(Color(1, 0, 0, 1), c.brightness, 6, c.lit);
  EXPECT_NEAR(shade.r, c.expectedRed, 1e-4f);
  EXPECT_EQ(shade.a, 1);
  EXPECT_LE(shade.g, shade.r);
}

INSTANTIATE_TEST_SUITE_P(Pulse, LightBarLensTest,
                         ::testing::Values(LensCase{"off", 6, false, 0.3f},
                                           LensCase{"pulse bottom", 0, true, 0.3f},
                                           LensCase{"half", 3, true, 0.65f},
                                           LensCase{"pulse top", 6, true, 1},
                                           LensCase{"past the top", 9, true, 1}));

TEST(LightBarLens, AtItsTopTheLensWhitensAndOffItKeepsItsHue) {
  const Color top = LightBarLens::Shade(Color(0.15f, 0.3f, 1, 1), 6, 6, true);
  EXPECT_GT(top.r, 0.15f);
  const Color off = LightBarLens::Shade(Color(0.15f, 0.3f, 1, 1), 6, 6, false);
  EXPECT_GT(off.b, off.r);
  EXPECT_LT(off.b, 0.5f);
}

}  // namespace
}  // namespace vantrel
