#pragma once
// One SmartConfig run: sends the home network's details as datagram lengths
// to the multicast groups for the sending window, listens for device replies,
// reports each new device once, and ends when the expected devices answered,
// the windows ran out, or it was interrupted. A task runs once.
//
// Invariants:
//  - the password and everything derived from it stay out of every log line,
//    and are kept only while the run lasts: every copy and coding of it is
//    cleared before its memory is let go, the task's own when the run ends;
//  - the sockets are closed only after the sender and the listener have both
//    left them (executeForResults waits for the listener);
//  - the delegate is held weakly: its owner holds the task;
//  - results and per-device reply counts change only under resultsMutex_, and
//    no callback runs under a lock.
//
// Transitions (all flags atomic):
//   made --executeForResults()--> sending            executeForResults, execute
//   sending --enough devices--> done                 listen (sets isSuc_, interruptInternal)
//   sending --window over--> final wait               executeForResults -> sleep (onSmartConfigSleepStart)
//   final wait --enough devices / wait over--> done   listen -> notify / sleep deadline, interruptInternal
//   any --interrupt()--> done (isCancelled)          interrupt -> interruptInternal (wakes the listener)
//
// Threads: made on any thread; executeForResults blocks its caller for the
// whole run; the listener runs on the global queue; interrupt() and
// isCancelled() from any thread.
//
// Time: the windows, the final wait and the pauses between datagrams are
// measured on the worker clock (platform/WorkerClock): real monotonic time in
// the application, virtual time that a test steps. The listener's socket
// time-out stays the kernel's; it only bounds a receive, the window ends the
// run.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/SecureClear.hpp"
#include "setup/smartconfig/SCTaskParameter.hpp"
#include "setup/wifi/SmartConfigDelegate.hpp"
#include "setup/wifi/SmartConfigResult.hpp"

class SCUDPSocketClient;
class SCUDPSocketServer;
class SmartConfigGenerator;

class SmartConfigTask : public std::enable_shared_from_this<SmartConfigTask> {
 public:
  static constexpr const char* kVersion = "v0.3.5.3";

  // None (reported) when the SSID is empty. A missing password is empty.
  static std::shared_ptr<SmartConfigTask> initWithApSsid(const std::string& apSsid, const std::string& apBssid,
                                                         const std::optional<platform::SecretText>& apPwd);
  // The same, then the whole time-out (sending window plus final wait).
  static std::shared_ptr<SmartConfigTask> initWithApSsid(const std::string& apSsid, const std::string& apBssid,
                                                         const std::optional<platform::SecretText>& apPwd,
                                                         int timeoutMillisecond);
  ~SmartConfigTask();

  // Before executeForResults.
  void setSmartConfigDelegate(std::weak_ptr<SmartConfigDelegate> delegate);
  // Blocks for the run; n < 1 waits for every device that answers. Returns
  // the devices in order of arrival, or one failure result. A second call is
  // refused (reported) and returns nothing.
  std::vector<SmartConfigResult> executeForResults(int expectTaskResultCount);
  SmartConfigResult executeForResult();
  void interrupt();
  bool isCancelled() const { return isCancelled_; }

  const SCTaskParameter& parameter() const { return parameter_; }
  // The port replies are expected on (0 when no listener could be set up).
  int listeningPort() const;

 private:
  SmartConfigTask(const std::string& apSsid, const std::string& apBssid, platform::SecretText apPwd);
  bool execute(const SmartConfigGenerator& generator);
  void sendGuidePhase(const SmartConfigGenerator& generator, double phaseStart, double runStart);
  void listen(size_t expectDataLength, uint8_t expectOneByte);
  void putResult(const std::string& bssid, const platform::Bytes& address);
  std::vector<SmartConfigResult> resultList();
  size_t resultCount();
  void sleep(int milliseconds);
  bool waitForWakeUp(double untilSeconds);
  void notify();
  void interruptInternal();
  void finish();
  std::shared_ptr<SmartConfigDelegate> delegate();

  const std::string apSsid_, apBssid_;
  platform::SecretText apPwd_;  // until the run ends
  SCTaskParameter parameter_;
  std::unique_ptr<SCUDPSocketClient> client_;
  std::unique_ptr<SCUDPSocketServer> server_;
  platform::Bytes localInetAddrData_;

  std::mutex resultsMutex_;
  std::vector<SmartConfigResult> results_;
  std::map<std::string, int> bssidTaskSucCount_;

  std::mutex conditionMutex_;
  std::condition_variable condition_;
  bool isWakeUp_ = false;    // under conditionMutex_
  bool listenerDone_ = true;  // under conditionMutex_

  std::atomic<bool> isSuc_{false}, isInterrupt_{false}, isExecutedAlready_{false}, isCancelled_{false};
  std::mutex delegateMutex_;
  std::weak_ptr<SmartConfigDelegate> delegate_;
};
