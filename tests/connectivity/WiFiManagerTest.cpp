// The Internet connection monitor: the gateway's state table on the test
// clock, reachability changes and the Wi-Fi fan connection check.
#include <gtest/gtest.h>

#include "ConnectivityTest.hpp"
#include "app/model/AppNotifications.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/UserDefaults.hpp"

namespace connectivity_test {
namespace {

// Each test starts with the network up, a signed-in user, a delegate set so the manager's reports
// reach ConnectivityManager, and Bluetooth off unless a test turns it on.
class WiFiManagerTest : public ConnectivityTest {
 protected:
  void SetUp() override {
    ConnectivityTest::SetUp();
    setNetwork(true);
    signIn();
    setConfigured(true, false, true);
    wifi().connectivityDelegate = &ConnectivityManager::shared();
    BLEManager::shared().isBleEnabled = false;
  }
  WiFiManager& wifi() { return ConnectivityManager::shared().wifiManager; }
  // Only US and BAS vary; the second field, MP, is 1, as is the fourth, and the version is "1.0".
  static DiagPayload diag(int64_t US, int64_t BAS) { return DiagPayload{US, 1, BAS, 1, "1.0"}; }
};

// The check ticks once a second: at 30.9 s nothing is shown, and by 31.1 s it has failed, shown
// code 7 with Bluetooth on, and cleared its timer.
TEST_F(WiFiManagerTest, TheConnectionCheckFailsOnItsThirtyFirstTick) {
  BLEManager::shared().isBleEnabled = true;
  wifi().scheduledTimer();
  advance(30.9);
  EXPECT_TRUE(screen->codes().empty());
  advance(0.2);
  EXPECT_EQ(screen->codes(), std::vector<int>{7});  // Bluetooth on: try the bridge
  EXPECT_FALSE(wifi().timer);
}

// A healthy record at 10 s connects the gateway, stops the check timer, starts the live-status
// timer, shows code 16 and posts bridgeConnected once.
TEST_F(WiFiManagerTest, AHealthyRecordEndsTheCheck) {
  wifi().scheduledTimer();
  advance(10);
  wifi().handleLiveStatus(1, diag(1, 1));
  EXPECT_TRUE(wifi().isGWConncted);
  EXPECT_FALSE(wifi().timer);
  EXPECT_TRUE(wifi().liveStatusTimer);
  EXPECT_EQ(screen->codes(), std::vector<int>{16});
  EXPECT_EQ(postedCount(AppNotification::bridgeConnected), 1u);
  // By now the 31 s point of the stopped check has passed, and no failure code appears.
  advance(25);
  EXPECT_EQ(screen->codes(), std::vector<int>{16});  // no failure follows

  // Healthy again while connected: the payload and time only.
  wifi().handleLiveStatus(1, DiagPayload{1, 0, 1, 1, "1.1"});
  // MP now reads 0 from the new payload, and no second bridgeConnected is posted.
  EXPECT_EQ(wifi().diagPayload->MP, 0);
  EXPECT_EQ(postedCount(AppNotification::bridgeConnected), 1u);
}

// The gateway counts as connected only for state 1, a payload with US and BAS both 1, and a
// configured gateway; bridgeDisconnected is posted when a connected gateway turns unhealthy while
// the bridge is not connected.
TEST_F(WiFiManagerTest, GatewayStateTable) {
  struct Case {
    const char* name;
    std::optional<int64_t> connState;
    std::optional<DiagPayload> payload;
    bool gatewayConfigured;
    bool bridgeConnected;
    bool connectedAfter;
    size_t disconnectedPosts;
  } cases[] = {
      {"healthy", 1, diag(1, 1), true, false, true, 0},
      {"BAS 0", 1, diag(1, 0), true, false, false, 1},
      {"US 0", 1, diag(0, 1), true, false, false, 1},
      {"no diagnostics", 1, std::nullopt, true, false, false, 1},
      {"not connected", 0, diag(1, 1), true, false, false, 1},
      {"unhealthy, bridge connected", 1, diag(1, 0), true, true, false, 0},
      {"healthy, no gateway configured", 1, diag(1, 1), false, false, false, 0},
  };
  // Each case first brings the gateway up, then applies its own settings, and resets both flags at
  // the end so no case leaks into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setConfigured(true, false, true);
    wifi().handleLiveStatus(1, diag(1, 1));  // connected to start with
    ASSERT_TRUE(wifi().isGWConncted);
    setConfigured(c.gatewayConfigured, false, true);
    BLEManager::shared().isBridgeConnected = c.bridgeConnected;
    // In the unconfigured case the gateway starts out disconnected, so no disconnect is posted.
    wifi().isGWConncted = c.gatewayConfigured;
    size_t before = postedCount(AppNotification::bridgeDisconnected);
    wifi().handleLiveStatus(c.connState, c.payload);
    EXPECT_EQ(wifi().isGWConncted, c.connectedAfter);
    EXPECT_EQ(postedCount(AppNotification::bridgeDisconnected) - before, c.disconnectedPosts);
    BLEManager::shared().isBridgeConnected = false;
    wifi().isGWConncted = false;
  }
  // The last case adds no screen code after its healthy start, so 16 is still the last one shown.
  EXPECT_EQ(screen->codes().back(), 16);
}

// A record older than 30 s drops the connection: still up at 29.9 s, down at 30.1 s.
TEST_F(WiFiManagerTest, TheGatewayGoesStaleAfterThirtySeconds) {
  wifi().handleLiveStatus(1, diag(1, 1));
  screen->shown.clear();
  advance(29.9);
  EXPECT_TRUE(wifi().isGWConncted);
  advance(0.2);
  EXPECT_FALSE(wifi().isGWConncted);
  EXPECT_EQ(postedCount(AppNotification::bridgeDisconnected), 1u);
  EXPECT_EQ(screen->codes(), std::vector<int>{13});  // Bluetooth off
  EXPECT_TRUE(wifi().liveStatusTimer);                // it keeps running
}

TEST_F(WiFiManagerTest, LosingTheInternetWhileConnected) {
  wifi().handleLiveStatus(1, diag(1, 1));
  screen->shown.clear();
  setNetwork(false);
  // The reachability change is handled on the run loop, so it is drained before the checks.
  drain();
  EXPECT_FALSE(wifi().isGWConncted);
  EXPECT_EQ(postedCount(AppNotification::bridgeDisconnected), 1u);
  // Code 1 for the lost network, then 13 because Bluetooth is off; both timers are cleared.
  EXPECT_EQ(screen->codes(), (std::vector<int>{1, 13}));
  EXPECT_FALSE(wifi().liveStatusTimer);
  EXPECT_FALSE(wifi().timer);

  wifi().stopConnection();  // nothing left to stop: harmless
  EXPECT_FALSE(wifi().isGWConncted);
}

// The fan check ticks once a second and ends on tick 61, removing the stored MAC; once the MAC is
// gone, the next tick ends it too.
TEST_F(WiFiManagerTest, TheFanCheckEnds) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set("config.macAddress", "AA:01");
  wifi().startFanConnectionCheck();
  advance(60.9);
  EXPECT_TRUE(wifi().connectionCheckTimer);
  advance(0.2);  // the 61st tick
  EXPECT_FALSE(wifi().connectionCheckTimer);
  EXPECT_FALSE(defaults.contains("config.macAddress"));

  defaults.set("config.macAddress", "AA:01");
  wifi().startFanConnectionCheck();
  advance(3.1);
  defaults.remove("config.macAddress");
  advance(1.0);  // the next tick ends it
  EXPECT_FALSE(wifi().connectionCheckTimer);
  // Each of the two ended checks removed one screen item.
  EXPECT_EQ(screen->removed, 2);
}

}  // namespace
}  // namespace connectivity_test
