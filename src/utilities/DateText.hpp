#pragma once
// Formats an instant with a date pattern in the style of the platform's date
// formatter: "dd" day, "MM" month, "yyyy" year, "HH" 24-hour, "hh" 12-hour,
// "mm" minutes, "ss" seconds, "SSS" milliseconds, "a" the AM/PM mark; any
// other character is written as it stands. Local time uses the process's time
// zone (TZ).
#include <string>
#include <string_view>

namespace DateText {

enum class Zone { local, utc };

std::string format(double epochSeconds, std::string_view pattern, Zone zone = Zone::local);

}  // namespace DateText
