#pragma once
// Runs one SmartConfig task off the main thread and hands its events to the
// screen on the main queue as plain values.
//
// Invariants: `results`, `smartConfigTask` and `delegate` are touched only on
// the main thread (task callbacks arrive on the task's threads and move to
// the main queue before anything changes); the task holds the controller
// weakly and the controller holds its delegate weakly, so nothing keeps the
// other alive in a cycle.
//
// Transitions:
//   idle --start()--> running (results emptied, new task)     start
//   running --device answered--> running (+1 result)          notifyResultAdded
//   running --sending window over--> late-reply wait          notifySleepStart
// A run ends on its own or through smartConfigTask->interrupt(); a new start
// replaces the task (an older run goes on until its own end).
//
// Lives on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SecureClear.hpp"
#include "setup/wifi/SmartConfigDelegate.hpp"
#include "setup/wifi/SmartConfigResult.hpp"

class SmartConfigTask;

class SmartConfigControllerDelegate {
 public:
  virtual ~SmartConfigControllerDelegate() = default;
  // The sending window ended without the expected devices.
  virtual void smartConfigSleepStarted(int resultCount) = 0;
  // A device answered; `bssid` is its MAC as 12 lower-case hexadecimal digits.
  virtual void smartConfigResultAdded(int resultCount, const std::optional<std::string>& bssid,
                                      const std::string& ipAddress) = 0;
};

class SmartConfigController : public SmartConfigDelegate,
                              public std::enable_shared_from_this<SmartConfigController> {
 public:
  static std::shared_ptr<SmartConfigController> make();

  std::weak_ptr<SmartConfigControllerDelegate> delegate;
  std::vector<SmartConfigResult> results;
  std::shared_ptr<SmartConfigTask> smartConfigTask;

  // Starts a run and returns at once; resultCount 0 waits for up to 10 devices.
  // Nothing runs when the SSID is empty.
  void start(const std::string& ssid, const std::string& bssid, const platform::SecretText& password,
             int32_t resultCount);

  // From the task's threads.
  void onSmartConfigResultAddedWithResult(const SmartConfigResult& result) override;
  void onSmartConfigSleepStart() override;

 private:
  SmartConfigController() = default;
  void notifySleepStart();
  void notifyResultAdded(const SmartConfigResult& result);
};
