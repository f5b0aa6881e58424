/*
 * Records usage events by taking the current sink under the mutex and queuing one task on the
 * global queue that hands the event to that sink. Screen views become ordinary events, with spaces
 * in the name replaced. The sink can be swapped at any time, and a task that is already queued
 * keeps the sink it took.
 */
#include "utilities/AnalyticsManager.hpp"

#include <algorithm>

#include "platform/Dispatch.hpp"
#include "platform/Singletons.hpp"
#include "utilities/UsageEventFile.hpp"

AnalyticsManager& AnalyticsManager::shared() { return platform::ResettableSingleton<AnalyticsManager>::get(); }

AnalyticsManager::AnalyticsManager() : sink_(std::make_shared<UsageEventFile>()) {}

std::shared_ptr<UsageReportSink> AnalyticsManager::sink() const {
  std::lock_guard lock(mutex_);
  return sink_;
}

void AnalyticsManager::setSink(std::shared_ptr<UsageReportSink> sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void AnalyticsManager::logEvent(const std::string& name, std::optional<platform::Value::Map> parameters) {
  // sink() copies the shared pointer under the lock, so the queued task keeps its sink alive even
  // if setSink replaces it meanwhile. A null sink drops the event.
  auto target = sink();
  if (!target) return;
  platform::DispatchQueue::global().async(
      [target = std::move(target), name, parameters = std::move(parameters)] { target->logEvent(name, parameters); });
}

void AnalyticsManager::logScreenView(const std::string& usageName, const std::string& screenClass) {
  std::string eventName = usageName;
  // For example, "Sign In" becomes the event "Sign_In", while "screen_name" keeps "Sign In".
  std::replace(eventName.begin(), eventName.end(), ' ', '_');
  logEvent(eventName, platform::Value::Map{{"screen_name", usageName}, {"screen_class", screenClass}});
}
