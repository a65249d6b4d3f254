// Calendar arithmetic against a day-by-day walk, the date-time picture language, the fixed
// date and time forms and the numeric forms of other systems.
#include <gtest/gtest.h>

#include <string>

#include "base/date_time.h"
#include "base/time_zone.h"

namespace kestrin {
namespace {

// Only days 1 and 15 and the last day of each month are checked, which still touches every month
// and year boundary from 0001 to 9999. DaysFromCivil, DayOfWeek and FieldsFromMs must each agree
// with a count kept by simple addition.
TEST(DateTime, CalendarAgreesWithADayByDayWalkOverAllYears) {
  // Walk from 0001-01-01 (a Monday) to 9999-12-31 by the month lengths alone.
  int64_t days = DaysFromCivil(1, 1, 1);
  // Monday is 1, and the count wraps modulo 7, so the asserted numbering gives Sunday 0 and
  // Saturday 6.
  int weekday = 1;
  for (int y = 1; y <= 9999; ++y) {
    for (int m = 1; m <= 12; ++m) {
      // This is the Gregorian leap rule, written out independently of DaysInMonth. For example,
      // 2000 gets 29 days in February, 1900 gets 28, and 2004 gets 29.
      const int length = (m == 2) ? ((y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 29 : 28)
                                  : ((m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31);
      ASSERT_EQ(DaysInMonth(y, m), length);
      // days and weekday advance on every day, including the skipped ones, so the running count
      // stays exact even though only three days per month are asserted.
      for (int d = 1; d <= length; ++d, ++days, weekday = (weekday + 1) % 7) {
        if (d != 1 && d != length && d != 15) continue;  // the edges of each month suffice
        ASSERT_EQ(DaysFromCivil(y, m, d), days) << y << "-" << m << "-" << d;
        ASSERT_EQ(DayOfWeek(days), weekday);
        // 45296789 ms is 12*3600000 + 34*60000 + 56*1000 + 789. FieldsFromMs must therefore split
        // the total back into the same day and the same 12:34:56.789 time of day.
        const DateTimeFields f = FieldsFromMs(days * kMsPerDay + 45296789);
        ASSERT_EQ(f, (DateTimeFields{y, m, d, 12, 34, 56, 789}));
      }
    }
  }
  // Day 0 is 1899-12-30, so all day counts are measured from that date. On this scale 1970-01-01
  // works out to day 25569, the value used again in the next test.
  EXPECT_EQ(DaysFromCivil(1899, 12, 30), 0);
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), kUnixEpochDays);
  // -1 ms falls in day -1. The split must floor rather than truncate toward zero; truncation would
  // give day 0 with a negative time of day.
  EXPECT_EQ(FieldsFromMs(-1), (DateTimeFields{1899, 12, 29, 23, 59, 59, 999}));  // floor before the epoch
}

// Years run from 1 to 9999, with month lengths checked per year. Times run from 0:00:00.000 to
// 23:59:59.999, so hour 24 and negative milliseconds are rejected.
TEST(DateTime, ValidityOfDatesAndTimes) {
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_FALSE(IsValidDate(2001, 2, 31));
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_FALSE(IsValidDate(10000, 1, 1));
  EXPECT_FALSE(IsValidDate(2001, 13, 1));
  EXPECT_TRUE(IsValidTime(23, 59, 59, 999));
  EXPECT_FALSE(IsValidTime(24, 0, 0, 0));
  EXPECT_FALSE(IsValidTime(0, 0, 0, -1));
}

TEST(DateTime, DayCountsRoundToTheMillisecond) {
  EXPECT_EQ(DayCountToMs(25569.5), 25569 * kMsPerDay + kMsPerDay / 2);
  EXPECT_EQ(DayCountToMs(-0.25), -kMsPerDay / 4);
  EXPECT_EQ(DayCountToMs(1.0 / 86400000.0 / 3.0), 0);
  EXPECT_FALSE(DayCountToMs(1e300));
  EXPECT_FALSE(DayCountToMs(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_DOUBLE_EQ(MsToDayCount(kMsPerDay * 3 / 2), 1.5);
}

TEST(DateTime, FormatPictures) {
  const DateTimeFields morning{2001, 12, 25, 9, 5, 7, 45};  // a Tuesday
  const DateTimeFields evening{2001, 3, 4, 21, 0, 0, 0};     // a Sunday
  const DateTimeFields midnight{1999, 1, 2, 0, 0, 0, 0};
  // Each case pairs the fields, the picture and the expected text. These cases show several rules:
  // an empty picture acts like "c" and drops the time at midnight; "mm" right after an hour means
  // minutes; "ampm" shows midnight as 12 AM; an unclosed quote runs to the end.
  const struct {
    const DateTimeFields* f;
    const char* picture;
    const char* text;
  } cases[] = {
      {&morning, "yyyy-mm-dd hh:nn:ss.zzz", "2001-12-25 09:05:07.045"},
      {&morning, "yy y yyy m d h n s z", "01 01 2001 12 25 9 5 7 45"},
      {&morning, "mmm mmmm ddd dddd", "Dec December Tue Tuesday"},
      {&morning, "ddddd|dddddd", "2001/12/25|Tuesday, December 25, 2001"},
      {&morning, "c", "2001/12/25 9:05:07"},
      {&morning, "", "2001/12/25 9:05:07"},
      {&midnight, "", "1999/01/02"},
      {&midnight, "t|tt", "0:00|0:00:00"},
      {&morning, "hh:mm mm", "09:05 12"},            // m after h is the minute, then the month
      {&morning, "h 'h' \"mm\" m", "9 h mm 5"},       // quoted text as it stands
      {&evening, "h:nn am/pm|h:nn AM/PM|h a/p|h A/P|hh ampm", "9:00 pm|9:00 PM|9 p|9 P|09 PM"},
      {&morning, "h am/pm", "9 am"},
      {&midnight, "h ampm", "12 AM"},
      {&evening, "h 'a' h", "21 a 21"},                // a quoted "a" is no clock marker
      {&morning, "yyyy/mm/dd", "2001/12/25"},
      {&morning, "'unclosed", "unclosed"},
      {&morning, "x-\x93\xFA\x82\xA0", "x-\x93\xFA\x82\xA0"},  // a trail byte is never a specifier
      {&morning, "d\x94\x4E", "25\x94\x4E"},
  };
  // The picture goes into the failure message, so a failed row can be identified without a line
  // number.
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.picture, *c.f), c.text) << c.picture;
}

// Each case gives the text, whether it scans, whether it carries a date, and the expected fields.
// Invalid dates, invalid times and trailing text are all refused.
TEST(DateTime, ScansTheFixedForms) {
  const struct {
    const char* text;
    bool ok;
    bool has_date;
    DateTimeFields f;
  } cases[] = {
      {"2001/12/25 10:20:30", true, true, {2001, 12, 25, 10, 20, 30, 0}},
      {"2001/12/25", true, true, {2001, 12, 25, 0, 0, 0, 0}},
      {"2001/12/25 10:20", true, true, {2001, 12, 25, 10, 20, 0, 0}},
      {"2001/12/25 10:20:30.5", true, true, {2001, 12, 25, 10, 20, 30, 5}},
      {"12/25", true, true, {2030, 12, 25, 0, 0, 0, 0}},            // the current year
      {"01/12/25", true, true, {2001, 12, 25, 0, 0, 0, 0}},         // two digits: within 50 years
      {"79/1/2", true, true, {2079, 1, 2, 0, 0, 0, 0}},
      {"80/1/2", true, true, {1980, 1, 2, 0, 0, 0, 0}},
      {"0080/1/2", true, true, {80, 1, 2, 0, 0, 0, 0}},             // four digits are a year as written
      {"2001/12/25 PM 1:05", true, true, {2001, 12, 25, 13, 5, 0, 0}},
      {"2001/12/25 12:05 am", true, true, {2001, 12, 25, 0, 5, 0, 0}},
      {"10:20", true, false, {1899, 12, 30, 10, 20, 0, 0}},
      {"10", true, false, {1899, 12, 30, 10, 0, 0, 0}},
      {"2001/2/29", false, false, {}},
      {"2001/12/25 24:00", false, false, {}},
      {"2001/12/25 13:00 PM", false, false, {}},
      {"2001/12/25 10:20 x", false, false, {}},
      {"Dec 25, 2001", false, false, {}},
      {"", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // 2030 is the current year. It fills a missing year, and it centres the window for two-digit
    // years: 79 becomes 2079 and 80 becomes 1980. With this scanner, ".5" after the seconds reads
    // as 5 ms.
    const std::optional<ScannedDateTime> s = ScanDateTime(c.text, 2030);
    ASSERT_EQ(s.has_value(), c.ok);
    // Rejected text has no fields to compare, so the loop moves on once the has_value check has
    // passed.
    if (!s) continue;
    EXPECT_EQ(s->has_date, c.has_date);
    EXPECT_EQ(s->fields, c.f);
  }
  // ScanTime accepts a bare time only, ignoring surrounding blanks, and puts it on day 0
  // (1899-12-30).
  EXPECT_EQ(ScanTime("2001/12/25"), std::nullopt);
  EXPECT_EQ(ScanTime(" 7:08:09 "), (DateTimeFields{1899, 12, 30, 7, 8, 9, 0}));
}

// In ISO form, a fraction is scaled to milliseconds and cut after three digits, so ",1239" gives
// 123. A zone may be Z, ±hh:mm, ±hhmm or ±hh, stored in minutes: +09:00 is 540 and -0530 is -330.
// A zone needs a time, and an hour needs minutes. The slash form is month/day/year with exactly
// four year digits.
TEST(DateTime, ScansTheNumericFormsOfOtherSystems) {
  const std::optional<int32_t> none;
  const struct {
    const char* text;
    bool ok;
    DateTimeFields f;
    std::optional<int32_t> zone;
  } cases[] = {
      {"2001-12-25", true, {2001, 12, 25, 0, 0, 0, 0}, none},
      {"2001-12-25T10:20:30", true, {2001, 12, 25, 10, 20, 30, 0}, none},
      {"2001-12-25 10:20", true, {2001, 12, 25, 10, 20, 0, 0}, none},
      {"2001-12-25t10:20:30.5", true, {2001, 12, 25, 10, 20, 30, 500}, none},
      {"2001-12-25T10:20:30,1239", true, {2001, 12, 25, 10, 20, 30, 123}, none},
      {"2001-12-25T10:20:30Z", true, {2001, 12, 25, 10, 20, 30, 0}, 0},
      {"2001-12-25T10:20:30.004+09:00", true, {2001, 12, 25, 10, 20, 30, 4}, 540},
      {"2001-12-25T10:20:30-0530", true, {2001, 12, 25, 10, 20, 30, 0}, -330},
      {"2001-12-25T10:20+01", true, {2001, 12, 25, 10, 20, 0, 0}, 60},
      {"2024-02-29T23:59:59.999z", true, {2024, 2, 29, 23, 59, 59, 999}, 0},
      {"12/25/2001", true, {2001, 12, 25, 0, 0, 0, 0}, none},
      {"1/2/2001 10:20:30", true, {2001, 1, 2, 10, 20, 30, 0}, none},
      {"12/25/2001 1:05 PM", true, {2001, 12, 25, 13, 5, 0, 0}, none},
      {"2001-02-29", false, {}, none},
      {"2001-13-01", false, {}, none},
      {"2001-1-25", false, {}, none},
      {"2001-12-25T24:00", false, {}, none},
      {"2001-12-25T10", false, {}, none},
      {"2001-12-25T10:20:30.", false, {}, none},
      {"2001-12-25Z", false, {}, none},
      {"2001-12-25T10:20+25:00", false, {}, none},
      {"2001-12-25 x", false, {}, none},
      {"12/25/01", false, {}, none},
      {"13/25/2001", false, {}, none},
      {"12/25/20011", false, {}, none},
      {"2/30/2001", false, {}, none},
      {"2001/12/25", false, {}, none},
      {"Dec 25, 2001", false, {}, none},
      {"", false, {}, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<NumericDateTime> s = ScanNumericDateTime(c.text);
    ASSERT_EQ(s.has_value(), c.ok);
    if (!s) continue;
    EXPECT_EQ(s->fields, c.f);
    // zone_minutes is empty when the text names no zone, which keeps local time apart from "Z"
    // (0).
    EXPECT_EQ(s->zone_minutes, c.zone);
  }
}

TEST(TimeZone, OffsetsFollowTheRulesOfEachDate) {
  // tzset makes the C library reread TZ, so the New York rules take effect for the offset calls
  // below.
  setenv("TZ", "America/New_York", 1);
  tzset();
  const int64_t winter = (DaysFromCivil(2021, 1, 15) - kUnixEpochDays) * kMsPerDay;
  const int64_t summer = (DaysFromCivil(2021, 7, 15) - kUnixEpochDays) * kMsPerDay;
  EXPECT_EQ(LocalOffsetSeconds(winter), -5 * 3600);
  EXPECT_EQ(LocalOffsetSeconds(summer), -4 * 3600);
  EXPECT_EQ(LocalToUtcMs(UtcToLocalMs(summer)), summer);
  EXPECT_EQ(LocalToUtcMs(UtcToLocalMs(winter + 123)), winter + 123);
  // 2021-03-14 01:59:59 EST is followed by 03:00:00 EDT.
  const int64_t change = (DaysFromCivil(2021, 3, 14) - kUnixEpochDays) * kMsPerDay + 7 * 3600000;
  // change is 07:00 UTC, which is 02:00 EST. One millisecond earlier the offset is still -5 h, and
  // from that instant on it is -4 h.
  EXPECT_EQ(UtcToLocalMs(change - 1) - (change - 1), -5 * 3600000);
  EXPECT_EQ(UtcToLocalMs(change) - change, -4 * 3600000);
  // Removing TZ and calling tzset again keeps the New York rules away from later tests in the same
  // process.
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace kestrin
