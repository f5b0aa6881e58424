/*
 * Ages in whole seconds are computed from the main run loop's clock, and epoch times are formatted
 * as text. secondsSinceLastReceived reads the stored last-received time from user defaults for
 * display, then ages recentUpdatedTime and caches its text in updatedTime. Every age passes
 * through the private age() helper, which turns non-finite, too-far-future or out-of-range elapsed
 * times into kStaleAge.
 */
#include "utilities/TimeUtil.hpp"

#include <cmath>
#include <cstdio>

#include "app/model/StoredKeys.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/DateText.hpp"

namespace {

constexpr const char* kAgeFormat = "dd-MM-yyyy HH:mm:ss";
constexpr const char* kDisplayFormat = "dd-MM-yyyy hh:mm:ss a";
// An epoch time printed with 13 integer digits counts as milliseconds. For example, 1700000000000
// has 13 digits and becomes 1700000000 seconds, while 1700000000 has 10 digits and is used as it
// is.
constexpr size_t kMillisecondDigits = 13;

// Whole seconds of an elapsed time, truncated toward zero; a time stamp from
// too far in the future is stale.
int64_t age(double elapsed) {
  if (!std::isfinite(elapsed)) return TimeUtil::kStaleAge;
  if (elapsed < -static_cast<double>(TimeUtil::kFutureSkewSeconds)) return TimeUtil::kStaleAge;
  // 9.2e18 sits just below the int64_t maximum (about 9.22e18), so the cast that follows stays in
  // range.
  if (elapsed >= 9.2e18) return TimeUtil::kStaleAge;
  return static_cast<int64_t>(std::trunc(elapsed));
}

}  // namespace

TimeUtil& TimeUtil::shared() { return platform::ResettableSingleton<TimeUtil>::get(); }

double TimeUtil::now() { return platform::RunLoop::main().now(); }

std::string TimeUtil::formatUnixTime(double time, const std::string& format) {
  // "%.0f" of the largest finite double needs about 309 digits plus a sign, so 400 characters hold
  // any finite value.
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", time);
  double seconds = std::string_view(digits).size() == kMillisecondDigits ? time / 1000.0 : time;
  return DateText::format(seconds, format);
}

std::string TimeUtil::nowText() { return DateText::format(now(), kAgeFormat); }

int64_t TimeUtil::secondsSince(double unixSeconds) { return age(now() - unixSeconds); }

std::pair<int64_t, std::string> TimeUtil::secondsSinceLastReceived() {
  auto stored = platform::UserDefaults::standard().object(user_default::kLastReceivedTime);
  if (!stored || !stored->isNumber()) return {0, ""};
  std::string display = formatUnixTime(*stored->asDouble(), kDisplayFormat);
  if (!recentUpdatedTime) return {0, display};
  // updatedTime is refreshed only when both the stored default and recentUpdatedTime exist;
  // otherwise it keeps its previous text.
  updatedTime = formatUnixTime(*recentUpdatedTime, kAgeFormat);
  // Both instants count in whole seconds, as their texts do.
  return {age(std::floor(now()) - std::floor(*recentUpdatedTime)), display};
}
