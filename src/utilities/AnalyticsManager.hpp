#pragma once
// The usage-event recorder. Every event of the application (the launch, each
// screen about to appear, the notable steps of the flows) goes through
// logEvent, which only queues one task on the global queue and returns: the
// task hands the event to the usage-report sink. Two events recorded one
// after the other may therefore reach the sink in either order. The recorder
// adds nothing to an event and changes nothing in it.
//
// Screens report themselves with logScreenView: the event name is the usage
// name with every space replaced by "_", the parameters "screen_name" (the
// usage name as it stands) and "screen_class" (the screen's class name).
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Value.hpp"
#include "utilities/UsageReportSink.hpp"

class AnalyticsManager {
 public:
  static AnalyticsManager& shared();

  // Any thread; never blocks on the sink.
  void logEvent(const std::string& name, std::optional<platform::Value::Map> parameters = std::nullopt);
  void logScreenView(const std::string& usageName, const std::string& screenClass);

  // The sink events go to; by default the file of UsageEventFile.
  std::shared_ptr<UsageReportSink> sink() const;
  void setSink(std::shared_ptr<UsageReportSink> sink);

  AnalyticsManager();

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<UsageReportSink> sink_;
};
