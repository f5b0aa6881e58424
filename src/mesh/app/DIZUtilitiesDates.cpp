// The toolbox's date operations: texts through the shared date formatter,
// times from the main run loop's clock.
#include <cmath>

#include "mesh/app/DIZDateParser.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "utilities/DateText.hpp"

std::string DIZUtilities::createDateTimeString(double date, bool skipMiliSeconds) {
  const std::string day = DateText::format(date, "dd-MM-yy");
  if (skipMiliSeconds) return day + " " + DateText::format(date, "HH:mm:ss");
  // The long form adds milliseconds and a trailing " : " separator.
  return day + " " + DateText::format(date, "HH:mm:ss.SSS") + " : ";
}

// Drops the fractional seconds toward zero: 12.9 gives "12" and -1.5 gives "-1".
std::string DIZUtilities::createUnixTimestampFromDate(double date) {
  // 64 bits: a 32-bit count would wrap in 2038.
  return std::to_string(static_cast<long long>(std::trunc(date)));
}

std::optional<double> DIZUtilities::createDateFromString(std::string_view text, std::string_view format) {
  // The main run loop's current time is passed to the parser as its reference time.
  return DIZDateParser::parse(text, format, platform::RunLoop::main().now());
}

std::string DIZUtilities::formatDate(double date, std::string_view format) { return DateText::format(date, format); }

// Goes through the same DateText call as formatDate, with the seconds as the date.
std::string DIZUtilities::formatUnixTimestamp(double seconds, std::string_view format) {
  return DateText::format(seconds, format);
}

std::string DIZUtilities::getSecondsDigit() {
  const std::string millis = DateText::format(platform::RunLoop::main().now(), "SSS");
  // Keeps only the last of the three millisecond digits, so "347" gives "7".
  std::string digit = millis.substr(millis.size() - 1);
  platform::Log::write("DIZUtilities", "getSecondsDigit: " + digit);
  return digit;
}
