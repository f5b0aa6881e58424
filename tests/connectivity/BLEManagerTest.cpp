// The Bluetooth bridge monitor on the test clock, the central's reports, and
// the switch, master and query frames as they reach a simulated board.
#include <gtest/gtest.h>

#include "ConnectivityFixture.hpp"
#include "connectivity/BLEManager.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "cache/NWCacheStore.hpp"

namespace connectivity_test {
namespace {

// Fixture that installs a recording listener as the Bluetooth manager's connectivity delegate and
// removes it in TearDown, before the base teardown and before the listener member is destroyed.
class BLEManagerTest : public ConnectivityFixture {
 protected:
  void SetUp() override {
    ConnectivityFixture::SetUp();
    ble().connectivityDelegate = &listener;
  }
  // The central made and powered on, its first report taken.
  void centralOn() {
    // Touching the shared central creates it. Running the clock 0.1 s lets its power-on report
    // through as "available ble", which is then cleared so tests see only later events.
    DIZBluetoothLE::sharedInstance();
    runFor(0.1);
    ASSERT_EQ(listener.events, std::vector<std::string>{"available ble"});
    listener.events.clear();
  }
  void TearDown() override {
    ble().connectivityDelegate = nullptr;
    ConnectivityFixture::TearDown();
  }
  static BLEManager& ble() { return BLEManager::shared(); }
  RecordingConnectivity listener;
};

// The monitor ticks once a second. After 30.5 s the counter is 30 and nothing has been reported;
// the 31st tick reports "timed out" once, drops the timer and resets the counter to 0.
TEST_F(BLEManagerTest, ScanWithoutBridgeTimesOutOnceAtThe31stTickAndKeepsScanning) {
  centralOn();
  ble().scheduledTimer();
  ASSERT_TRUE(ble().isBleScanEnabled);
  ASSERT_TRUE(ble().timer);
  runFor(30.5);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_EQ(ble().counter, 30);
  runFor(1.0);
  EXPECT_EQ(listener.events, std::vector<std::string>{"timed out"});
  EXPECT_FALSE(ble().timer);
  EXPECT_EQ(ble().counter, 0);
  // The scan flag stays set, so a new scan does nothing until it is stopped.
  EXPECT_TRUE(ble().isBleScanEnabled);
  // isBleScanEnabled is still set, so scheduledTimer starts no timer and the next 60 s bring no
  // second report. Only stopConnection clears the flag and lets a scan start again.
  ble().scheduledTimer();
  EXPECT_FALSE(ble().timer);
  runFor(60);
  EXPECT_EQ(listener.events.size(), 1u);
  ble().stopConnection();
  EXPECT_FALSE(ble().isBleScanEnabled);
  ble().scheduledTimer();
  EXPECT_TRUE(ble().timer);
}

// A bridge connecting at about 10 s drops the timer, so the 40 s that follow bring no timeout;
// "connected ble" is the only event.
TEST_F(BLEManagerTest, BridgeConnectingAtTenSecondsStopsTheMonitor) {
  centralOn();
  ble().scheduledTimer();
  runFor(10.2);
  ble().bridgeConected();
  EXPECT_TRUE(ble().isBridgeConnected);
  EXPECT_FALSE(ble().timer);
  runFor(40);
  EXPECT_EQ(listener.events, std::vector<std::string>{"connected ble"});
  // With a bridge connected a scan is not started.
  ble().stopConnection();
  // stopConnection cleared the scan flag, but with isBridgeConnected still true scheduledTimer
  // starts nothing and leaves the flag clear.
  ble().scheduledTimer();
  EXPECT_FALSE(ble().timer);
  EXPECT_FALSE(ble().isBleScanEnabled);
}

TEST_F(BLEManagerTest, PowerAndBridgeReportsSetTheFlagsAndTellTheManager) {
  // Unset until the first power report, which is not the same as false.
  EXPECT_FALSE(ble().isBleEnabled.has_value());
  ble().bluetoothConnected();
  EXPECT_EQ(ble().isBleEnabled, true);
  ble().bluetoothDisconnected();  // no bridge: the path is lost
  EXPECT_EQ(ble().isBleEnabled, false);

  // Starting a scan first lets the check below show that losing power with a bridge also clears
  // the scan flag.
  ble().scheduledTimer();
  ble().bridgeConected();
  ble().bluetoothDisconnected();  // with a bridge: the bridge road is disconnected
  EXPECT_FALSE(ble().isBridgeConnected);
  EXPECT_FALSE(ble().isBleScanEnabled);

  ble().bridgeConected();
  ble().bridgeDisconnected();
  EXPECT_FALSE(ble().isBridgeConnected);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"available ble", "lost ble", "connected ble",
                                                       "disconnected ble", "connected ble", "disconnected ble"}));
}

TEST_F(BLEManagerTest, TheCentralReportsABridgeThroughTheInstalledHooks) {
  // meshWithBridge drives the central's own hooks, so the first event is the power-on report and
  // the last is the bridge.
  meshWithBridge();
  EXPECT_TRUE(ble().isBridgeConnected);
  EXPECT_EQ(ble().isBleEnabled, true);
  ASSERT_FALSE(listener.events.empty());
  EXPECT_EQ(listener.events.front(), "available ble");
  EXPECT_EQ(listener.events.back(), "connected ble");
}

TEST_F(BLEManagerTest, SwitchMasterAndQueryFramesReachTheBoard) {
  meshWithBridge();
  auto& node = addNode(5);
  struct Case {
    int64_t sw, value;
    const char* frame;
  } cases[] = {
      {2, 1, "7e100201ffffffffffff"},  // switch 2 on
      {3, 0, "7e100300ffffffffffff"},  // switch 3 off: bytes 2 and 3 are its own
      {255, 1, "7e10ff01ffffffffffff"},  // master on
      {255, 0, "7e10ff00ffffffffffff"},  // master off
      {0, 0, "7e100000ffffffffffff"},  // status query
  };
  // In each case the frame the board receives and the manager's genericQueryBytesArray are the
  // same bytes. Each case adds one block, so five cases leave five.
  for (const auto& c : cases) {
    ASSERT_EQ(ble().sendSwitchCommand(5, c.sw, c.value, "5-1", 3), MeshSendOutcome::sent);
    runFor(1);
    ASSERT_FALSE(node.models().blocks().empty());
    EXPECT_EQ(platform::toHex(node.models().blocks().back()), c.frame);
    EXPECT_EQ(platform::toHex(ble().genericQueryBytesArray), c.frame);
  }
  EXPECT_EQ(node.models().blocks().size(), 5u);
}

TEST_F(BLEManagerTest, CommandsWithoutDeviceOrByteValueOrPassPhraseAreDroppedAndReported) {
  meshWithBridge();
  auto& node = addNode(5);
  struct Case {
    std::optional<int64_t> device;
    int64_t sw, value;
    MeshSendOutcome outcome;
  } cases[] = {
      {std::nullopt, 1, 1, MeshSendOutcome::noDevice}, {0, 1, 1, MeshSendOutcome::noDevice},
      {70000, 1, 1, MeshSendOutcome::noDevice},        {5, 1, 256, MeshSendOutcome::outOfRange},
      {5, -1, 1, MeshSendOutcome::outOfRange},         {5, 1, -1, MeshSendOutcome::outOfRange},
  };
  // A missing device, 0 or 70000 gives noDevice; a value of 256, or a negative switch or value,
  // gives outOfRange. None of these sends anything, as the empty board below shows.
  for (const auto& c : cases) EXPECT_EQ(ble().sendSwitchCommand(c.device, c.sw, c.value, "5-1", 3), c.outcome);

  // Signed out: the mesh key stays as it was and nothing is sent.
  const auto key = DIZDeviceManager::sharedInstance().getReverseNetworkKeyHash();
  // With the passphrase parameters cleared, generatePhaprase returns empty, so the send stops at
  // notSignedIn before the mesh key is touched.
  PassphraseParameters::clear();
  EXPECT_TRUE(ble().generatePhaprase().empty());
  EXPECT_EQ(ble().sendSwitchCommand(5, 1, 1, "5-1", 3), MeshSendOutcome::notSignedIn);
  EXPECT_EQ(DIZDeviceManager::sharedInstance().getReverseNetworkKeyHash(), key);
  runFor(2);
  EXPECT_TRUE(node.models().blocks().empty());
}

TEST_F(BLEManagerTest, EveryCommandButAnUpdateIsRecordedInTheHistory) {
  cacheBoard(5, 2);
  meshWithBridge();
  addNode(5);
  // The last argument 1 marks an update, which leaves no history row. The send with 4 below writes
  // one unsynced row with the uid "5-2", command 0, current state 1 and type 4.
  ASSERT_EQ(ble().sendSwitchCommand(5, 1, 1, "5-1", 1), MeshSendOutcome::sent);  // update: no record
  settle();
  EXPECT_TRUE(NWCacheStore::fetchUnsyncedHistory(*cache().connection()).empty());
  ASSERT_EQ(ble().sendSwitchCommand(5, 2, 0, "5-2", 4), MeshSendOutcome::sent);
  settle();
  auto rows = NWCacheStore::fetchUnsyncedHistory(*cache().connection());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->deviceUid, "5-2");
  EXPECT_EQ(rows[0]->command, 0);
  EXPECT_EQ(rows[0]->currentState, 1);
  EXPECT_EQ(rows[0]->type, 4);
}

}  // namespace
}  // namespace connectivity_test
