#pragma once
// The usage-report platform: where recorded usage events end up. The
// application's recorder (AnalyticsManager) hands every event to one sink.
#include <optional>
#include <string>

#include "platform/Value.hpp"

class UsageReportSink {
 public:
  virtual ~UsageReportSink() = default;
  // Called on a worker thread, possibly on several at once. `parameters` is
  // absent for an event recorded without any (not an empty map).
  virtual void logEvent(const std::string& name, const std::optional<platform::Value::Map>& parameters) = 0;
};
