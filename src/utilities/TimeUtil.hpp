#pragma once
// Freshness of what the gateway and the devices report: how long ago the
// gateway's last live status arrived, and how old a message's time stamp is.
//
// Ages are whole seconds computed from epoch seconds, so a daylight-saving
// change does not move them. A time stamp more than kFutureSkewSeconds ahead of
// the clock is not fresh: its age reads as kStaleAge, which every freshness
// test ("younger than 31 seconds") refuses. Times come from the main run
// loop's clock; texts use the process's time zone. Used on the main thread.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

class TimeUtil {
 public:
  // How far ahead of this clock a sender's clock may run.
  static constexpr int64_t kFutureSkewSeconds = 30;
  // The age of a time stamp from too far in the future.
  static constexpr int64_t kStaleAge = std::numeric_limits<int64_t>::max();

  static TimeUtil& shared();

  // Unix time now, on the main run loop's clock (its test clock in tests).
  static double now();

  // Unix time (whole seconds) at which the Wi-Fi manager last accepted a
  // gateway live status; absent until the first one.
  std::optional<double> recentUpdatedTime;
  // Unix time of the last gateway message received through the message broker.
  std::optional<double> lastRecivedTime;
  // recentUpdatedTime as "dd-MM-yyyy HH:mm:ss", written by secondsSinceLastReceived.
  std::string updatedTime;

  // (age of recentUpdatedTime in seconds, user default "lastRecivedTime" as
  // "dd-MM-yyyy hh:mm:ss a"); (0, "") without the default, (0, text) without
  // recentUpdatedTime.
  std::pair<int64_t, std::string> secondsSinceLastReceived();
  // Whole seconds from `unixSeconds` to now; negative for a time stamp up to
  // kFutureSkewSeconds ahead, kStaleAge beyond that.
  static int64_t secondsSince(double unixSeconds);
  // A time in seconds, or in milliseconds when it has 13 digits, as text.
  static std::string formatUnixTime(double time, const std::string& format);
  static std::string nowText();
};
