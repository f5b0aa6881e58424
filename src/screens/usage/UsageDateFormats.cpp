/*
 * Formats the usage page period titles from the current clock in local time. A moment is truncated
 * to whole seconds, and strftime formats it into a 64-byte buffer. startOfWeek steps back to local
 * midnight of the week's first day, and the week title runs from that day to today. If that step
 * fails, the title starts from today instead.
 */
#include "screens/usage/UsageDateFormats.hpp"

#include <ctime>

#include "utilities/TimeUtil.hpp"

int UsageDateFormats::firstWeekday = 1;

namespace {

std::tm localTime(double epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string format(double epochSeconds, const char* pattern) {
  std::tm tm = localTime(epochSeconds);
  char buffer[64];
  size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
  // strftime returns 0 when the text does not fit, which gives an empty string.
  return std::string(buffer, n);
}
}  // namespace

std::optional<double> UsageDateFormats::startOfWeek(double epochSeconds) {
  std::tm tm = localTime(epochSeconds);
  const int weekday = tm.tm_wday + 1;  // 1 = Sunday
  // Days since the week began. Example: firstWeekday 2 on a Sunday (weekday 1) gives (1-2+7)%7 =
  // 6.
  const int back = (weekday - firstWeekday + 7) % 7;
  // tm_mday may drop to 0 or below; mktime normalises it into the previous month.
  tm.tm_mday -= back;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // -1 lets mktime choose daylight saving for that midnight rather than for the input time.
  tm.tm_isdst = -1;
  std::time_t start = std::mktime(&tm);
  if (start == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<double>(start);
}

std::string UsageDateFormats::weekTitle() {
  const double n = TimeUtil::now();
  const double start = startOfWeek(n).value_or(n);
  return format(start, "%d %b") + " - " + format(n, "%d %b %Y");
}

std::string UsageDateFormats::monthTitle() { return format(TimeUtil::now(), "%B %Y"); }

std::string UsageDateFormats::yearTitle() {
  // Both ends use the current year.
  const std::string year = format(TimeUtil::now(), "%Y");
  return "Jan " + year + " - Dec " + year;
}

std::optional<std::string> UsageDateFormats::periodTitle(std::optional<DisplayTypeEnum> displayType) {
  if (!displayType) return std::nullopt;
  switch (*displayType) {
    case DisplayTypeEnum::day: return std::string("Today");
    case DisplayTypeEnum::week: return weekTitle();
    case DisplayTypeEnum::month: return monthTitle();
    case DisplayTypeEnum::year: return yearTitle();
  }
  return std::nullopt;
}
