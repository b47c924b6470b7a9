// Utils: small helpers shared by many parts of the game.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math/math.h"

namespace vantrel {

class Utils {
 public:
  Utils() = delete;

  // |a.x - b.x| + |a.z - b.z|: a cheap ground distance, height ignored.
  static float DistanceFast(Vector3 a, Vector3 b);

  // Index in Config::AllMissions of the first record whose Id is `id`; 0 when
  // none matches or the catalogue is not built, so an unknown id falls back
  // to the first mission.
  static int32_t MissionGetPosFromId(int32_t id);

  // Picks a per-quality value: v.x for low quality (Config::Quality -1), v.y
  // for normal (0), v.z for anything else.
  static float QualityToV3(Vector3 v);

  // The whole number with a blank as thousands separator: 1234567 gives
  // "1 234 567", -1234 gives "-1 234".
  static std::string FormatSpaceNumber(int64_t n);

  // "MM:SS" of a duration in seconds. The duration is truncated to whole
  // hundredths and then to whole seconds, so 59.99 reads "00:59" and never
  // "00:60". Both fields have at least two digits; minutes grow more digits
  // for long durations. Negative and NaN durations read "00:00"; infinity
  // reads as the longest duration the formatter handles.
  static std::string FormatSeconds(float seconds);

  // -1 or +1 with equal chance.
  static int32_t nbRandomSens();
  // A random whole number 0..n-1; 0 for n <= 1 (no draw is made then).
  static int32_t nbRandom(int32_t n);

  // The colour's red, green and blue multiplied by k and clamped to 0..1
  // (NaN reads as 0), with alpha 1.
  static Color DarkFromColor(Color c, float k);

  // A colour between a and b, as a particle system's "random between two
  // colours" start colour: one Random::value() t is drawn and every channel,
  // alpha included, is interpolated a + (b - a) * t with that same t, so the
  // result lies on the straight line between the two colours.
  static Color RandomFrom2Color(Color a, Color b);
};

}  // namespace vantrel
