// SmartConfig runs against simulated devices on loopback, with the windows
// scaled down: 400 ms of sending (45 s) and 150 ms of final wait (15 s).
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/Settings.hpp"
#include "platform/ui/Application.hpp"
#include "setup/smartconfig/SCDatumCode.hpp"
#include "setup/smartconfig/SCTaskParameter.hpp"
#include "setup/wifi/SmartConfigTask.hpp"
#include "tests/setup/wifi/SmartConfigFixture.hpp"

using platform::Bytes;
using platform::Settings;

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
    sleepStartedAt = std::chrono::steady_clock::now();
  }
  std::mutex mutex;
  std::vector<SmartConfigResult> added;
  int sleepStarts = 0;
  std::chrono::steady_clock::time_point sleepStartedAt;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

class SmartConfigTaskTest : public razad_test::SmartConfigFixture {
 protected:
  std::shared_ptr<SmartConfigTask> makeTask(const std::string& ssid = "home-net",
                                            const std::string& password = "secret-pass") {
    auto task = SmartConfigTask::initWithApSsid(ssid, "c:a:3:44:5:66", password);
    if (task) task->setSmartConfigDelegate(delegate);
    return task;
  }
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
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
  startDevices();
  auto task = makeTask();
  ASSERT_TRUE(task);
  EXPECT_TRUE(task->executeForResults(1).at(0).isSuc);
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
  const auto start = std::chrono::steady_clock::now();
  auto results = task->executeForResults(1);
  EXPECT_LT(secondsSince(start), 5.0);  // far inside the sending window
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
  // A window long enough for the device to hear every datagram on a busy machine.
  scaleWindows(/*sendingMs=*/1500, /*receivingMs=*/150);
  sim::SimWifiDevice quiet;
  quiet.silent = true;
  auto& device = startDevices({false, {quiet}});
  auto task = makeTask();
  const auto start = std::chrono::steady_clock::now();
  auto results = task->executeForResults(1);
  const double elapsed = secondsSince(start);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuc);
  EXPECT_FALSE(results[0].isCancelled);
  EXPECT_FALSE(results[0].bssid);
  EXPECT_EQ(delegate->sleepStarts, 1);
  EXPECT_GE(std::chrono::duration<double>(delegate->sleepStartedAt - start).count(), 1.5);
  EXPECT_GE(elapsed, 1.5 + 0.15);
  EXPECT_TRUE(device.decoded());  // it was sent all along
  // The listener asked for background time and gave it back on the main queue.
  drain();
  EXPECT_EQ(platform::ui::Application::shared().backgroundTasksBegun(), 1);
  EXPECT_EQ(platform::ui::Application::shared().backgroundTasksEnded(), 1);
}

TEST_F(SmartConfigTaskTest, InterruptDuringSendingCancelsWithoutTheFinalWait) {
  scaleWindows(/*sendingMs=*/20000, /*receivingMs=*/20000);
  sim::SimWifiDevice quiet;
  quiet.silent = true;
  auto& device = startDevices({false, {quiet}});
  auto task = makeTask();
  auto run = std::async(std::launch::async, [&] { return task->executeForResults(1); });
  ASSERT_TRUE(device.waitForDatagrams(10, 5000));
  task->interrupt();
  ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto results = run.get();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuc);
  EXPECT_TRUE(results[0].isCancelled);
  EXPECT_TRUE(task->isCancelled());
  EXPECT_EQ(delegate->sleepStarts, 0);
  // Nothing is sent once the run has returned.
  const size_t sent = device.datagramCount();
  task->interrupt();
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
  auto results = task->executeForResults(0);  // every device that answers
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
  auto results = task->executeForResults(2);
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
  startDevices({true, {fan}});
  auto task = makeTask();
  ASSERT_FALSE(task->parameter().isIPv4Supported);
  ASSERT_GT(task->listeningPort(), 0);
  EXPECT_EQ(task->parameter().portListening6, task->listeningPort());
  auto results = task->executeForResults(1);
  ASSERT_TRUE(results[0].isSuc);
  EXPECT_EQ(results[0].addressText(), "fe80:0000:0000:0000:0000:0000:0000:0007");
}

TEST_F(SmartConfigTaskTest, NoListenerStillSendsTheWholeWindow) {
  Settings::set("smartconfig.listenAddress4", "bad");
  scaleWindows(/*sendingMs=*/200, /*receivingMs=*/100);
  auto& device = startDevices();
  auto task = makeTask();
  EXPECT_EQ(task->listeningPort(), 0);
  auto results = task->executeForResults(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuc);
  EXPECT_EQ(delegate->sleepStarts, 1);
  EXPECT_GT(device.datagramCount(), 0u);
}

TEST_F(SmartConfigTaskTest, NoPasswordOrDatumReachesTheLog) {
  startDevices();
  auto task = makeTask("home-net", "Pa55-w0rd!");
  ASSERT_TRUE(task->executeForResults(1).at(0).isSuc);
  const std::string dump = SCDatumCode("home-net", "c:a:3:44:5:66", "Pa55-w0rd!", Bytes{192, 168, 1, 5}, true)
                               .description();
  ASSERT_FALSE(logLines().empty());
  EXPECT_FALSE(logMentions("Pa55-w0rd!"));
  EXPECT_FALSE(logMentions(dump.substr(0, 24)));
}
