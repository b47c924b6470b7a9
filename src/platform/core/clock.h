// The local wall clock as date-times, replaceable for tests and scripts.
//
// A DateTime is a naive local date-time (no time zone) with millisecond
// resolution. Text forms are locale-independent: YYYY-MM-DDTHH:MM:SS for a
// date-time and YYYY-MM-DD for a short date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

class DateTime {
 public:
  DateTime() = default;  // 1970-01-01T00:00:00
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int millisecond = 0);
  static DateTime FromMilliseconds(int64_t msSinceEpoch);

  // Strict parsers: anything but the exact form with a valid calendar date
  // and time gives nullopt.
  [[nodiscard]] static std::optional<DateTime> Parse(
      const std::string& text);  // YYYY-MM-DDTHH:MM:SS
  [[nodiscard]] static std::optional<DateTime> ParseDate(const std::string& text);  // YYYY-MM-DD

  std::string ToString() const;         // YYYY-MM-DDTHH:MM:SS
  std::string ToDateString() const;     // YYYY-MM-DD
  std::string ToCompactString() const;  // YYYYMMDDTHHMMSS, for file names

  int year() const;
  int month() const;  // 1..12
  int day() const;    // 1..31
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  int dayOfWeek() const;  // 0 Sunday .. 6 Saturday
  DateTime date() const;  // midnight of the same day

  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(int days) const;
  int64_t milliseconds() const { return ms_; }

  // Elapsed seconds from b to a.
  friend double operator-(const DateTime& a, const DateTime& b) {
    return static_cast<double>(a.ms_ - b.ms_) / 1000.0;
  }
  friend auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  int64_t ms_ = 0;  // milliseconds since 1970-01-01T00:00:00 local
};

// Source of the current local date-time.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime Now() const = 0;
};

// The machine's clock in its local time zone.
class SystemClock final : public WallClock {
 public:
  DateTime Now() const override;
};

// A clock that moves only when told: headless runs advance it with their
// frames and with script commands.
class ManualClock final : public WallClock {
 public:
  explicit ManualClock(DateTime start) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime t) { now_ = t; }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTime now_;
};

// The clock the game reads. Defaults to the system clock.
class Clock {
 public:
  static DateTime Now();
  static void Use(const WallClock* clock);  // not owned; nullptr = system clock
};

}  // namespace vantrel
