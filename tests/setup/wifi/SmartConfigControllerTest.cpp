// The SmartConfig driver end to end: a real task on the global queue against
// a simulated device, events on the main queue; and the current network.
#include <gtest/gtest.h>

#include "platform/Dispatch.hpp"
#include "platform/Reachability.hpp"
#include "platform/RunLoop.hpp"
#include "setup/wifi/SmartConfigController.hpp"
#include "setup/wifi/SmartConfigNetworkDelegate.hpp"
#include "setup/wifi/SmartConfigTask.hpp"
#include "tests/setup/wifi/SmartConfigFixture.hpp"

namespace {

// Every callback asserts that it runs on the main thread and records its arguments; a missing
// BSSID is recorded as an empty string.
struct ScreenEvents : SmartConfigControllerDelegate {
  void smartConfigSleepStarted(int resultCount) override {
    EXPECT_TRUE(platform::RunLoop::main().isMainThread());
    sleepCounts.push_back(resultCount);
  }
  void smartConfigResultAdded(int resultCount, const std::optional<std::string>& bssid,
                              const std::string& ipAddress) override {
    EXPECT_TRUE(platform::RunLoop::main().isMainThread());
    added.push_back({resultCount, bssid.value_or(""), ipAddress});
  }
  struct Added {
    int count;
    std::string bssid, ip;
  };
  std::vector<int> sleepCounts;
  std::vector<Added> added;
};

}  // namespace

class SmartConfigControllerTest : public razad_test::SmartConfigFixture {
 protected:
  std::shared_ptr<SmartConfigController> controller = SmartConfigController::make();
  std::shared_ptr<ScreenEvents> screen = std::make_shared<ScreenEvents>();
};

TEST_F(SmartConfigControllerTest, ARunReportsTheDeviceMacAndAddressOnTheMainQueue) {
  // startDevices returns the simulated device, and decoded() gives what that device read from the
  // datagrams.
  auto& device = startDevices();
  controller->delegate = screen;
  // A device count of 1 ends the run after one answer, so no sleep event is raised.
  controller->start("home-net", "c:a:3:44:5:66", "secret-pass", 1);
  ASSERT_TRUE(controller->smartConfigTask);
  drain();  // the run ends once the device has answered
  ASSERT_EQ(screen->added.size(), 1u);
  EXPECT_EQ(screen->added[0].count, 1);
  EXPECT_EQ(screen->added[0].bssid, "18fe34a1b2c3");
  EXPECT_EQ(screen->added[0].ip, "192.168.1.40");
  EXPECT_TRUE(screen->sleepCounts.empty());
  ASSERT_EQ(controller->results.size(), 1u);
  // A password decoded by the device that matches the one sent shows the encoding holds from end
  // to end.
  EXPECT_EQ(device.decoded()->password, "secret-pass");
}

TEST_F(SmartConfigControllerTest, ZeroMeansUpToTenDevicesAndTheSleepStartCarriesTheCount) {
  startDevices();
  controller->delegate = screen;
  // With a count of 0, the run reports its single result and then a sleep start carrying a count
  // of 1.
  controller->start("home-net", "", "secret-pass", 0);
  drain();
  ASSERT_EQ(screen->added.size(), 1u);
  EXPECT_EQ(screen->sleepCounts, std::vector<int>{1});
}

TEST_F(SmartConfigControllerTest, ResultsStillArriveAfterTheScreenLeft) {
  startDevices();
  controller->delegate = screen;
  controller->start("home-net", "", "pw", 1);
  // The delegate is dropped before the queue is drained, so the callbacks go nowhere, yet the
  // controller still collects the result.
  controller->delegate.reset();
  drain();
  EXPECT_TRUE(screen->added.empty());
  EXPECT_EQ(controller->results.size(), 1u);
}

TEST_F(SmartConfigControllerTest, AnEmptySsidRunsNothing) {
  controller->delegate = screen;
  controller->start("", "", "pw", 1);
  // An empty SSID creates no task, so neither callback fires.
  EXPECT_FALSE(controller->smartConfigTask);
  drain();
  EXPECT_TRUE(screen->added.empty() && screen->sleepCounts.empty());
}

TEST_F(SmartConfigControllerTest, InterruptThroughTheTaskAndNoCycleKeepsThemAlive) {
  // The long windows keep the run from ending on its own, and the silent device never answers.
  scaleWindows(/*sendingMs=*/20000, /*receivingMs=*/20000);
  sim::SimWifiDevice quiet;
  quiet.silent = true;
  auto& device = startDevices({false, {quiet}});
  controller->delegate = screen;
  controller->start("home-net", "", "pw", 1);
  // Waiting for five datagrams within 5000 ms ensures the task is really sending before it is
  // interrupted.
  ASSERT_TRUE(device.waitForDatagrams(5, 5000));
  std::weak_ptr<SmartConfigTask> task = controller->smartConfigTask;
  controller->smartConfigTask->interrupt();
  drain();
  EXPECT_TRUE(screen->sleepCounts.empty());
  // Locking the weak pointer here works only because the controller still holds the task.
  EXPECT_TRUE(task.lock()->isCancelled());
  std::weak_ptr<SmartConfigController> weakController = controller;
  // Once the controller is released, both weak pointers expire, which shows the controller and
  // task keep no reference cycle.
  controller.reset();
  EXPECT_TRUE(weakController.expired());
  EXPECT_TRUE(task.expired());
}

TEST_F(SmartConfigControllerTest, CurrentNetworkIsNilWithoutWifi) {
  // A default NetworkState has no Wi-Fi, so every network query returns nothing.
  platform::NetworkState state;
  platform::Reachability::shared().setState(state);
  EXPECT_FALSE(SmartConfigNetworkDelegate::currentSSID());
  EXPECT_FALSE(SmartConfigNetworkDelegate::currentBSSID());
  EXPECT_FALSE(SmartConfigNetworkDelegate::fetchNetworkInfo());
  state.reachable = true;
  state.kind = platform::ConnectionKind::WiFi;
  state.ssid = "home-net";
  state.bssid = "c:a:3:44:5:66";
  platform::Reachability::shared().setState(state);
  EXPECT_EQ(SmartConfigNetworkDelegate::currentSSID(), "home-net");
  EXPECT_EQ(SmartConfigNetworkDelegate::currentBSSID(), "c:a:3:44:5:66");
  // Clearing only the SSID leaves the BSSID reported.
  state.ssid.reset();
  platform::Reachability::shared().setState(state);
  EXPECT_FALSE(SmartConfigNetworkDelegate::currentSSID());
  EXPECT_TRUE(SmartConfigNetworkDelegate::currentBSSID());
}
