/*
 * Runs one SmartConfig exchange. executeForResults, on a worker, builds the payloads and launches
 * listen() on a global queue. It then repeats send windows of guide and data codes until the
 * listener succeeds, an interrupt arrives or the repeats run out. Afterwards it clears the
 * password, waits for late replies if needed, and finish() blocks until the listener ends before
 * closing both sockets. The three threads share isInterrupt_, the wake flag under conditionMutex_,
 * results under resultsMutex_ and the delegate under delegateMutex_.
 */
#include "setup/wifi/SmartConfigTask.hpp"

#include <climits>

#include "platform/Dispatch.hpp"
#include "platform/WorkerClock.hpp"
#include "platform/ui/Application.hpp"
#include "setup/smartconfig/SCLog.hpp"
#include "setup/smartconfig/SCUDPSocketClient.hpp"
#include "setup/smartconfig/SCUDPSocketServer.hpp"
#include "setup/smartconfig/SC_NetUtil.hpp"
#include "setup/wifi/SmartConfigGenerator.hpp"
#include "setup/wifi/SmartConfigReply.hpp"

namespace {

// Monotonic seconds: the windows must not move with the wall clock. Tests
// move them on the worker clock's test clock.
double nowSeconds() { return platform::WorkerClock::now(); }

// Converts milliseconds to seconds: 1500 gives 1.5.
double seconds(int milliseconds) { return milliseconds / 1000.0; }

// The application's background time is asked for and ended on the main queue,
// where the application object lives.
void beginBackgroundTask(const std::shared_ptr<int>& identifier) {
  // The identifier lives in a shared int, so the end call reads the value the begin call stored,
  // even though both run later on the main queue.
  scLog("SmartConfigTask beginBackgroundTask() entrance");
  platform::DispatchQueue::main().async(
      [identifier] { *identifier = platform::ui::Application::shared().beginBackgroundTask("SmartConfigTask"); });
}

void endBackgroundTask(const std::shared_ptr<int>& identifier) {
  scLog("SmartConfigTask endBackgroundTask() entrance");
  platform::DispatchQueue::main().async([identifier] {
    platform::ui::Application::shared().endBackgroundTask(*identifier);
    *identifier = 0;
  });
}

}  // namespace

std::shared_ptr<SmartConfigTask> SmartConfigTask::initWithApSsid(const std::string& apSsid,
                                                                 const std::string& apBssid,
                                                                 const std::optional<platform::SecretText>& apPwd) {
  scLog(std::string("Welcome SmartConfig ") + kVersion);
  // An empty SSID gives null instead of a task, and callers check for it.
  if (apSsid.empty()) {
    scLog("SmartConfigTask initWithApSsid() apSsid shouldn't be null or empty");
    return nullptr;
  }
  return std::shared_ptr<SmartConfigTask>(
      new SmartConfigTask(apSsid, apBssid, apPwd ? *apPwd : platform::SecretText()));
}

std::shared_ptr<SmartConfigTask> SmartConfigTask::initWithApSsid(const std::string& apSsid,
                                                                 const std::string& apBssid,
                                                                 const std::optional<platform::SecretText>& apPwd,
                                                                 int timeoutMillisecond) {
  auto task = initWithApSsid(apSsid, apBssid, apPwd);
  // The timeout override applies only when a task was built.
  if (task) task->parameter_.setWaitUdpTotalMillisecond(timeoutMillisecond);
  return task;
}

SmartConfigTask::SmartConfigTask(const std::string& apSsid, const std::string& apBssid, platform::SecretText apPwd)
    : apSsid_(apSsid), apBssid_(apBssid), apPwd_(std::move(apPwd)) {
  scLog("SmartConfigTask init");
  const std::optional<std::string> ipv4 = SC_NetUtil::getLocalIPv4();
  // IPv4 is used only when the local IPv4 address is private; otherwise the task works over IPv6.
  parameter_.isIPv4Supported = SC_NetUtil::isIPv4PrivateAddr(ipv4);
  client_ = SCUDPSocketClient::create();
  server_ = SCUDPSocketServer::create(parameter_.getPortListening(), parameter_.getWaitUdpTotalMillisecond());
  if (server_) {
    parameter_.portListening6 = server_->port();
    // The IPv4 listening port is recorded only when IPv4 is in use. The IPv6 port is always taken
    // from the server.
    if (parameter_.isIPv4Supported) parameter_.portListening4 = server_->port();
    scLog("SmartConfigTask app server port is " + std::to_string(server_->port()));
  }
  // The address sent to devices is the local IPv4 address, or an IPv6 form built from the
  // listening port.
  localInetAddrData_ = parameter_.isIPv4Supported
                           ? SC_NetUtil::getLocalInetAddress4ByAddr(*ipv4)
                           : SC_NetUtil::getLocalInetAddress6ByPort(static_cast<uint16_t>(parameter_.portListening6));
  scLog("SmartConfigTask executeForResult() localInetAddr: " +
        SC_NetUtil::descriptionInetAddr4ByData(localInetAddrData_).value_or(""));
}

SmartConfigTask::~SmartConfigTask() = default;

// Gives 0 when no server was created.
int SmartConfigTask::listeningPort() const { return server_ ? server_->port() : 0; }

void SmartConfigTask::setSmartConfigDelegate(std::weak_ptr<SmartConfigDelegate> delegate) {
  std::lock_guard lock(delegateMutex_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<SmartConfigDelegate> SmartConfigTask::delegate() {
  std::lock_guard lock(delegateMutex_);
  return delegate_.lock();
}

std::vector<SmartConfigResult> SmartConfigTask::executeForResults(int expectTaskResultCount) {
  // exchange makes this one-shot: a second call, even a concurrent one, returns an empty list at
  // once.
  if (isExecutedAlready_.exchange(true)) {
    scLog("SmartConfigTask __checkTaskValid() fail, the task could be executed only once");
    return {};
  }
  // A count below 1 becomes INT_MAX, so the listener stops only on timeout or interrupt. For
  // example, -1 becomes INT_MAX, while 3 stays 3.
  parameter_.expectTaskResultCount = expectTaskResultCount >= 1 ? expectTaskResultCount : INT_MAX;
  auto generator = std::make_unique<SmartConfigGenerator>(apSsid_, apBssid_, apPwd_.text(), localInetAddrData_, true);
  const uint8_t expectOneByte = SmartConfigReply::expectedFirstByte(apSsid_, apPwd_.text());
  if (server_) {
    {
      std::lock_guard lock(conditionMutex_);
      // The flag is reset before the listener launches, so finish() waits for this run's listener.
      listenerDone_ = false;
    }
    // The listener holds a shared_ptr to the task, so the task outlives every caller's reference
    // until listening ends.
    auto self = shared_from_this();
    const size_t length = static_cast<size_t>(parameter_.getResultTotalLen());
    platform::DispatchQueue::global().async([self, length, expectOneByte] { self->listen(length, expectOneByte); });
  }
  bool succeeded = false;
  // Each attempt is one full send window; the loop stops after totalRepeatTime attempts or the
  // first success.
  for (int i = 0; i < parameter_.totalRepeatTime && !succeeded; ++i) succeeded = execute(*generator);
  // Sending is over: the codings of the password, and the password, go.
  generator.reset();
  apPwd_ = platform::SecretText();
  // Sending ended without enough devices and without a cancel, so the task waits once more for
  // late replies, then stops the listener.
  if (!succeeded && !isInterrupt_) {
    sleep(parameter_.waitUdpReceivingMillisecond);
    interruptInternal();
  }
  finish();
  return resultList();
}

SmartConfigResult SmartConfigTask::executeForResult() {
  auto results = executeForResults(1);
  // resultList is never empty, since it adds a failure result when nothing answered, so front()
  // always has a value.
  return results.empty() ? SmartConfigResult{} : results.front();
}

bool SmartConfigTask::execute(const SmartConfigGenerator& generator) {
  const double start = nowSeconds();
  const double window = seconds(parameter_.waitUdpSendingMillisecond);
  double current = start;
  // None yet: a run always opens with the guide phase (an origin set one cycle
  // back could, by rounding, fall a hair short of a cycle and open with data).
  std::optional<double> lastGuide;
  const auto& data = generator.getDCBytes2();
  size_t index = 0;
  while (!isInterrupt_) {
    if (!client_) {
      // With no client, the thread blocks until the window closes or a wake-up arrives, rather
      // than spinning.
      waitForWakeUp(start + window);  // nothing can be sent; keep the window
    } else if (!lastGuide || current - *lastGuide >= seconds(parameter_.timeoutTotalCodeMillisecond)) {
      sendGuidePhase(generator, current, start);
      lastGuide = current;
    } else if (!data.empty()) {
      // Three data payloads go out per pass, starting at index, so guide phases interrupt the data
      // only between groups.
      client_->sendDataWithBytesArray2(data, index, 3, parameter_.getTargetHostname(), parameter_.getTargetPort(),
                                       parameter_.intervalDataCodeMillisecond);
      // The index wraps around: with 12 payloads it runs 0, 3, 6, 9, 0, and with 10 payloads 9 is
      // followed by 2.
      index = (index + 3) % data.size();
    }
    current = nowSeconds();
    // The window is measured from the run's start, not from the last guide phase.
    if (current - start > window) break;
  }
  // isSuc_ is written only by the listener when it finishes, so this is true only once enough
  // devices have answered.
  return isSuc_;
}

void SmartConfigTask::sendGuidePhase(const SmartConfigGenerator& generator, double phaseStart, double runStart) {
  scLog("SmartConfigTask __execute() send gc code ");
  const double guide = seconds(parameter_.timeoutGuideCodeMillisecond);
  const double window = seconds(parameter_.waitUdpSendingMillisecond);
  // A guide phase ends at its own duration or at the run window, whichever comes first.
  while (!isInterrupt_ && nowSeconds() - phaseStart < guide) {
    client_->sendDataWithBytesArray2(generator.getGCBytes2(), parameter_.getTargetHostname(),
                                     parameter_.getTargetPort(), parameter_.intervalGuideCodeMillisecond);
    if (nowSeconds() - runStart > window) break;
  }
}

void SmartConfigTask::listen(size_t expectDataLength, uint8_t expectOneByte) {
  auto backgroundTask = std::make_shared<int>(0);
  beginBackgroundTask(backgroundTask);
  scLog("SmartConfigTask __listenAsyn() start an asyn listen task");
  const double start = nowSeconds();
  scLog("SmartConfigTask __listenAsyn() expectOneByte: " + std::to_string(expectOneByte));
  const size_t expected = static_cast<size_t>(parameter_.expectTaskResultCount);
  // The loop ends when enough results arrive, or when the task is interrupted, either by
  // interrupt() or by the sender's final wait.
  while (resultCount() < expected && !isInterrupt_) {
    auto bytes = parameter_.isIPv4Supported ? server_->receiveSpecLenBytes4(expectDataLength)
                                            : server_->receiveSpecLenBytes6(expectDataLength);
    // A failed receive reads as 255. If 255 is also the expected byte, the null is caught after
    // the timeout update below.
    const uint8_t receiveOneByte = bytes ? (*bytes)[0] : 255;
    if (receiveOneByte != expectOneByte) {
      scLog("SmartConfigTask __listenAsyn() receive rubbish message, just ignore");
      continue;
    }
    scLog("SmartConfigTask __listenAsyn() receive correct broadcast");
    // The remaining time is the total budget minus the time elapsed. A total of 58000 ms with 20.5
    // s elapsed leaves 37500 ms.
    const int remaining =
        parameter_.getWaitUdpTotalMillisecond() - static_cast<int>((nowSeconds() - start) * 1000);
    if (remaining < 0) {
      scLog("SmartConfigTask __listenAsyn() smartConfig timeout");
      break;
    }
    scLog("SmartConfigTask __listenAsyn() socketServer's new timeout is " + std::to_string(remaining) +
          " milliseconds");
    // The socket timeout shrinks with each good reply, so the whole listen stays within the total
    // budget.
    server_->setSocketTimeout(remaining);
    if (!bytes) continue;
    if (auto reply = SmartConfigReply::parse(*bytes, static_cast<size_t>(parameter_.getIpLen())))
      putResult(reply->bssid, reply->ipAddrData);
  }
  isSuc_ = resultCount() >= expected;
  // Finishing the listener also stops the sender and wakes a sleeping worker.
  interruptInternal();
  scLog("SmartConfigTask __listenAsyn() finish");
  endBackgroundTask(backgroundTask);
  {
    std::lock_guard lock(conditionMutex_);
    // The flag is set under the mutex, then waiters are notified, so finish() cannot miss it.
    listenerDone_ = true;
  }
  condition_.notify_all();
}

void SmartConfigTask::putResult(const std::string& bssid, const platform::Bytes& address) {
  SmartConfigResult result;
  {
    std::lock_guard lock(resultsMutex_);
    // Replies are counted per BSSID, and a device is reported only once its count reaches the
    // threshold.
    const int count = ++bssidTaskSucCount_[bssid];
    scLog("SmartConfigTask __putSmartConfigResult(): count = " + std::to_string(count));
    if (count < parameter_.thresholdSucBroadcastCount) {
      scLog("SmartConfigTask __putSmartConfigResult(): count = " + std::to_string(count) + ", isn't enough");
      return;
    }
    for (const auto& r : results_)
      if (r.bssid == bssid) return;  // each device is reported once
    scLog("SmartConfigTask __putSmartConfigResult(): put one more result");
    result.isSuc = true;
    result.bssid = bssid;
    result.ipAddrData = address;
    results_.push_back(result);
  }
  // Only the listener adds results, so callbacks keep the order of arrival.
  if (auto d = delegate()) d->onSmartConfigResultAddedWithResult(result);
}

size_t SmartConfigTask::resultCount() {
  std::lock_guard lock(resultsMutex_);
  return results_.size();
}

std::vector<SmartConfigResult> SmartConfigTask::resultList() {
  std::lock_guard lock(resultsMutex_);
  if (results_.empty()) {
    SmartConfigResult failure;
    // The failure result records whether interrupt() was called. It stays in results_, so later
    // calls return the same list.
    failure.isCancelled = isCancelled_;
    results_.push_back(failure);
  }
  return results_;
}

void SmartConfigTask::sleep(int milliseconds) {
  // The delegate hears of the wait before it begins.
  if (auto d = delegate()) d->onSmartConfigSleepStart();
  scLog("SmartConfigTask __sleep() start");
  const bool signalled = waitForWakeUp(nowSeconds() + seconds(milliseconds));
  scLog(std::string("SmartConfigTask __sleep() end, receive signal is ") + (signalled ? "YES" : "NO"));
}

bool SmartConfigTask::waitForWakeUp(double untilSeconds) {
  std::unique_lock lock(conditionMutex_);
  // Returns whether the wake flag was set before the deadline. The predicate guards against
  // spurious wake-ups.
  return platform::WorkerClock::waitUntil(lock, condition_, untilSeconds, [this] { return isWakeUp_; });
}

void SmartConfigTask::notify() {
  scLog("SmartConfigTask __notify()");
  {
    std::lock_guard lock(conditionMutex_);
    // The flag is set under the mutex, so a waiter that checks it just before blocking cannot miss
    // the notify.
    isWakeUp_ = true;
  }
  condition_.notify_all();
}

void SmartConfigTask::interruptInternal() {
  // The flag comes first, then the sockets are interrupted to unblock any pending send or receive,
  // and finally waiters are woken.
  isInterrupt_ = true;
  if (client_) client_->interrupt();
  if (server_) server_->interrupt();
  notify();
}

void SmartConfigTask::interrupt() {
  scLog("SmartConfigTask interrupt()");
  // This is set before the interrupt, so the failure result built afterwards shows the cancel.
  isCancelled_ = true;
  interruptInternal();
}

void SmartConfigTask::finish() {
  {
    std::unique_lock lock(conditionMutex_);
    // Blocks until the listener has set its done flag.
    condition_.wait(lock, [this] { return listenerDone_; });
  }
  // Both threads have left the sockets.
  if (server_) server_->close();
  if (client_) client_->close();
}
