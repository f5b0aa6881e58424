// SmartConfig runs against simulated devices on loopback, with the windows
// scaled down (sim/wifi/SmartConfigLoopback: datagrams 1 ms apart, a 10 ms
// guide phase in every 100 ms cycle) and on the worker clock's test clock: the
// test moves time a millisecond at a time, once the run waits for it, so a run
// sends the same datagrams every time and no test waits for a window to pass.
// The simulated devices and the run's listener read on threads of their own,
// in real time, as a device beside the phone would: the test moves the clock
// only once they have taken what was sent (the datagrams the run paused
// after, but for a few its device's socket holds while the run still sends;
// the replies a test waits for), so a window never closes on a datagram or a
// reply still unread, however busy the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>

#include "platform/Settings.hpp"
#include "platform/WorkerClock.hpp"
#include "platform/ui/Application.hpp"
#include "setup/smartconfig/SCDatumCode.hpp"
#include "setup/smartconfig/SCTaskParameter.hpp"
#include "setup/wifi/SmartConfigGenerator.hpp"
#include "setup/wifi/SmartConfigTask.hpp"
#include "tests/setup/wifi/SmartConfigFixture.hpp"

using platform::Bytes;
using platform::Settings;
using platform::WorkerClock;

namespace {

class RecordingDelegate : public SmartConfigDelegate {
 public:
  void onSmartConfigResultAddedWithResult(const SmartConfigResult& result) override {
    std::lock_guard lock(mutex);
    added.push_back(result);
  }
  void onSmartConfigSleepStart() override {
    std::lock_guard lock(mutex);
    ++sleepStarts;
    sleepStartedAt = WorkerClock::now();
  }
  size_t addedCount() {
    std::lock_guard lock(mutex);
    return added.size();
  }
  std::mutex mutex;
  std::vector<SmartConfigResult> added;
  int sleepStarts = 0;
  double sleepStartedAt = 0;
};

// Bounds on the stepping: more steps than any window here has milliseconds,
// and real time for a simulated device to hear and answer.
constexpr int kMaxSteps = 200'000;
constexpr int kDeviceMilliseconds = 5000;
// Datagrams the device may still have to read while the run sends (far
// fewer than its socket holds).
constexpr size_t kDatagramLag = 16;

}  // namespace

class SmartConfigTaskTest : public razad_test::SmartConfigFixture {
 protected:
  void SetUp() override {
    SmartConfigFixture::SetUp();
    WorkerClock::useTestClock();
  }
  // A run a failed check left behind is cancelled and let go on the real clock.
  void TearDown() override {
    if (run_.valid()) {
      task_->interrupt();
      WorkerClock::useRealClock();
      run_.wait();
    }
    SmartConfigFixture::TearDown();
  }

  std::shared_ptr<SmartConfigTask> makeTask(const std::string& ssid = "home-net",
                                            const std::string& password = "secret-pass") {
    auto task = SmartConfigTask::initWithApSsid(ssid, "c:a:3:44:5:66", password);
    if (task) task->setSmartConfigDelegate(delegate);
    return task;
  }

  // Starts the run on a thread of its own; the clock stands still until the
  // test steps it.
  void start(const std::shared_ptr<SmartConfigTask>& task, int expectTaskResultCount) {
    task_ = task;
    startedAt = WorkerClock::now();
    run_ = std::async(std::launch::async, [task, expectTaskResultCount] {
      return task->executeForResults(expectTaskResultCount);
    });
  }
  bool returned() { return run_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

  // The simulated device(s) the run's datagrams reach; the clock steps wait
  // for them.
  sim::SimSmartConfigDevice& startDevices(sim::SimSmartConfigDevice::Options options = {}) {
    device_ = &SmartConfigFixture::startDevices(std::move(options));
    return *device_;
  }

  // Moves the clock one millisecond each time the run waits for it, until
  // `done` holds or the run has returned (bounded). Returns whether `done` holds.
  // While the run sends, it pauses after each datagram: the clock moves on
  // only while the device has read all but the last few datagrams (the
  // socket holds those), and once the run stops sending, all of them.
  bool stepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxSteps && !done() && !returned(); ++i) {
      if (!WorkerClock::waitForWaiters(1, 0.01)) continue;
      awaitTheDatagramsSent();
      WorkerClock::advance(0.001);
      ++steps_;
    }
    return done();
  }

  // With the run waiting: while it sends (the final wait has not begun), that
  // is a pause after one more datagram. Waits until the device has read the
  // datagrams sent, all but kDatagramLag of them while the run still sends.
  // A device that falls silent fails the test once, and the run then goes on
  // unwatched.
  void awaitTheDatagramsSent() {
    if (!device_ || !watchingDatagrams_) return;
    bool sending = false;
    {
      std::lock_guard lock(delegate->mutex);
      sending = delegate->sleepStarts == 0;
    }
    if (sending) ++pauses_;
    awaitDatagramsRead(sending ? kDatagramLag : 0);
  }

  void awaitDatagramsRead(size_t lag) {
    if (!device_ || !watchingDatagrams_ || pauses_ <= lag) return;
    if (!device_->waitForDatagrams(pauses_ - lag, kDeviceMilliseconds)) {
      ADD_FAILURE() << "the device read " << device_->datagramCount() << " of " << pauses_ - lag << " datagrams";
      watchingDatagrams_ = false;
    }
  }

  // For a run told to stop: steps it to its end, which comes at the end of
  // the pause between datagrams that it is in (one step), so it sends nothing
  // more and begins no final wait; its results.
  std::vector<SmartConfigResult> finishAtItsNextStep() {
    const int before = steps_;
    auto results = finish();
    EXPECT_LE(steps_ - before, 1) << "steps the run took to end once stopped";
    return results;
  }

  // Steps the run to its end and returns its results. A run that does not end
  // within the bound fails the test and is cancelled on the real clock.
  std::vector<SmartConfigResult> finish() {
    if (!stepUntil([this] { return returned(); })) {
      ADD_FAILURE() << "the run did not end within " << kMaxSteps << " steps";
      task_->interrupt();
      WorkerClock::useRealClock();
    }
    awaitDatagramsRead(0);  // every datagram the run sent, each followed by a pause
    return run_.get();
  }

  // A run whose devices answer: stepped until the device has the whole datum,
  // then, with the clock still, until `replies` answers left the device and
  // the run's listener has reported the `reported` devices among them.
  std::vector<SmartConfigResult> runAnswered(const std::shared_ptr<SmartConfigTask>& task, int expectTaskResultCount,
                                             sim::SimSmartConfigDevice& device, size_t replies = 1,
                                             size_t reported = 1) {
    start(task, expectTaskResultCount);
    EXPECT_TRUE(stepUntil([&] { return device.decoded().has_value(); }));
    EXPECT_TRUE(device.waitForReplies(replies, kDeviceMilliseconds));
    EXPECT_TRUE(runUntil([&] { return delegate->addedCount() >= reported; }, "the listener's reports"));
    return finish();
  }

  double elapsed() const { return WorkerClock::now() - startedAt; }

  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  double startedAt = 0;

 private:
  std::shared_ptr<SmartConfigTask> task_;
  std::future<std::vector<SmartConfigResult>> run_;
  int steps_ = 0;  // the clock's moves
  sim::SimSmartConfigDevice* device_ = nullptr;
  size_t pauses_ = 0;  // pauses of the run after a datagram, each one let go
  bool watchingDatagrams_ = true;
};

TEST(SmartConfigParameters, DefaultsAndDerivedValues) {
  Settings::reset();
  SCTaskParameter p;
  EXPECT_EQ(p.intervalGuideCodeMillisecond, 8);
  EXPECT_EQ(p.timeoutGuideCodeMillisecond, 2000);
  EXPECT_EQ(p.timeoutTotalCodeMillisecond, 6000);
  EXPECT_EQ(p.getWaitUdpTotalMillisecond(), 60000);
  EXPECT_EQ(p.getPortListening(), 18266);
  EXPECT_EQ(p.getTargetPort(), 7001);
  EXPECT_EQ(p.getResultTotalLen(), 11);
  p.isIPv4Supported = false;
  EXPECT_EQ(p.getResultTotalLen(), 23);
  EXPECT_EQ(p.getIpLen(), 16);
  EXPECT_EQ(p.getPortListening(), 0);
  EXPECT_EQ(p.getTargetHostname(), "ff02::1%en0");

  EXPECT_FALSE(p.setWaitUdpTotalMillisecond(20999));
  EXPECT_EQ(p.waitUdpSendingMillisecond, 45000);
  EXPECT_TRUE(p.setWaitUdpTotalMillisecond(21000));
  EXPECT_EQ(p.waitUdpSendingMillisecond, 6000);
}

TEST(SmartConfigParameters, MulticastGroupsRotateThroughOneProcessCounter) {
  Settings::reset();
  SCTaskParameter::resetDatagramCount();
  SCTaskParameter first, second;
  EXPECT_EQ(first.getTargetHostname(), "234.1.1.1");
  EXPECT_EQ(first.getTargetHostname(), "234.2.2.2");
  EXPECT_EQ(second.getTargetHostname(), "234.3.3.3");  // a second task continues the sequence
  for (int i = 4; i <= 100; ++i) first.getTargetHostname();
  EXPECT_EQ(second.getTargetHostname(), "234.1.1.1");
  Settings::set("smartconfig.targetHost", "127.0.0.1");
  EXPECT_EQ(second.getTargetHostname(), "127.0.0.1");
  Settings::reset();
}

TEST_F(SmartConfigTaskTest, RefusesAnEmptySsidAndASecondRun) {
  EXPECT_FALSE(SmartConfigTask::initWithApSsid("", "", "pw"));
  EXPECT_TRUE(logMentions("apSsid shouldn't be null or empty"));
  auto& device = startDevices();
  auto task = makeTask();
  ASSERT_TRUE(task);
  EXPECT_TRUE(runAnswered(task, 1, device).at(0).isSuc);
  EXPECT_TRUE(task->executeForResults(1).empty());
  EXPECT_TRUE(logMentions("the task could be executed only once"));
}

TEST_F(SmartConfigTaskTest, OneDeviceAnsweringEndsTheRunWithoutTheFinalWait) {
  scaleWindows(/*sendingMs=*/5000, /*receivingMs=*/5000);
  sim::SimWifiDevice fan;
  fan.answerAfterMilliseconds = 250;  // "after 10 s"
  auto& device = startDevices({false, {fan}});
  auto task = makeTask();
  ASSERT_TRUE(task);
  EXPECT_TRUE(task->parameter().isIPv4Supported);
  start(task, 1);
  ASSERT_TRUE(stepUntil([&] { return device.decoded().has_value(); }));
  // With the clock still, the device answers, and the listener, which has the
  // one device expected, stops the run and gives back its background time.
  ASSERT_TRUE(runUntil([] { return platform::ui::Application::shared().backgroundTasksEnded() == 1; },
                       "the listener's end"));
  auto results = finishAtItsNextStep();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].isSuc);
  EXPECT_EQ(results[0].bssid, "18fe34a1b2c3");
  EXPECT_EQ(results[0].addressText(), "192.168.1.40");
  EXPECT_EQ(delegate->added.size(), 1u);
  EXPECT_EQ(delegate->sleepStarts, 0);
  EXPECT_FALSE(task->isCancelled());
  // The device read what the phone sent.
  auto datum = device.decoded();
  ASSERT_TRUE(datum);
  EXPECT_EQ(datum->ssid, "home-net");
  EXPECT_EQ(datum->password, "secret-pass");
  EXPECT_EQ(datum->address, (Bytes{192, 168, 1, 5}));
}

TEST_F(SmartConfigTaskTest, NobodyAnsweringSendsTheWholeWindowThenWaits) {
  scaleWindows(/*sendingMs=*/1500, /*receivingMs=*/150);
  sim::SimWifiDevice quiet;
  quiet.silent = true;
  auto& device = startDevices({false, {quiet}});
  auto task = makeTask();
  start(task, 1);
  auto results = finish();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuc);
  EXPECT_FALSE(results[0].isCancelled);
  EXPECT_FALSE(results[0].bssid);
  EXPECT_EQ(delegate->sleepStarts, 1);
  EXPECT_GE(delegate->sleepStartedAt - startedAt, 1.5);
  EXPECT_LT(delegate->sleepStartedAt - startedAt, 1.5 + 0.02);  // the window's last datagrams, no more
  EXPECT_GE(elapsed(), 1.5 + 0.15);
  EXPECT_TRUE(device.decoded());  // it was sent all along
  // The listener asked for background time and gave it back on the main queue.
  drain();
  EXPECT_EQ(platform::ui::Application::shared().backgroundTasksBegun(), 1);
  EXPECT_EQ(platform::ui::Application::shared().backgroundTasksEnded(), 1);
}

// A millisecond after each datagram: the guide code for the 10 ms of its
// phase (three rounds of four, the last one begun at 8 ms), then the data
// codes until the 100 ms cycle is over, then the guide code again.
TEST_F(SmartConfigTaskTest, TheFirstCycleIsTheGuidePhaseThenTheDataInOrder) {
  sim::SimWifiDevice quiet;
  quiet.silent = true;
  auto& device = startDevices({false, {quiet}});
  auto task = makeTask();
  start(task, 1);
  ASSERT_TRUE(stepUntil([&] { return device.datagramCount() >= 120; }));
  task->interrupt();
  finish();

  const SmartConfigGenerator generator("home-net", "c:a:3:44:5:66", "secret-pass", Bytes{192, 168, 1, 5}, true);
  const auto& guide = generator.getGCBytes2();
  const auto& data = generator.getDCBytes2();
  ASSERT_EQ(guide.size(), 4u);
  std::vector<size_t> expected;
  for (int round = 0; round < 3; ++round)
    for (const auto& code : guide) expected.push_back(code.size());
  // Three data codes a call, fewer at the end of the list, which starts over
  // where three further on falls; each takes its millisecond.
  ASSERT_FALSE(data.empty());
  for (size_t at = 12, index = 0; at < 100; index = (index + 3) % data.size())
    for (size_t i = index; i < std::min(index + 3, data.size()); ++i, ++at) expected.push_back(data[i].size());
  for (const auto& code : guide) expected.push_back(code.size());
  auto lengths = device.lengths();
  ASSERT_GE(lengths.size(), expected.size());
  lengths.resize(expected.size());
  EXPECT_EQ(lengths, expected);
}

TEST_F(SmartConfigTaskTest, InterruptDuringSendingCancelsWithoutTheFinalWait) {
  scaleWindows(/*sendingMs=*/20000, /*receivingMs=*/20000);
  sim::SimWifiDevice quiet;
  quiet.silent = true;
  auto& device = startDevices({false, {quiet}});
  auto task = makeTask();
  start(task, 1);
  ASSERT_TRUE(stepUntil([&] { return device.datagramCount() >= 10; }));
  task->interrupt();
  auto results = finishAtItsNextStep();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuc);
  EXPECT_TRUE(results[0].isCancelled);
  EXPECT_TRUE(task->isCancelled());
  EXPECT_EQ(delegate->sleepStarts, 0);
  // Nothing is sent once the run has returned.
  const size_t sent = device.datagramCount();
  task->interrupt();
  WorkerClock::advance(1);
  EXPECT_EQ(device.datagramCount(), sent);
}

TEST_F(SmartConfigTaskTest, RepliesAreFilteredCountedAndReportedOncePerDevice) {
  Settings::set("smartconfig.thresholdSucBroadcastCount", "2");
  sim::SimWifiDevice once, twice, wrong;
  once.mac = {0x0a, 0, 0, 0, 0, 1};
  twice.mac = {0x0a, 0, 0, 0, 0, 2};
  twice.replyCount = 3;
  wrong.mac = {0x0a, 0, 0, 0, 0, 3};
  wrong.replyCount = 3;
  wrong.firstByte = 99;
  auto& device = startDevices({false, {once, twice, wrong}});
  auto task = makeTask();
  // Every device that answers: the run goes on to the end of its windows.
  auto results = runAnswered(task, 0, device, 7);
  ASSERT_EQ(device.repliesSent(), 7u);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].bssid, "0a0000000002");  // reported on its second valid reply, once
  EXPECT_EQ(delegate->added.size(), 1u);
  EXPECT_EQ(delegate->sleepStarts, 1);  // the run waited for more
}

TEST_F(SmartConfigTaskTest, TwoDevicesAnswerOneRun) {
  sim::SimWifiDevice gateway, fan;
  gateway.mac = {0x24, 0x0a, 0xc4, 0, 0, 1};
  gateway.address = {192, 168, 1, 41};
  fan.answerAfterMilliseconds = 100;
  auto& device = startDevices({false, {gateway, fan}});
  auto task = makeTask("Wohnung \xC3\xBC", "");
  auto results = runAnswered(task, 2, device, 2, 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].bssid, "240ac4000001");
  EXPECT_EQ(results[0].addressText(), "192.168.1.41");
  EXPECT_EQ(results[1].bssid, "18fe34a1b2c3");
  EXPECT_EQ(device.decoded()->ssid, "Wohnung \xC3\xBC");
  EXPECT_EQ(device.decoded()->password, "");
  EXPECT_EQ(delegate->sleepStarts, 0);
}

TEST_F(SmartConfigTaskTest, WithoutAPrivateAddressTheRunUsesIpv6) {
  SC_WifiUtil::setAddressProvider([] { return SC_WifiUtil::Addresses{{"en0/ipv4", "127.0.0.1"}}; });
  Settings::set("smartconfig.targetHost", "::1");
  sim::SimWifiDevice fan;
  fan.address = Bytes(16, 0);
  fan.address[0] = 0xfe;
  fan.address[1] = 0x80;
  fan.address[15] = 7;
  auto& device = startDevices({true, {fan}});
  auto task = makeTask();
  ASSERT_FALSE(task->parameter().isIPv4Supported);
  ASSERT_GT(task->listeningPort(), 0);
  EXPECT_EQ(task->parameter().portListening6, task->listeningPort());
  auto results = runAnswered(task, 1, device);
  ASSERT_TRUE(results[0].isSuc);
  EXPECT_EQ(results[0].addressText(), "fe80:0000:0000:0000:0000:0000:0000:0007");
}

TEST_F(SmartConfigTaskTest, NoListenerStillSendsTheWholeWindow) {
  Settings::set("smartconfig.listenAddress4", "bad");
  scaleWindows(/*sendingMs=*/200, /*receivingMs=*/100);
  auto& device = startDevices();
  auto task = makeTask();
  EXPECT_EQ(task->listeningPort(), 0);
  start(task, 1);
  auto results = finish();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuc);
  EXPECT_EQ(delegate->sleepStarts, 1);
  EXPECT_GE(elapsed(), 0.2 + 0.1);
  EXPECT_GT(device.datagramCount(), 0u);
}

TEST_F(SmartConfigTaskTest, NoPasswordOrDatumReachesTheLog) {
  auto& device = startDevices();
  auto task = makeTask("home-net", "Pa55-w0rd!");
  ASSERT_TRUE(runAnswered(task, 1, device).at(0).isSuc);
  const std::string dump = SCDatumCode("home-net", "c:a:3:44:5:66", "Pa55-w0rd!", Bytes{192, 168, 1, 5}, true)
                               .description();
  ASSERT_FALSE(logLines().empty());
  EXPECT_FALSE(logMentions("Pa55-w0rd!"));
  EXPECT_FALSE(logMentions(dump.substr(0, 24)));
}
