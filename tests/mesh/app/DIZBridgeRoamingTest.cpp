// Bridge roaming on the simulated radio and the test clock: how many bridges
// it connects, the ten-sample window and the weak-signal rescan, mode
// changes, and a user walking away from one bridge to another with device
// commands still delivered or reported failed.
#include "MeshAppFixture.hpp"
#include "mesh/core/MeshGatt.hpp"

namespace mesh_app_test {
namespace {

class DIZBridgeRoamingTest : public MeshAppFixture {
 protected:
  bool roamingScans() {
    return DIZBluetoothLE::sharedInstance().scannerEnablers().count(&DIZBridgeRoaming::sharedInstance()) != 0;
  }
};

TEST_F(DIZBridgeRoamingTest, ConnectsNoMoreThanTheModeCountingPendingAttempts) {
  auto& roaming = DIZBridgeRoaming::sharedInstance();
  auto& central = startCentral(this);
  addBridge("A", -60);
  addBridge("B", -60);
  addBridge("C", -60);
  runFor(0.5);
  auto a = central.centralManager()->peripheral("A");
  auto b = central.centralManager()->peripheral("B");
  auto c = central.centralManager()->peripheral("C");
  roaming.connectedPeripheral(a);  // one connected
  radio->find("B")->setConnectable(false);
  roaming.didDiscoverBridgeDevice(central, b, {}, -60);  // one connecting
  ASSERT_EQ(roaming.connectingBridges().size(), 1u);
  roaming.didDiscoverBridgeDevice(central, c, {}, -60);  // 1 >= 2 - 1: refused
  EXPECT_EQ(roaming.connectingBridges().size(), 1u);
  EXPECT_FALSE(roaming.connectingBridges().count("C"));
  roaming.didDiscoverBridgeDevice(central, a, {}, -60);  // already connected
  EXPECT_FALSE(roaming.connectingBridges().count("A"));
  runFor(1.1);  // the tick forgets the attempt that failed
  EXPECT_TRUE(roaming.connectingBridges().empty());
}

TEST_F(DIZBridgeRoamingTest, ModeZeroNeverConnectsNorMeasures) {
  setConnectMode(0);
  addBridge("A", -60);
  auto& central = startCentral(this);
  runFor(8);
  auto& roaming = DIZBridgeRoaming::sharedInstance();
  EXPECT_TRUE(roaming.connectedBridges().empty());
  EXPECT_TRUE(roaming.connectingBridges().empty());
  EXPECT_FALSE(roamingScans());
  EXPECT_EQ(roaming.numberOfConnectedBridges(), 0u);
  EXPECT_EQ(central.discoveredBridges().size(), 1u);  // evaluated, not connected
}

struct WindowCase {
  int rssiOne, rssiTwo;
  bool rescans;
};

class DIZBridgeRoamingWindowTest : public DIZBridgeRoamingTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(DIZBridgeRoamingWindowTest, WeakWindowRestartsTheScanEveryTickAfterTheTenth) {
  const auto c = GetParam();
  auto a = addBridge("A", c.rssiOne);
  auto b = addBridge("B", c.rssiTwo);
  auto& central = startCentral(this);
  auto& roaming = DIZBridgeRoaming::sharedInstance();
  runFor(7);
  ASSERT_EQ(roaming.connectedBridges().size(), 2u);
  a->stopAdvertising();
  b->stopAdvertising();
  central.setScanner(false, this);
  int fullWindows = 0;
  for (int tick = 0; tick < 14; ++tick) {
    const size_t before = roaming.firstPeriperalRSSIAvg().size();
    runFor(1);
    // The weak-signal test is made only on a full window of ten samples.
    const bool full = before + 1 >= DIZBridgeRoaming::kWindowSamples;
    fullWindows += full;
    EXPECT_EQ(roamingScans(), full && c.rescans) << "tick " << tick;
    EXPECT_LT(roaming.firstPeriperalRSSIAvg().size(), DIZBridgeRoaming::kWindowSamples);
  }
  EXPECT_GE(fullWindows, 3);
  EXPECT_FLOAT_EQ(central.briddgeOneRssiAvg(), static_cast<float>(c.rssiOne));
  EXPECT_FLOAT_EQ(central.bridgeTwoRssiAvg(), static_cast<float>(c.rssiTwo));
}

INSTANTIATE_TEST_SUITE_P(Signals, DIZBridgeRoamingWindowTest,
                         ::testing::Values(WindowCase{-95, -60, true}, WindowCase{-80, -60, false}));

TEST_F(DIZBridgeRoamingTest, LoweringTheModeDropsTheExtraBridge) {
  auto& roaming = DIZBridgeRoaming::sharedInstance();
  addBridge("A", -60);
  addBridge("B", -60);
  startCentral(this);
  runFor(7);
  ASSERT_EQ(roaming.connectedBridges().size(), 2u);
  setConnectMode(1);
  EXPECT_EQ(roaming.connectedBridges().size(), 1u);
  runFor(0.1);
  EXPECT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u);
}

TEST_F(DIZBridgeRoamingTest, ListenModeSwitchesTheNotificationsOfConnectedBridges) {
  auto a = addBridge("A", -60);
  startCentral(this);
  runFor(7);
  ASSERT_TRUE(a->isConnected());
  ASSERT_TRUE(a->isNotifying(mesh_gatt::meshCharComp()));
  auto post = [](int mode) {
    platform::NotificationCenter::defaultCenter().post(ZUZozevSettings::kBridgeListenMode,
                                                       {{ZUZozevSettings::kBridgeListenMode, mode}});
  };
  DIZBridgeRoaming::sharedInstance();
  post(0);
  runFor(0.1);
  EXPECT_FALSE(a->isNotifying(mesh_gatt::meshCharComp()));
  post(2);  // any mode but 0 counts as on
  runFor(0.1);
  EXPECT_TRUE(a->isNotifying(mesh_gatt::meshCharComp()));
}

// A user walks from bridge A (near the door) towards bridge B: A fades and
// then vanishes mid-command; the command is reported failed while no bridge
// is held, and once B is taken the next command reaches B.
TEST_F(DIZBridgeRoamingTest, WalkingAwayFromABridgeMovesCommandsToTheNextOne) {
  setConnectMode(1);
  auto a = addBridge("A", -55);
  auto& central = startCentral(this);
  runFor(7);
  ASSERT_EQ(identifiers(central.connectedPeripherals()), (std::vector<std::string>{"A"}));
  auto& registry = DIZDevicesManager::sharedInstance();
  EXPECT_TRUE(registry.sendData(0x8002, {0x01, 0x02}));
  EXPECT_EQ(a->packetsFromPhone().size(), 1u);

  auto b = addBridge("B", -85);
  a->walk({-70, -85, -95});
  b->walk({-80, -70, -60});
  runFor(3);
  radio->setInRange("A", false);  // out of range
  runFor(0.1);
  std::vector<platform::Error> failures;
  EXPECT_FALSE(registry.sendData(0x8002, {0x03}, [&](const platform::Error& e) { failures.push_back(e); }));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].domain, "did.avo.dizi");

  runFor(8);  // the roaming rescans, B is evaluated and taken
  ASSERT_EQ(identifiers(central.connectedPeripherals()), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(registry.sendData(0x8002, {0x04}));
  EXPECT_EQ(b->packetsFromPhone().size(), 1u);

  radio->setInRange("A", true);  // back in range: one bridge is enough
  runFor(8);
  EXPECT_EQ(identifiers(central.connectedPeripherals()), (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace mesh_app_test
