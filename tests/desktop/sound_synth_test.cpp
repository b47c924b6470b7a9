/*
 * Checks synthesized sounds by properties that can be measured on the samples, not against stored
 * recordings. Clips are made by name, length and sample rate, then tested for size, level,
 * repeatability, a smooth loop seam or a quiet ending. Peak and MaxStep supply the measures, so
 * the limits are mostly relative to the clip itself.
 */
#include "desktop/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// The largest absolute sample, 0 for an empty clip. A NaN sample is skipped, because std::max
// keeps p when the comparison is false.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// The largest step between neighbouring samples inside the clip: a click
// at a loop's seam is a jump larger than any of them.
float MaxStep(const std::vector<float>& s) {
  float m = 0;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

const char* const kGameSounds[] = {
    "Sounds/Button",   "Sounds/Win",   "Sounds/Lost",        "Sounds/Coin",  "Sounds/Multiplier",
    "Sounds/Engine",   "Sounds/Skid",  "Sounds/Siren",       "Sounds/Water", "Sounds/Music",
    "Sounds/DriftEnd", "Sounds/Crash", "Sounds/SomethingNew"};

TEST(SoundSynthTest, EverySoundIsAudibleInRangeAndOfItsLength) {
  for (const char* name : kGameSounds) {
    SCOPED_TRACE(name);
    const auto s = SynthesizeSound(name, 0.5f, 22050);
    // Half a second at 22050 samples a second is 11025 samples.
    EXPECT_EQ(s.size(), 11025u);
    EXPECT_GT(Peak(s), 0.05f);
    EXPECT_LE(Peak(s), 1.0f);
    // Needed besides the peak limits, which a NaN would slip past.
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
  }
}

TEST(SoundSynthTest, SoundsAreRepeatableAndDistinct) {
  EXPECT_EQ(SynthesizeSound("Sounds/Crash", 0.3f, 22050),
            SynthesizeSound("Sounds/Crash", 0.3f, 22050));
  EXPECT_NE(SynthesizeSound("Sounds/Coin", 0.3f, 22050),
            SynthesizeSound("Sounds/Button", 0.3f, 22050));
  // Names that differ in a single letter must still give different samples.
  EXPECT_NE(SynthesizeSound("Sounds/A", 0.3f, 22050), SynthesizeSound("Sounds/B", 0.3f, 22050));
}

TEST(SoundSynthTest, LoopsJoinWithoutAClick) {
  for (const char* name :
       {"Sounds/Engine", "Sounds/Skid", "Sounds/Siren", "Sounds/Water", "Sounds/Music"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(IsLoopSound(name));
    const auto s = SynthesizeSound(name, 1.0f, 22050);
    // When a loop repeats, the last sample is followed by the first, so this is the step heard at
    // the seam. It may exceed the clip's own largest step by 5% at most.
    const float seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, 1.05f * MaxStep(s));
  }
  EXPECT_FALSE(IsLoopSound("Sounds/Button"));
}

TEST(SoundSynthTest, OneShotsFadeOut) {
  struct Clip {
    const char* name;
    float seconds;  // the length the game gives it
  };
  for (const Clip c : {Clip{"Sounds/Button", 0.15f}, Clip{"Sounds/Coin", 0.3f},
                       Clip{"Sounds/Crash", 0.8f}, Clip{"Sounds/Win", 2.0f}}) {
    SCOPED_TRACE(c.name);
    const auto s = SynthesizeSound(c.name, c.seconds, 22050);
    // The last 200 samples are about 9 ms: some 6% of the 0.15 s button, but only about 1% of the
    // 0.8 s crash. A clip must have at least that many samples.
    const std::vector<float> tail(s.end() - 200, s.end());
    EXPECT_LT(Peak(tail), 0.25f * Peak(s));
  }
}

}  // namespace
}  // namespace vantrel
