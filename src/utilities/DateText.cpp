/*
 * Formats epoch seconds by splitting them into calendar fields with gmtime_r or localtime_r. It
 * then walks the pattern in runs of equal characters, and each run writes one field zero-padded to
 * the run's length.
 */
#include "utilities/DateText.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace DateText {
namespace {

void appendNumber(std::string& out, long value, size_t width) {
  char buf[32];
  // "%0*ld" pads with zeros but never cuts. 5 with width 2 gives "05", and 2024 with width 2 still
  // gives "2024".
  std::snprintf(buf, sizeof buf, "%0*ld", static_cast<int>(width), value);
  out += buf;
}

}  // namespace

std::string format(double epochSeconds, std::string_view pattern, Zone zone) {
  // Whole microseconds first, so that a time such as .1 s (not exact in
  // binary) does not show as 099 ms.
  double micros = std::round(epochSeconds * 1e6);
  // floor keeps the milliseconds non-negative before 1970. For -0.25 s, whole is -1 and millis is
  // (-250000 + 1000000) / 1000 = 750.
  double whole = std::floor(micros / 1e6);
  auto seconds = static_cast<time_t>(whole);
  long millis = static_cast<long>((micros - whole * 1e6) / 1000.0);
  // The clamps keep millis within three digits, whatever the floating-point arithmetic gives.
  if (millis > 999) millis = 999;
  if (millis < 0) millis = 0;

  std::tm tm{};
  if (zone == Zone::utc)
    gmtime_r(&seconds, &tm);
  else
    localtime_r(&seconds, &tm);

  std::string out;
  out.reserve(pattern.size() + 8);
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd': appendNumber(out, tm.tm_mday, run); break;
      case 'M': appendNumber(out, tm.tm_mon + 1, run); break;
      case 'y':
        // "yy" gives the last two digits, so 2024 gives "24". Any other run gives the full year,
        // padded to the run.
        if (run == 2)
          appendNumber(out, (tm.tm_year + 1900) % 100, 2);
        else
          appendNumber(out, tm.tm_year + 1900, run);
        break;
      case 'H': appendNumber(out, tm.tm_hour, run); break;
      // On the 12-hour clock, hour 0 shows 12 and hour 13 shows 1.
      case 'h': appendNumber(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, run); break;
      case 'm': appendNumber(out, tm.tm_min, run); break;
      case 's': appendNumber(out, tm.tm_sec, run); break;
      case 'S': {
        // Fractional seconds, truncated to the pattern's digits.
        std::string ms;
        // millis 7 gives "007". With "S" this is cut to "0", and with "SSSS" it is extended to
        // "0070".
        appendNumber(ms, millis, 3);
        while (ms.size() < run) ms += '0';
        out += ms.substr(0, run);
        break;
      }
      case 'a': out += tm.tm_hour < 12 ? "AM" : "PM"; break;
      // Literal characters such as "-", ":" or a space are copied as many times as they repeat.
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace DateText
