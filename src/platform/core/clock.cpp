#include "platform/core/clock.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;

// Division and remainder that round towards negative infinity, so that times
// before 1970 still fall on the right day and have a non-negative time of day.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12). The year
// is shifted to start in March so that the leap day falls at the end of it,
// and a 400-year era repeats exactly, which keeps the arithmetic integral.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;                                    // [0, 399]
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

// The inverse of DaysFromCivil.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;                                       // [0, 146096]
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

// Reads exactly `count` ASCII digits at `pos`; anything else (a sign, a
// space, a locale digit) fails.
bool ReadDigits(const std::string& text, size_t pos, size_t count, int* out) {
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *out = value;
  return true;
}

// Parses YYYY-MM-DD at the start of `text` (which the caller has checked is
// long enough) and validates it against the calendar.
bool ReadDate(const std::string& text, int* y, int* m, int* d) {
  if (text[4] != '-' || text[7] != '-') return false;
  if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, m) || !ReadDigits(text, 8, 2, d)) {
    return false;
  }
  return *m >= 1 && *m <= 12 && *d >= 1 && *d <= DaysInMonth(*y, *m);
}

std::atomic<const WallClock*> g_installedClock{nullptr};

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
  // Months outside 1..12 carry into the year, and the other fields are plain
  // offsets, so FromParts(2024, 13, 1) is 2025-01-01 and day 0 is the last
  // day of the month before.
  const int64_t monthIndex = static_cast<int64_t>(month) - 1;
  const int64_t y = year + FloorDiv(monthIndex, 12);
  const int64_t m = FloorMod(monthIndex, 12) + 1;
  const int64_t days = DaysFromCivil(y, m, 1) + day - 1;
  DateTime t;
  t.ms_ = days * kMsPerDay + hour * kMsPerHour + minute * kMsPerMinute + second * kMsPerSecond +
          millisecond;
  return t;
}

DateTime DateTime::FromMilliseconds(int64_t msSinceEpoch) {
  DateTime t;
  t.ms_ = msSinceEpoch;
  return t;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
  if (text.size() != 19 || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int y, m, d, hh, mm, ss;
  if (!ReadDate(text, &y, &m, &d)) return std::nullopt;
  if (!ReadDigits(text, 11, 2, &hh) || !ReadDigits(text, 14, 2, &mm) ||
      !ReadDigits(text, 17, 2, &ss)) {
    return std::nullopt;
  }
  if (hh > 23 || mm > 59 || ss > 59) return std::nullopt;
  return FromParts(y, m, d, hh, mm, ss);
}

std::optional<DateTime> DateTime::ParseDate(const std::string& text) {
  if (text.size() != 10) return std::nullopt;
  int y, m, d;
  if (!ReadDate(text, &y, &m, &d)) return std::nullopt;
  return FromParts(y, m, d);
}

std::string DateTime::ToString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year(), month(), day(), hour(),
                minute(), second());
  return buf;
}

std::string DateTime::ToDateString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year(), month(), day());
  return buf;
}

std::string DateTime::ToCompactString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d", year(), month(), day(), hour(),
                minute(), second());
  return buf;
}

int DateTime::year() const {
  return static_cast<int>(CivilFromDays(FloorDiv(ms_, kMsPerDay)).year);
}
int DateTime::month() const { return CivilFromDays(FloorDiv(ms_, kMsPerDay)).month; }
int DateTime::day() const { return CivilFromDays(FloorDiv(ms_, kMsPerDay)).day; }
int DateTime::hour() const { return static_cast<int>(FloorMod(ms_, kMsPerDay) / kMsPerHour); }
int DateTime::minute() const { return static_cast<int>(FloorMod(ms_, kMsPerHour) / kMsPerMinute); }
int DateTime::second() const {
  return static_cast<int>(FloorMod(ms_, kMsPerMinute) / kMsPerSecond);
}
int DateTime::millisecond() const { return static_cast<int>(FloorMod(ms_, kMsPerSecond)); }

int DateTime::dayOfWeek() const {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(FloorMod(FloorDiv(ms_, kMsPerDay) + 4, 7));
}

DateTime DateTime::date() const { return FromMilliseconds(ms_ - FloorMod(ms_, kMsPerDay)); }

DateTime DateTime::AddSeconds(double seconds) const {
  return FromMilliseconds(ms_ + std::llround(seconds * 1000.0));
}

DateTime DateTime::AddDays(int days) const {
  return FromMilliseconds(ms_ + static_cast<int64_t>(days) * kMsPerDay);
}

DateTime SystemClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // A leap second (tm_sec 60) is folded into the second before it rather
  // than spilling into the next minute, so the clock never jumps ahead.
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, std::min(local.tm_sec, 59),
                             static_cast<int>(ts.tv_nsec / 1000000));
}

DateTime Clock::Now() {
  static const SystemClock systemClock;
  const WallClock* clock = g_installedClock.load(std::memory_order_acquire);
  return clock != nullptr ? clock->Now() : systemClock.Now();
}

void Clock::Use(const WallClock* clock) {
  g_installedClock.store(clock, std::memory_order_release);
}

}  // namespace vantrel
