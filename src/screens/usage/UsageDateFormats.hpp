#pragma once
// The period titles of the usage pages, from the main run loop's clock in the
// process's time zone (TZ), with English month names and the Gregorian week
// that starts on `firstWeekday` (1 Sunday ... 7 Saturday, the platform's
// default calendar). Main thread.
#include <optional>
#include <string>

#include "app/model/UsageSummary.hpp"

class UsageDateFormats {
 public:
  static int firstWeekday;  // 1 = Sunday

  static std::string weekTitle();   // "06 Dec - 12 Dec 2026"
  static std::string monthTitle();  // "December 2026"
  static std::string yearTitle();   // "Jan 2026 - Dec 2026"
  // "Today" or one of the three above; nothing for an unset period.
  static std::optional<std::string> periodTitle(std::optional<DisplayTypeEnum> displayType);

  // The first moment (local midnight) of the week that holds `epochSeconds`.
  static std::optional<double> startOfWeek(double epochSeconds);
};
