#include "state/utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/random.h"
#include "state/config.h"

namespace vantrel {

namespace {

float Clamp01OrZero(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also NaN
  return v < 1.0f ? v : 1.0f;
}

std::string TwoDigitsAtLeast(int64_t v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(v));
  return buffer;
}

}  // namespace

float Utils::DistanceFast(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) + std::fabs(a.z - b.z);
}

int32_t Utils::MissionGetPosFromId(int32_t id) {
  const MissionListPtr& all = Config::AllMissions;
  if (!all) return 0;
  for (size_t i = 0; i < all->size(); ++i) {
    const auto& mission = (*all)[i];
    if (mission && mission->Id == id) return static_cast<int32_t>(i);
  }
  return 0;
}

float Utils::QualityToV3(Vector3 v) {
  if (Config::Quality == -1) return v.x;
  if (Config::Quality == 0) return v.y;
  return v.z;
}

std::string Utils::FormatSpaceNumber(int64_t n) {
  // Work on the unsigned magnitude so that INT64_MIN has a positive twin.
  const bool negative = n < 0;
  uint64_t magnitude = negative ? ~static_cast<uint64_t>(n) + 1 : static_cast<uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Utils::FormatSeconds(float seconds) {
  // Anything that is not a positive number (negative, zero, NaN) is no time.
  if (!(seconds > 0.0f)) return "00:00";
  // Hundredths are computed in double so that 80 gives exactly 8000; the
  // cap keeps the conversion to an integer defined for huge values.
  constexpr double kMaxHundredths = 9.0e18;
  const double hundredths =
      std::min(std::floor(static_cast<double>(seconds) * 100.0), kMaxHundredths);
  const int64_t h = static_cast<int64_t>(hundredths);
  const int64_t minutes = h / 6000;
  const int64_t wholeSeconds = (h % 6000) / 100;
  return TwoDigitsAtLeast(minutes) + ":" + TwoDigitsAtLeast(wholeSeconds);
}

int32_t Utils::nbRandomSens() { return Random::Range(0, 2) == 0 ? -1 : 1; }

int32_t Utils::nbRandom(int32_t n) {
  if (n <= 1) return 0;
  return Random::Range(0, n);
}

Color Utils::DarkFromColor(Color c, float k) {
  return Color(Clamp01OrZero(c.r * k), Clamp01OrZero(c.g * k), Clamp01OrZero(c.b * k), 1.0f);
}

Color Utils::RandomFrom2Color(Color a, Color b) {
  const float t = Random::value();
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t);
}

}  // namespace vantrel
