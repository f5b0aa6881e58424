/*
 * Bridges one SmartConfigTask to the screen. start() builds the task on the main thread, registers
 * itself weakly as the task's delegate and runs executeForResults on a global queue. The task's
 * callbacks arrive on its own threads and are reposted to the main queue, where results grows and
 * the screen's delegate hears the running count.
 */
#include "setup/wifi/SmartConfigController.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "setup/wifi/SmartConfigTask.hpp"

using platform::runOnMainWhileAlive;

namespace {
constexpr int32_t kDefaultResultCount = 10;  // devices awaited when the caller says 0
}

std::shared_ptr<SmartConfigController> SmartConfigController::make() {
  // The constructor is private, so make() is the only way to build one, and the object is always
  // owned by a shared_ptr, as weak_from_this in start() requires.
  return std::shared_ptr<SmartConfigController>(new SmartConfigController());
}

void SmartConfigController::start(const std::string& ssid, const std::string& bssid,
                                  const platform::SecretText& password, int32_t resultCount) {
  results.clear();
  // Made here rather than on the worker, so that `smartConfigTask` is only
  // ever written on the main thread.
  smartConfigTask = SmartConfigTask::initWithApSsid(ssid, bssid, password);
  // initWithApSsid gives null for an empty SSID. Results have already been emptied, and nothing
  // runs.
  if (!smartConfigTask) return;
  smartConfigTask->setSmartConfigDelegate(weak_from_this());
  const int count = resultCount == 0 ? kDefaultResultCount : resultCount;
  // The block holds its own shared_ptr to the task, so this run continues even if a later start()
  // replaces smartConfigTask.
  platform::DispatchQueue::global().async([task = smartConfigTask, count] { task->executeForResults(count); });
}

void SmartConfigController::onSmartConfigResultAddedWithResult(const SmartConfigResult& result) {
  notifyResultAdded(result);
}

void SmartConfigController::onSmartConfigSleepStart() { notifySleepStart(); }

void SmartConfigController::notifySleepStart() {
  runOnMainWhileAlive(this, [](SmartConfigController& self) {
    // The count is results.size() on the main thread, so it includes every earlier result already
    // posted there.
    if (auto d = self.delegate.lock()) d->smartConfigSleepStarted(static_cast<int>(self.results.size()));
  });
}

void SmartConfigController::notifyResultAdded(const SmartConfigResult& result) {
  runOnMainWhileAlive(this, [result](SmartConfigController& self) {
    self.results.push_back(result);
    if (auto d = self.delegate.lock())
      d->smartConfigResultAdded(static_cast<int>(self.results.size()), result.bssid, result.addressText());
  });
}
