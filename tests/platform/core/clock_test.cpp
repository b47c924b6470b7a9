/*
 * Checks the calendar type DateTime and the replaceable Clock. A DateTime is a count of
 * milliseconds from the start of 1970, negative before it, and the tests go from text or parts to
 * that count and back, so parsing, formatting and the calendar sums check one another. Parsing is
 * strict and refuses dates that do not exist, whereas FromParts carries parts out of range into
 * the next or previous month. Clock::Now answers from whichever clock was installed with Use,
 * shared by the whole program, so a test that installs one has to reset it with a null pointer
 * before its clock goes away.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <optional>
#include <string>

namespace vantrel {
namespace {

// Shared by the date-time and the short-date tests; a valid text must also come back unchanged
// when formatted.
struct ParseCase {
  const char* text;
  bool valid;
};

TEST(DateTimeParseTest, AcceptsOnlyTheExactFormWithARealDateAndTime) {
  const ParseCase cases[] = {
      {"2026-12-23T08:05:09", true},   {"2024-02-29T00:00:00", true},  // leap day
      {"2000-02-29T12:00:00", true},  // century divisible by 400 is a leap year
      {"1969-12-31T23:59:59", true},  // before the epoch
      {"0001-01-01T00:00:00", true},   {"9999-12-31T23:59:59", true},
      {"2023-02-29T00:00:00", false},  // not a leap year
      {"1900-02-29T00:00:00", false},  // century not divisible by 400
      {"2024-04-31T00:00:00", false},  {"2024-13-01T00:00:00", false},
      {"2024-00-10T00:00:00", false},  {"2024-01-00T00:00:00", false},
      {"2024-1-05T00:00:00", false},   {"2024-01-05T24:00:00", false},
      {"2024-01-05T23:60:00", false},  {"2024-01-05T23:59:60", false},
      {"2024-01-05T23:59:59Z", false},  // trailing characters
      {"2024-01-05T23:59:59 ", false}, {" 2024-01-05T23:59:59", false},
      {"2024-01-05 23:59:59", false},  {"2024/01/05T23:59:59", false},
      {"2024-01-05T23:59", false},     {"2024-01-05", false},  // a short date is not a date-time
      {"+024-01-05T23:59:59", false},  {"2024-01-05T-1:59:59", false},
      {"2024-01-05T1 :59:59", false},  {"", false},
  };
  for (const ParseCase& c : cases) {
    const std::optional<DateTime> parsed = DateTime::Parse(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid) << '"' << c.text << '"';
    // A text accepted by mistake has already failed the check above, so the round trip is limited
    // to valid cases. It would catch a parser that accepts a text but shifts its value.
    if (parsed && c.valid) {
      EXPECT_EQ(parsed->ToString(), c.text);
    }
  }
}

TEST(DateTimeParseTest, ParsesShortDatesStrictly) {
  const ParseCase cases[] = {
      {"2024-02-29", true}, {"2026-12-23", true},   {"2023-02-29", false},
      {"2024-1-05", false}, {"2024-01-05x", false}, {"2024-01-05T00:00:00", false},
      {"20240105", false},  {"2024-11-31", false},  {"", false},
  };
  for (const ParseCase& c : cases) {
    const std::optional<DateTime> parsed = DateTime::ParseDate(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid) << '"' << c.text << '"';
    if (parsed && c.valid) {
      EXPECT_EQ(parsed->ToDateString(), c.text);
      // A short date stands for midnight, so cutting off the time of day must change nothing.
      EXPECT_EQ(*parsed, parsed->date());
    }
  }
}

TEST(DateTimeTest, PartsRoundTripThroughMillisecondsOnBothSidesOfTheEpoch) {
  // Every day of several years around 1970 and a leap century, plus far dates.
  for (int year : {1600, 1899, 1900, 1968, 1969, 1970, 1971, 2000, 2024, 2100, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        const DateTime t = DateTime::FromParts(year, month, day, 13, 7, 59, 321);
        // FromParts carries a surplus day over: 31 April becomes 1 May, whose month 5 differs from
        // 4, and the loop skips it. December has 31 days, so no year is overrun.
        if (t.month() != month) continue;  // the day does not exist in this month
        ASSERT_EQ(t.year(), year);
        ASSERT_EQ(t.day(), day);
        ASSERT_EQ(t.hour(), 13);
        ASSERT_EQ(t.minute(), 7);
        ASSERT_EQ(t.second(), 59);
        ASSERT_EQ(t.millisecond(), 321);
        // ToString leaves out the milliseconds, so the parsed value is exactly 321 lower, before
        // 1970 as well, where the count is negative.
        ASSERT_EQ(DateTime::Parse(t.ToString())->milliseconds(), t.milliseconds() - 321);
      }
    }
  }
  EXPECT_EQ(DateTime().ToString(), "1970-01-01T00:00:00");
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).milliseconds(), 0);

  // One millisecond before the epoch belongs to the last day of 1969.
  const DateTime justBefore = DateTime::FromMilliseconds(-1);
  EXPECT_EQ(justBefore.ToString(), "1969-12-31T23:59:59");
  // The fraction counts forward from the second below, giving 999 and not -1; rounding towards
  // zero would put this instant into 1970.
  EXPECT_EQ(justBefore.millisecond(), 999);
  EXPECT_EQ(justBefore.date().ToString(), "1969-12-31T00:00:00");
}

TEST(DateTimeTest, FormatsAreZeroPaddedAndLocaleFree) {
  const DateTime t = DateTime::FromParts(2026, 3, 4, 5, 6, 7, 890);
  EXPECT_EQ(t.ToString(), "2026-03-04T05:06:07");
  EXPECT_EQ(t.ToDateString(), "2026-03-04");
  EXPECT_EQ(t.ToCompactString(), "20260304T050607");
}

TEST(DateTimeTest, ArithmeticCrossesMonthAndYearEnds) {
  const DateTime newYearsEve = *DateTime::Parse("2025-12-31T23:59:30");
  // Thirty seconds reach midnight and the other 15 fall into the new year.
  EXPECT_EQ(newYearsEve.AddSeconds(45).ToString(), "2026-01-01T00:00:15");
  EXPECT_EQ(newYearsEve.AddDays(1).ToString(), "2026-01-01T23:59:30");
  // 2025 has 365 days, so this lands on the same day of the year before.
  EXPECT_EQ(newYearsEve.AddDays(-365).ToString(), "2024-12-31T23:59:30");
  EXPECT_EQ(DateTime::Parse("2024-02-28T12:00:00")->AddDays(1).ToDateString(), "2024-02-29");
  EXPECT_EQ(DateTime::Parse("2023-02-28T12:00:00")->AddDays(1).ToDateString(), "2023-03-01");
  EXPECT_EQ(DateTime::Parse("2024-03-01T00:00:00")->AddSeconds(-1).ToString(),
            "2024-02-29T23:59:59");
  // One day and half a second back is 23:59:59.500 on 30 December; the text drops the half second.
  EXPECT_EQ(DateTime::Parse("1970-01-01T00:00:00")->AddSeconds(-86400.5).ToString(),
            "1969-12-30T23:59:59");

  // Month overflow in FromParts carries into the year.
  EXPECT_EQ(DateTime::FromParts(2024, 13, 1).ToDateString(), "2025-01-01");
  // Month 0 is the December before, and day 0 is the last day of the month before, here 29
  // February of a leap year.
  EXPECT_EQ(DateTime::FromParts(2024, 0, 1).ToDateString(), "2023-12-01");
  EXPECT_EQ(DateTime::FromParts(2024, 3, 0).ToDateString(), "2024-02-29");

  const DateTime a = *DateTime::Parse("2026-01-01T00:00:10");
  const DateTime b = *DateTime::Parse("2025-12-31T23:59:50");
  // The difference is in seconds, and its sign tells which of the two is later.
  EXPECT_DOUBLE_EQ(a - b, 20.0);
  EXPECT_DOUBLE_EQ(b - a, -20.0);
  EXPECT_LT(b, a);
}

TEST(DateTimeTest, AddSecondsRoundsToTheNearestMillisecond) {
  const DateTime t = DateTime::FromMilliseconds(1000);
  // 0.4 of a millisecond is dropped and 0.6 counts as a whole one; going back, -0.6 takes a whole
  // one off, so rounding works alike in both directions.
  EXPECT_EQ(t.AddSeconds(0.0004).milliseconds(), 1000);
  EXPECT_EQ(t.AddSeconds(0.0006).milliseconds(), 1001);
  EXPECT_EQ(t.AddSeconds(-0.0006).milliseconds(), 999);
  // 0.057 * 1000 is 56.99999999999999 in binary; truncating would lose a millisecond.
  EXPECT_EQ(t.AddSeconds(0.057).milliseconds(), 1057);
}

TEST(DateTimeTest, DayOfWeekStartsOnSunday) {
  EXPECT_EQ(DateTime::Parse("2026-12-23T10:00:00")->dayOfWeek(), 3);  // Wednesday
  EXPECT_EQ(DateTime::ParseDate("2026-12-27")->dayOfWeek(), 0);       // Sunday
  EXPECT_EQ(DateTime::ParseDate("2026-12-26")->dayOfWeek(), 6);       // Saturday
  // Day 0 is a Thursday, so the weekday is the day number plus 4, modulo 7. For the days before it
  // the day number and the remainder must both round down: -1 millisecond lies in day -1, which
  // gives 3.
  EXPECT_EQ(DateTime().dayOfWeek(), 4);                               // 1970-01-01, Thursday
  EXPECT_EQ(DateTime::ParseDate("1969-12-28")->dayOfWeek(), 0);       // Sunday before the epoch
  EXPECT_EQ(DateTime::FromMilliseconds(-1).dayOfWeek(), 3);           // still Wednesday
}

TEST(ClockTest, UsesTheInstalledClockUntilReset) {
  ManualClock manual(*DateTime::Parse("2026-12-23T08:00:00"));
  // The clock is used through a pointer to this local object, so the reset further down has to
  // come before the test returns.
  Clock::Use(&manual);
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-23T08:00:00");
  // An hour and a quarter second: the text shows the hour, the quarter is seen in the
  // milliseconds.
  manual.Advance(3600.25);
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-23T09:00:00");
  EXPECT_EQ(Clock::Now().millisecond(), 250);
  manual.Set(*DateTime::Parse("2030-01-01T00:00:00"));
  EXPECT_EQ(Clock::Now().year(), 2030);

  Clock::Use(nullptr);
  // Back on the machine's clock, not frozen in 2030 any more.
  EXPECT_LT(std::abs(Clock::Now() - SystemClock().Now()), 60.0);
}

TEST(ClockTest, SystemClockMatchesTheLocalCalendar) {
  // Compare the calendar fields with the C library's own conversion of the
  // same instant, retrying if the second turned over between the two reads.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const time_t before = time(nullptr);
    const DateTime now = SystemClock().Now();
    const time_t after = time(nullptr);
    // Equal readings on both sides mean that now was taken within the same second, so converting
    // before gives the fields to expect. If the second changed, the attempt is thrown away.
    if (before != after) continue;
    tm local{};
    localtime_r(&before, &local);
    // The C library counts years from 1900 and months from 0, hence the two offsets; its weekday
    // starts at Sunday as 0, like dayOfWeek, and needs none.
    EXPECT_EQ(now.year(), local.tm_year + 1900);
    EXPECT_EQ(now.month(), local.tm_mon + 1);
    EXPECT_EQ(now.day(), local.tm_mday);
    EXPECT_EQ(now.hour(), local.tm_hour);
    EXPECT_EQ(now.minute(), local.tm_min);
    EXPECT_EQ(now.dayOfWeek(), local.tm_wday);
    // One undisturbed attempt settles the test; the skip below is reached only when all five
    // straddled a change of second.
    return;
  }
  GTEST_SKIP() << "the second kept turning over";
}

}  // namespace
}  // namespace vantrel
