/*
 * Turns a date string into epoch seconds by walking a pattern, so the accepted formats are fixed
 * by the pattern. The pattern is split into runs of one repeated letter, and each run is handed to
 * readField. readField consumes its part of the text and fills the shared Fields record, rejecting
 * out-of-range values as it goes. parse then requires that the whole text was read, settles the
 * hour from AM/PM, and converts the result with mktime in local time. A calendar day that mktime
 * has to move to another day or month is rejected.
 */
#include "mesh/app/DIZDateParser.hpp"

#include <cctype>
#include <cmath>
#include <ctime>

namespace {

struct Fields {
  int day = 1, month = 1, year = 1970;
  int hour = 0, minute = 0, second = 0;
  double fraction = 0;
  bool twelveHour = false;
  std::optional<bool> pm;
};

// Reads 1 to maxDigits decimal digits at `pos`; nothing when there is none.
std::optional<int> readNumber(std::string_view text, size_t& pos, size_t maxDigits) {
  size_t start = pos;
  int value = 0;
  while (pos < text.size() && pos - start < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos])))
    value = value * 10 + (text[pos++] - '0');
  if (pos == start) return std::nullopt;
  return value;
}

int yearOf(double epochSeconds) {
  auto t = static_cast<time_t>(epochSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

// A two-digit year within the 80 years before and the 20 after `nowYear`.
int widenYear(int twoDigits, int nowYear) {
  // Worked example with nowYear 2024: 50 first gives 2050, which is not below 2044, so the result
  // is 1950; 30 gives 2030 and is kept.
  int year = nowYear - nowYear % 100 + twoDigits;
  if (year >= nowYear + 20) year -= 100;
  if (year < nowYear - 80) year += 100;
  return year;
}

// The run length matters only for "y", "S" and literal characters; "d" and "dd" both read one or
// two digits. A false return stops the parse, so a value written to `f` before a failed range
// check is never used.
bool readField(char letter, size_t run, std::string_view text, size_t& pos, Fields& f, int nowYear) {
  constexpr size_t kTwoDigits = 2;
  std::optional<int> n;
  switch (letter) {
    case 'd': return (n = readNumber(text, pos, kTwoDigits)) && (f.day = *n) >= 1 && *n <= 31;
    case 'M': return (n = readNumber(text, pos, kTwoDigits)) && (f.month = *n) >= 1 && *n <= 12;
    case 'H': return (n = readNumber(text, pos, kTwoDigits)) && (f.hour = *n) <= 23;
    case 'h':
      f.twelveHour = true;
      return (n = readNumber(text, pos, kTwoDigits)) && (f.hour = *n) >= 1 && *n <= 12;
    case 'm': return (n = readNumber(text, pos, kTwoDigits)) && (f.minute = *n) <= 59;
    case 's': return (n = readNumber(text, pos, kTwoDigits)) && (f.second = *n) <= 59;
    case 'y':
      if (run == 2) return (n = readNumber(text, pos, kTwoDigits)) && (f.year = widenYear(*n, nowYear), true);
      return (n = readNumber(text, pos, 4)) && (f.year = *n, true);
    case 'S': {
      size_t start = pos;
      if (!(n = readNumber(text, pos, run))) return false;
      // Scales by the digits actually read, not by the run: "25" under "SSS" gives 25 / 100 =
      // 0.25.
      f.fraction = *n / std::pow(10.0, static_cast<double>(pos - start));
      return true;
    }
    case 'a': {
      if (text.size() - pos < 2) return false;
      // AM/PM matches in any letter case and takes exactly two characters.
      const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
      const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
      if (second != 'M' || (first != 'A' && first != 'P')) return false;
      f.pm = first == 'P';
      pos += 2;
      return true;
    }
    default:
      // A literal run must match character for character; a shorter remaining text fails the
      // comparison, so `pos` never passes the end.
      if (text.substr(pos, run) != std::string(run, letter)) return false;
      pos += run;
      return true;
  }
}

}  // namespace

std::optional<double> DIZDateParser::parse(std::string_view text, std::string_view pattern, double nowEpochSeconds) {
  Fields f;
  const int nowYear = yearOf(nowEpochSeconds);
  size_t pos = 0;
  for (size_t i = 0; i < pattern.size();) {
    const char letter = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == letter) ++run;
    if (!readField(letter, run, text, pos, f, nowYear)) return std::nullopt;
    i += run;
  }
  if (pos != text.size()) return std::nullopt;
  // In 12-hour mode an AM/PM marker is required, and 12 maps to 0 or 12: "12 AM" gives 0 and "12
  // PM" gives 12. A "PM" with a 24-hour field adds 12 only to hours below 12.
  if (f.twelveHour) {
    if (!f.pm) return std::nullopt;
    f.hour = f.hour % 12 + (*f.pm ? 12 : 0);
  } else if (f.pm && *f.pm && f.hour < 12) {
    f.hour += 12;
  }

  std::tm tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  // Lets mktime decide from the process's zone whether daylight saving time applies.
  tm.tm_isdst = -1;
  const time_t seconds = mktime(&tm);
  // mktime moves 31 February to March: such a day is not a date.
  if (seconds == static_cast<time_t>(-1) || tm.tm_mday != f.day || tm.tm_mon != f.month - 1) return std::nullopt;
  return static_cast<double>(seconds) + f.fraction;
}
