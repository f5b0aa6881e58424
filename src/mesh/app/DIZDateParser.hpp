#pragma once
// Reads a date written with a date pattern, the mirror of DateText::format:
// "d"/"dd" day, "M"/"MM" month, "yy" two-digit year (placed within 80 years
// before and 20 after now), "y"/"yyyy" year, "H"/"HH" 24-hour, "h"/"hh"
// 12-hour with "a" (AM/PM), "m"/"mm" minutes, "s"/"ss" seconds, "S..."
// fractions of a second; any other pattern character must appear as it stands.
// The whole text must be read and every field must lie in its range. Local
// times use the process's time zone. Stateless; any thread.
#include <optional>
#include <string_view>

class DIZDateParser {
 public:
  // Seconds since 1970-01-01 UTC; nothing when the text does not fit the pattern.
  static std::optional<double> parse(std::string_view text, std::string_view pattern, double nowEpochSeconds);
};
