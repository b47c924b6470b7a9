#include "platform/core/random.h"

#include <random>

namespace vantrel {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(Random::kDefaultSeed);
  return generator;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

uint32_t Random::NextBits() { return static_cast<uint32_t>(Generator()()); }

float Random::value() {
  // 24 bits give every float step of [0, 1]; dividing by 2^24 - 1 makes 1
  // reachable, as the engine the game was written for allows.
  return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiply-shift maps 32 random bits onto the span without the bias of a
  // plain modulo for small spans.
  const uint64_t pick = (static_cast<uint64_t>(NextBits()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

}  // namespace vantrel
