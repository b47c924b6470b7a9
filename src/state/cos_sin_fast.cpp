#include "state/cos_sin_fast.h"

#include <cmath>

#include "state/config.h"

namespace vantrel {

namespace {

constexpr float kTwoPi = 6.2831855f;

void EnsureTables() {
  if (CosSinFast::mSin.size() != static_cast<size_t>(CosSinFast::lookupTableSize) ||
      CosSinFast::mCos.size() != static_cast<size_t>(CosSinFast::lookupTableSize)) {
    CosSinFast::InitTab();
  }
}

}  // namespace

void CosSinFast::InitTab() {
  mSin.assign(lookupTableSize, 0.0f);
  mCos.assign(lookupTableSize, 0.0f);
  mconst = static_cast<float>(lookupTableSize) / kTwoPi;
  // The angle is accumulated in single precision rather than recomputed as
  // i * step, so the entries carry the same rounding drift as the tables the
  // game's tuning was made with.
  const float step = kTwoPi / static_cast<float>(lookupTableSize);
  float angle = 0.0f;
  for (int32_t i = 0; i < lookupTableSize; ++i) {
    mSin[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
    mCos[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
    angle += step;
  }
}

int32_t CosSinFast::IndexOf(float radians) {
  EnsureTables();
  const float period = Config::TwoPi;
  const float reduced = radians - std::floor(radians / period) * period;
  float index = std::floor(reduced * mconst);
  // Clamp while still a float: NaN (from a NaN or infinite angle, or a zero
  // period) goes to 0, and converting an out-of-range float to int would be
  // undefined. The upper bound 1023 also catches a reduced value that
  // rounded up to the full period.
  if (!(index >= 0.0f)) index = 0.0f;
  if (index > 1023.0f) index = 1023.0f;
  return static_cast<int32_t>(index);
}

float CosSinFast::Sine(float radians) { return mSin[IndexOf(radians)]; }

float CosSinFast::Cose(float radians) { return mCos[IndexOf(radians)]; }

}  // namespace vantrel
