// CosSinFast: 1024-entry sine and cosine tables without interpolation.
//
// Used where a cheap, repeatable approximation is enough (simplified traffic
// physics, turbulence of the older helicopter controllers). Results are step
// values: every angle in one 2*pi/1024 slice gives the same entry.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace vantrel {

class CosSinFast {
 public:
  CosSinFast() = delete;

  static constexpr int32_t lookupTableSize = 1024;
  static inline std::vector<float> mSin;
  static inline std::vector<float> mCos;
  // Table entries per radian.
  static inline float mconst = 0.0f;

  // Builds both tables. Start-up calls it once; a lookup before that builds
  // them on first use, so an early caller gets the same values.
  static void InitTab();

  // Table lookups. The angle is wrapped into [0, Config::TwoPi) first, so
  // negative angles wrap upward. A NaN or infinite angle gives the entry of
  // index 0.
  static float Sine(float radians);
  static float Cose(float radians);

  // The table index a lookup of `radians` uses (0..1023).
  static int32_t IndexOf(float radians);
};

}  // namespace vantrel
