#pragma once
// What a SmartConfig task tells its owner. Called on the task's threads: a new
// device on the listener thread, the sleep start on the thread that runs
// executeForResults. Implementations move to their own queue.
#include "setup/wifi/SmartConfigResult.hpp"

class SmartConfigDelegate {
 public:
  virtual ~SmartConfigDelegate() = default;
  // A new device answered (each device once).
  virtual void onSmartConfigResultAddedWithResult(const SmartConfigResult& result) = 0;
  // The sending window ended without the expected devices; the final wait begins.
  virtual void onSmartConfigSleepStart() = 0;
};
