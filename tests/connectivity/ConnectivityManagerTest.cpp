// The connectivity manager: which road it starts and the status codes it
// reports for every state of the configuration, Bluetooth and the Internet.
#include <gtest/gtest.h>

#include "ConnectivityTest.hpp"
#include "app/model/AppNotifications.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/WiFiManager.hpp"

namespace connectivity_test {
namespace {

// Each value picks the manager entry point that a row drives. Only checkMode has its return value
// checked; every other event is judged by the codes the screen records afterwards.
enum class Event {
  checkMode, scanTimedOut, gatewayFailed, bridgeGone, gatewayGone, gatewayUp, bridgeUp, bluetoothOff, internetOff
};

// One row of the status table: the configuration flags, the network, Bluetooth and gateway state
// before the event, the event itself, and the codes the screen must record in order. family
// defaults to ble, so only rows that expect another family name it.
struct StatusRow {
  const char* name;
  bool g, w, b;                 // configured: gateway, Wi-Fi devices, Bluetooth devices
  bool internet;
  // nullopt leaves the Bluetooth state unknown rather than on or off; the "gateway, no road" row
  // relies on that third state.
  std::optional<bool> bluetooth;
  bool gatewayConnected;
  Event event;
  // Empty means the screen must show nothing.
  std::vector<int> codes;
  DeviceIdentifier family = DeviceIdentifier::ble;
};

class ConnectivityManagerTest : public ConnectivityTest {
 protected:
  ConnectivityManager& manager() { return ConnectivityManager::shared(); }
  // The network change is drained before the Bluetooth and gateway fields are set, so whatever it
  // queued runs first and the fields keep the row's values. The screen is cleared last, so only
  // codes caused by the event are compared.
  void given(const StatusRow& row) {
    setConfigured(row.g, row.w, row.b);
    setNetwork(row.internet);
    drain();
    BLEManager::shared().isBleEnabled = row.bluetooth;
    manager().wifiManager.isGWConncted = row.gatewayConnected;
    screen->shown.clear();
  }
};

// All rows run in one test against the same shared singletons. Any state that given() does not set
// carries over from the row before.
TEST_F(ConnectivityManagerTest, StatusCodeTable) {
  const StatusRow rows[] = {
      {"nothing configured", false, false, false, true, true, false, Event::checkMode, {0}, DeviceIdentifier::app},
      {"gateway, no road", true, false, false, false, std::nullopt, false, Event::checkMode, {1}},
      {"gateway, Internet", true, false, false, true, false, false, Event::checkMode, {}},
      {"Wi-Fi devices, no Internet", false, true, false, false, true, false, Event::checkMode, {2},
       DeviceIdentifier::wifi},
      {"Bluetooth devices, Bluetooth off", false, false, true, true, false, false, Event::checkMode, {3}},
      {"both device kinds, Bluetooth on", false, true, true, false, true, false, Event::checkMode, {}},
      {"scan timed out, gateway, Internet", true, false, true, true, true, false, Event::scanTimedOut, {6}},
      {"scan timed out, gateway, no Internet", true, false, true, false, true, false, Event::scanTimedOut, {8}},
      {"scan timed out, no gateway", false, false, true, true, true, false, Event::scanTimedOut, {4}},
      {"gateway failed, Bluetooth on", true, false, true, true, true, false, Event::gatewayFailed, {7}},
      {"gateway failed, Bluetooth off", true, false, true, true, false, false, Event::gatewayFailed, {9}},
      {"gateway failed, no Bluetooth devices", true, false, false, true, true, false, Event::gatewayFailed, {}},
      {"bridge lost, gateway, Internet", true, false, true, true, true, false, Event::bridgeGone, {10}},
      {"bridge lost, gateway, no Internet", true, false, true, false, true, false, Event::bridgeGone, {12}},
      {"bridge lost, Bluetooth devices only", false, false, true, true, true, false, Event::bridgeGone, {15}},
      {"bridge lost, gateway connected", true, false, true, true, true, true, Event::bridgeGone, {}},
      {"gateway lost, Bluetooth on", true, false, true, true, true, false, Event::gatewayGone, {11}},
      {"gateway lost, Bluetooth off", true, false, true, true, false, false, Event::gatewayGone, {13}},
      {"gateway connects", true, false, true, true, true, false, Event::gatewayUp, {16}},
      {"bridge connects", false, false, true, true, true, false, Event::bridgeUp, {17}},
      {"bridge connects, gateway connected", true, false, true, true, true, true, Event::bridgeUp, {}},
      {"Bluetooth off, Bluetooth devices only", false, false, true, true, false, false, Event::bluetoothOff, {3}},
      {"Bluetooth off, gateway, no Internet", true, false, false, false, false, false, Event::bluetoothOff, {1}},
      {"Bluetooth off, gateway, Internet", true, false, false, true, false, false, Event::bluetoothOff, {}},
      {"Internet off, gateway, Bluetooth off", true, false, false, false, false, false, Event::internetOff, {1}},
      {"Internet off, gateway, Bluetooth on", true, false, false, false, true, false, Event::internetOff, {}},
  };
  for (const StatusRow& row : rows) {
    SCOPED_TRACE(row.name);
    given(row);
    switch (row.event) {
      case Event::checkMode:
        // A checkMode row passes when checkMode returns true exactly when the row expects no
        // codes. For example, "gateway, Internet" expects {} and so needs true, while "gateway, no
        // road" expects {1} and so needs false.
        EXPECT_EQ(manager().checkMode(), row.codes.empty());
        break;
      case Event::scanTimedOut: manager().bridgeScanTimedOut(); break;
      case Event::gatewayFailed: manager().gatewayConnectFailed(); break;
      case Event::bridgeGone: manager().pathDisconnected(DeviceIdentifier::ble); break;
      case Event::gatewayGone: manager().pathDisconnected(DeviceIdentifier::wifi); break;
      case Event::gatewayUp: manager().connected(DeviceIdentifier::wifi); break;
      case Event::bridgeUp: manager().connected(DeviceIdentifier::ble); break;
      case Event::bluetoothOff: manager().pathLost(true); break;
      case Event::internetOff: manager().pathLost(false); break;
    }
    // The whole ordered list is compared, so an extra or repeated code fails a row just as a wrong
    // code does.
    EXPECT_EQ(screen->codes(), row.codes);
    // Every code shown must carry the row's family. A row that shows nothing passes this loop
    // trivially.
    for (const auto& [code, family] : screen->shown) EXPECT_EQ(family, row.family);
    // Work queued by the event runs here, under this row's configuration. Without it, that work
    // would run inside the next row's given(), after that row's setConfigured.
    drain();
  }
}

TEST_F(ConnectivityManagerTest, RoadSwitches) {
  // The gateway connects: "BridgeConnected" and the bridge road is stopped.
  given({"", true, false, true, true, true, false, Event::gatewayUp, {}});
  // The scan is turned on first, so the false check below shows that connected(wifi) turned it off
  // rather than it never having been on.
  BLEManager::shared().isBleScanEnabled = true;
  manager().connected(DeviceIdentifier::wifi);
  EXPECT_EQ(postedCount(AppNotification::bridgeConnected), 1u);
  EXPECT_FALSE(BLEManager::shared().isBleScanEnabled);

  // The bridge goes while the gateway is up: nothing posted or reported.
  given({"", true, false, true, true, true, true, Event::bridgeGone, {}});
  manager().pathDisconnected(DeviceIdentifier::ble);
  EXPECT_EQ(postedCount(AppNotification::bridgeDisconnected), 0u);

  // The bridge goes with a gateway configured and the Internet up: the
  // Internet road starts (its 20-second poll runs).
  given({"", true, false, true, true, true, false, Event::bridgeGone, {}});
  manager().pathDisconnected(DeviceIdentifier::ble);
  EXPECT_EQ(postedCount(AppNotification::bridgeDisconnected), 1u);
  // The handler's timer and the Wi-Fi manager's timer are both checked, so the road must be fully
  // started, not just one of its parts.
  EXPECT_TRUE(InternetCommunicationHandler::shared().timer);
  EXPECT_TRUE(manager().wifiManager.timer);
}

TEST_F(ConnectivityManagerTest, SetUp) {
  // Nothing configured: the delegates are wired, nothing starts.
  given({"", false, false, false, true, true, false, Event::checkMode, {}});
  // setup() is called again in each stage on the same singletons. Each stage relies on given()
  // clearing the screen so that only this call's codes count.
  manager().setup();
  EXPECT_EQ(screen->codes(), std::vector<int>{0});
  // The delegate checks compare pointers, so both monitors must point at the shared manager itself
  // and not at a copy.
  EXPECT_EQ(BLEManager::shared().connectivityDelegate, &manager());
  EXPECT_EQ(manager().wifiManager.connectivityDelegate, &manager());
  EXPECT_FALSE(InternetCommunicationHandler::shared().timer);

  // Only Bluetooth devices with Bluetooth off: 3 once, neither road.
  given({"", false, false, true, true, false, false, Event::checkMode, {}});
  manager().setup();
  // Code 3 appears exactly once, and no bridge scan starts while Bluetooth is off.
  EXPECT_EQ(screen->codes(), std::vector<int>{3});
  EXPECT_FALSE(BLEManager::shared().isBleScanEnabled);

  // A gateway and the Internet: the Internet road, no bridge scan.
  given({"", true, false, true, true, true, false, Event::checkMode, {}});
  manager().setup();
  EXPECT_TRUE(InternetCommunicationHandler::shared().timer);
  EXPECT_FALSE(BLEManager::shared().isBleScanEnabled);
  // On this road the Wi-Fi manager's mqttTimer is set as well as the handler's poll timer.
  EXPECT_TRUE(manager().wifiManager.mqttTimer);
}

TEST_F(ConnectivityManagerTest, PathsComingBack) {
  given({"", true, false, false, true, true, false, Event::checkMode, {}});
  manager().pathAvailable(true);  // Bluetooth on: the scan 1.0 s later
  // 0.9 s falls short of the delay, and the extra 0.2 s (1.1 s in all) passes it, so the two
  // checks bracket the moment the scan starts.
  runFor(0.9);
  EXPECT_FALSE(BLEManager::shared().isBleScanEnabled);
  runFor(0.2);
  EXPECT_TRUE(BLEManager::shared().isBleScanEnabled);

  given({"", false, false, false, true, true, false, Event::checkMode, {}});
  manager().pathAvailable(false);  // the Internet, with nothing to watch
  // Exactly one internetConnected is posted, even with nothing configured, and no poll timer
  // starts because there is nothing to watch.
  EXPECT_EQ(postedCount(AppNotification::internetConnected), 1u);
  EXPECT_FALSE(InternetCommunicationHandler::shared().timer);
}

}  // namespace
}  // namespace connectivity_test
