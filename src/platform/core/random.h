// The one seedable random generator behind every random draw of the game, so
// that a seeded run replays exactly. The mapping from raw bits to ranges is
// our own, so results do not depend on the standard library's distributions.
#pragma once

#include <cstdint>

namespace vantrel {

class Random {
 public:
  static void InitState(uint32_t seed);
  // The seed the generator starts with in a new process.
  static constexpr uint32_t kDefaultSeed = 1;
  // Uniform in [0, 1] (both ends included).
  static float value();
  // Uniform in [min, max] (both ends included).
  static float Range(float min, float max);
  // Uniform whole number in [min, max) ; min when max <= min.
  static int Range(int min, int maxExclusive);
  static uint32_t NextBits();
};

}  // namespace vantrel
