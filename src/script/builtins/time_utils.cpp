// Day counts and time values, zone shifts through the system's zone rules, and the date
// text parsers.
#include "script/builtins/time_utils.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/convert.h"
#include "base/paths.h"
#include "base/time_zone.h"
#include "script/regexp/regex.h"

namespace kestrin::script {
namespace {

using kestrin::DateTimeFields;

// Each month's short and long name; row m is month m + 1, so "May" sits in both columns.
constexpr const char* kMonthNames[12][2] = {
    {"Jan", "January"}, {"Feb", "February"}, {"Mar", "March"},     {"Apr", "April"},
    {"May", "May"},     {"Jun", "June"},     {"Jul", "July"},      {"Aug", "August"},
    {"Sep", "September"}, {"Oct", "October"}, {"Nov", "November"}, {"Dec", "December"}};

// Either form matches in any case ("dec" gives 12); an empty or unknown name gives 1, so the
// fallback reading never fails on the month.
int32_t MonthOfName(std::string_view name) {
  for (int32_t m = 0; m < 12; ++m)
    if (kestrin::iequals(name, kMonthNames[m][0]) || kestrin::iequals(name, kMonthNames[m][1])) return m + 1;
  return 1;
}

// The pieces between runs of commas, colons and white space; a leading run makes an
// empty first piece.
std::vector<std::string> SplitDateText(std::string_view text) {
  std::vector<std::string> pieces;
  SplitRegex("[,:\\s]+", text, pieces);
  return pieces;
}

// Drops bytes up to and including the blank at both ends; an all-blank text comes back empty.
std::string_view Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// The fallback reading: month name, day, year, hour, minute, second, millisecond.
DateTimeFields ParseDatePieces(const std::vector<std::string>& pieces, const DateTimeFields& now) {
  // Fields the text does not give keep the values of `now`.
  DateTimeFields f = now;
  f.month = MonthOfName(pieces.empty() ? std::string_view() : pieces[0]);
  auto number = [&](size_t index) -> std::optional<int32_t> {
    if (index >= pieces.size()) return std::nullopt;
    return kestrin::TryStrToInt(pieces[index]);
  };
  // With a day present, the clock resets to midnight ("Dec 25" is 00:00, not the current time);
  // without one, the time stays from `now`.
  const std::optional<int32_t> day = number(1);
  if (day) {
    f.day = *day;
    f.hour = f.minute = f.second = f.millisecond = 0;
  }
  // Pieces 2 to 6 fill these in order, and a missing or non-numeric piece leaves its field as is:
  // "Dec 25 2001 10:20" gives year 2001, 10:20:00.000.
  int32_t* fields[] = {&f.year, &f.hour, &f.minute, &f.second, &f.millisecond};
  for (size_t k = 0; k < 5; ++k)
    if (std::optional<int32_t> v = number(k + 2)) *fields[k] = *v;
  return f;
}

// Unix milliseconds become the millisecond count that MsToDayCount reads by adding kUnixEpochMs.
double DayCountOf(int64_t unix_ms) { return kestrin::MsToDayCount(unix_ms + kestrin::kUnixEpochMs); }

}  // namespace

double DateTimeToUnixMs(double days) {
  // Example: 25570 days gives 86,400,000.
  return std::nearbyint((days - static_cast<double>(kestrin::kUnixEpochDays)) * static_cast<double>(kestrin::kMsPerDay));
}

double UnixMsToDateTime(double ms) {
  return ms / static_cast<double>(kestrin::kMsPerDay) + static_cast<double>(kestrin::kUnixEpochDays);
}

double GetUTCBias() {
  // The negated local offset in days: an offset of +32400 seconds gives -0.375.
  return -static_cast<double>(kestrin::LocalOffsetSeconds(kestrin::NowUnixMs())) / 86400.0;
}

double LocalToUTC(double days) {
  // Counts that DayCountToMs cannot place come back unchanged; the others pass through Unix
  // milliseconds for the zone rules and back.
  const std::optional<int64_t> ms = kestrin::DayCountToMs(days);
  if (!ms) return days;
  return kestrin::MsToDayCount(kestrin::LocalToUtcMs(*ms - kestrin::kUnixEpochMs) + kestrin::kUnixEpochMs);
}

double UTCToLocal(double days) {
  const std::optional<int64_t> ms = kestrin::DayCountToMs(days);
  if (!ms) return days;
  return kestrin::MsToDayCount(kestrin::UtcToLocalMs(*ms - kestrin::kUnixEpochMs) + kestrin::kUnixEpochMs);
}

double NowUTC() { return DayCountOf(kestrin::NowUnixMs()); }

DateTimeFields ParseDateFields(std::string_view text) {
  // One clock reading supplies every default in this parse.
  const DateTimeFields now = kestrin::LocalNow();
  if (std::optional<kestrin::ScannedDateTime> fixed = kestrin::ScanDateTime(Trimmed(text), now.year)) {
    DateTimeFields f = fixed->fields;
    // A time alone takes today's date.
    if (!fixed->has_date) {
      f.year = now.year;
      f.month = now.month;
      f.day = now.day;
    }
    return f;
  }
  if (std::optional<kestrin::NumericDateTime> numeric = kestrin::ScanNumericDateTime(Trimmed(text))) {
    // A zone in the text moves its clock to UTC, which is what the clock of a date text
    // stands for; a date it moves off the calendar is not read.
    DateTimeFields f = numeric->fields;
    // The zone offset is subtracted: 10:20 at +09:00 (540 minutes) becomes 01:20.
    if (numeric->zone_minutes)
      f = kestrin::FieldsFromMs(kestrin::MsFromFields(f) - int64_t{*numeric->zone_minutes} * 60000);
    if (kestrin::IsValidDate(f.year, f.month, f.day)) return f;
  }
  // The untrimmed text is split, so leading blanks make an empty first piece and the month
  // January.
  const DateTimeFields f = ParseDatePieces(SplitDateText(text), now);
  if (!kestrin::IsValidDate(f.year, f.month, f.day) || !kestrin::IsValidTime(f.hour, f.minute, f.second, f.millisecond))
    return now;
  return f;
}

double ParseDateText(std::string_view text) {
  return kestrin::MsToDayCount(kestrin::MsFromFields(ParseDateFields(text)));
}

// Only the fixed forms are read here, with no fallback to the piece reading.
double StrToDateTimeDef(std::string_view text, double def) {
  const std::optional<DateTimeFields> f = kestrin::StrToDateTime(Trimmed(text));
  return f ? kestrin::MsToDayCount(kestrin::MsFromFields(*f)) : def;
}

double StrToTimeDef(std::string_view text, double def) {
  const std::optional<DateTimeFields> f = kestrin::ScanTime(Trimmed(text));
  return f ? kestrin::MsToDayCount(kestrin::MsFromFields(*f)) : def;
}

}  // namespace kestrin::script
