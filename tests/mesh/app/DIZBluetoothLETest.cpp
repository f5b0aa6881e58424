// The app layer's Bluetooth central on the simulated radio: scan owners,
// gateway acknowledgements, the choice of bridge candidates and the
// two-bridge rule.
#include "MeshAppFixture.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "sim/radio/SimPeripheral.hpp"
#include "support/CapturedLog.hpp"

namespace mesh_app_test {
namespace {

// Adds nothing to MeshAppFixture, so each test here works through the fixture's simulated `radio`,
// `runFor` on the test clock, and helpers such as startCentral, addBridge and observe.
class DIZBluetoothLETest : public MeshAppFixture {};

// Reads the scan state the central stores in the standard user defaults. The tests expect "ON"
// while at least one scan owner is recorded and "OFF" once none is.
std::string scanState() {
  return platform::UserDefaults::standard().string(DIZBluetoothLE::kScanStateDefault);
}

TEST_F(DIZBluetoothLETest, ScanOwnersCountEachOwnerOnce) {
  // startCentral(this) records the test itself as a scan owner. That is why removing `this`, not
  // `other`, is what stops the scan below.
  auto& central = startCentral(this);
  int other = 0;
  central.setScanner(true, &other);
  central.setScanner(true, &other);  // counts once
  EXPECT_TRUE(radio->isScanning());
  central.setScanner(false, &other);
  // `this` is still recorded as an owner, so the radio keeps scanning after `other` leaves.
  EXPECT_TRUE(radio->isScanning());
  EXPECT_EQ(scanState(), "ON");
  central.setScanner(false, this);
  EXPECT_FALSE(radio->isScanning());
  EXPECT_EQ(scanState(), "OFF");
  central.setScanner(false, &other);  // never there: nothing changes
  // Re-adding an owner, removing one while others stay, and removing one never added all left the
  // single scan start untouched.
  EXPECT_EQ(radio->scanStarts(), 1u);
}

TEST_F(DIZBluetoothLETest, OwnersRecordedBeforePowerOnStartTheScanAtPowerOn) {
  radio->setState(platform::CentralManagerState::PoweredOff);
  auto& central = DIZBluetoothLE::sharedInstance();
  runFor(0.1);
  // While the radio is off, the owner and the "ON" state are recorded but no scan can begin. The
  // recorded owner starts the scan once the state turns to PoweredOn.
  central.setScanner(true, this);
  EXPECT_EQ(scanState(), "ON");
  EXPECT_FALSE(radio->isScanning());
  radio->setState(platform::CentralManagerState::PoweredOn);
  runFor(0.1);
  EXPECT_TRUE(radio->isScanning());
}

TEST_F(DIZBluetoothLETest, GatewayAcknowledgementsAreFoundByBytes) {
  struct Case {
    platform::Bytes data;
    size_t gateway, deleteGateway;
  } cases[] = {
      {{0x41, 0x43, 0x4B, 0xA7, 0x0D}, 1, 0},
      {{0x00, 0x41, 0x43, 0x4B, 0xA5, 0x04, 0x41, 0x43, 0x4B, 0xA7, 0x0D}, 1, 1},
      // The hex text "041434ba70d0" holds "41434ba70d" from the middle of a byte.
      {{0x04, 0x14, 0x34, 0xBA, 0x70, 0xD0}, 0, 0},
  };
  // Each observer counts the posted notices of one kind. Both are cleared at the top of every
  // case, so counts do not carry over.
  auto gateway = observe(DIZBluetoothLE::kGatewayResponseNotification);
  auto deleteGateway = observe(DIZBluetoothLE::kDeleteGatewayResponseNotification);
  startCentral(this);
  for (const auto& c : cases) {
    gateway->clear();
    deleteGateway->clear();
    // Each case adds a fresh bridge named "GW" at -60 with that case's manufacturer data. Removing
    // it from the radio at the end frees the name for the next case.
    auto bridge = addBridge("GW", -60);
    bridge->setManufacturerData(c.data);
    bridge->startAdvertising();
    runFor(0.1);
    // The second case expects one notice of each kind from a single payload, so both searches look
    // through the whole data and not only its start.
    EXPECT_EQ(gateway->size(), c.gateway);
    EXPECT_EQ(deleteGateway->size(), c.deleteGateway);
    radio->remove("GW");
    bridge->stopAdvertising();
  }
}

// A peripheral that advertises what a test gives it (no mesh service).
class PlainPeripheral final : public sim::SimPeripheral {
 public:
  using SimPeripheral::SimPeripheral;
  // An empty GATT table leaves the central nothing of the mesh to find here. Writes to the
  // peripheral are ignored.
  std::vector<platform::GattServiceInfo> gatt() const override { return {}; }
  void didWrite(const platform::BleUUID&, const platform::BleUUID&, platform::ByteView) override {}
  // Makes the protected advertise callable, so a test can send any advertisement data it builds.
  void shout(const platform::AdvertisementData& data) { advertise(data); }
};

TEST_F(DIZBluetoothLETest, NonBridgeAdvertisementsOnlyUpdateTheRssi) {
  auto gateway = observe(DIZBluetoothLE::kGatewayResponseNotification);
  auto& central = startCentral(this);
  auto plain = std::make_shared<PlainPeripheral>("P", "Lamp");
  plain->setRssi(-61);
  radio->add(plain);
  platform::AdvertisementData data;
  data.isConnectable = true;
  // This payload makes a bridge post a gateway notice in the previous test. Here the sender is not
  // a bridge, so no notice is expected.
  data.manufacturerData = platform::Bytes{0x41, 0x43, 0x4B, 0xA7, 0x0D};
  plain->shout(data);
  runFor(6);
  auto p = central.centralManager()->peripheral("P");
  ASSERT_TRUE(p);
  // The advertisement's -61 is stored on the peripheral, but the peripheral is not marked as a
  // bridge.
  EXPECT_EQ(CBPeripheralInfo::of(*p).rssi, -61);
  EXPECT_EQ(CBPeripheralInfo::of(*p).isBridgeService, false);
  EXPECT_TRUE(gateway->empty());
  EXPECT_TRUE(central.discoveredBridges().empty());
  radio->remove("P");
}

// At -50, -60 and -70, A and B are each stronger than the bridge after them and are handed to
// roaming in that order; C is not handed on.
TEST_F(DIZBluetoothLETest, OfThreeCandidatesOnlyThoseStrongerThanTheNextAreHandedOn) {
  addBridge("A", -50);
  addBridge("B", -60);
  addBridge("C", -70);
  auto& central = startCentral(this);
  runFor(6.5);  // the first evaluation
  EXPECT_EQ(identifiers(DIZBridgeRoaming::sharedInstance().connectedBridges()),
            (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(central.discoveredBridges().size(), 2u);
  EXPECT_EQ(CBPeripheralInfo::of(*central.discoveredBridges()[0]).localName, "Bridge A");
  // Two more seconds let both connections finish. The mesh library then holds both as bridges, and
  // the central lists both as connected.
  runFor(2);
  EXPECT_EQ(DAVEDE::sharedInstance().bridges().size(), 2u);
  EXPECT_EQ(central.connectedPeripherals().size(), 2u);
}

TEST_F(DIZBluetoothLETest, TwoCandidatesAreBothHandedOn) {
  // A is 30 dB weaker than B, yet both are handed on and connectedBridges lists A first.
  addBridge("A", -80);
  addBridge("B", -50);
  startCentral(this);
  runFor(6.5);
  EXPECT_EQ(identifiers(DIZBridgeRoaming::sharedInstance().connectedBridges()),
            (std::vector<std::string>{"A", "B"}));
}

TEST_F(DIZBluetoothLETest, ABridgesRssiReadIsLoggedTwiceAndToldToTheDelegate) {
  struct Delegate : DIZBluetoothLEDelegate {
    int discovered = 0;
    // Counts how often the central tells its delegate that a bridge was found.
    void discoveredBridge() override { ++discovered; }
  } delegate;
  addBridge("A", -60);
  auto& central = startCentral(this);
  runFor(7);
  ASSERT_EQ(central.connectedPeripherals().size(), 1u);
  // The delegate is set only after the connection settles, so it counts calls from the RSSI read
  // onward.
  central.setBleDelegate(&delegate);
  razad_test::CapturedLog log("DIZBluetoothLE");
  auto bridge = central.connectedPeripherals().begin()->second;
  bridge->readRSSI();
  runFor(0.5);
  std::vector<std::string> rssiLines;
  for (const auto& line : log.lines())
    if (line.rfind("pheripheral rssi", 0) == 0) rssiLines.push_back(line);
  ASSERT_GE(delegate.discovered, 1);
  // Every delegate call is expected to come with two identical lines carrying the stored -60. With
  // one call, that is two lines.
  EXPECT_EQ(rssiLines, std::vector<std::string>(2 * delegate.discovered, "pheripheral rssi -60"));

  // A descriptor's value only logs the stored RSSI.
  platform::Descriptor descriptor(platform::BleUUID("2902"), {});
  // No error is passed. The only expected effect is one more line with the stored RSSI.
  central.didUpdateValueForDescriptor(*bridge, descriptor, std::nullopt);
  EXPECT_EQ(log.lines().back(), "pheripheral rssi -60");
  // The shared central outlives this test, so the pointer to the local delegate is cleared before
  // the delegate goes out of scope.
  central.setBleDelegate(nullptr);
}

struct TwoBridgeCase {
  // Averages forced onto the central for its first and second bridge; `left` lists the identifiers
  // expected to remain connected after C appears.
  float one, two;
  std::vector<std::string> left;
};

class DIZBluetoothLETwoBridgeTest : public DIZBluetoothLETest, public ::testing::WithParamInterface<TwoBridgeCase> {};

TEST_P(DIZBluetoothLETwoBridgeTest, TwoBridgeRuleDropsTheWeakBridgeForABetterCandidate) {
  const auto c = GetParam();
  auto a = addBridge("A", -60);
  auto b = addBridge("B", -60);
  auto& central = startCentral(this);
  // Seven seconds connect both A and B. They then stop advertising before the averages are forced
  // and C appears at -85.
  runFor(7);
  ASSERT_EQ(central.connectedPeripherals().size(), 2u);
  a->stopAdvertising();
  b->stopAdvertising();
  central.setBriddgeOneRssiAvg(c.one);
  central.setBridgeTwoRssiAvg(c.two);
  addBridge("C", -85);
  runFor(0.1);
  EXPECT_EQ(identifiers(central.connectedPeripherals()), c.left);
}

// An average of -92 on bridge one leaves only B, and -95 on bridge two leaves only A. Averages of
// 0 keep both, even with C in sight.
INSTANTIATE_TEST_SUITE_P(Averages, DIZBluetoothLETwoBridgeTest,
                         ::testing::Values(TwoBridgeCase{-92.0f, -70.0f, {"B"}}, TwoBridgeCase{-70.0f, -95.0f, {"A"}},
                                           TwoBridgeCase{0.0f, 0.0f, {"A", "B"}}));

TEST_F(DIZBluetoothLETest, PowerStateReachesTheConnectivityLayer) {
  // The bridge is announced once per connection, when the mesh library can
  // already send through it: what is sent on the notice goes out.
  struct Connectivity : DIZBluetoothLEConnectivity {
    std::vector<std::string> calls;
    // isBridgeConnected keeps answering true for the whole test.
    bool bridge = true;
    void bluetoothConnected() override { calls.push_back("on"); }
    void bluetoothDisconnected() override { calls.push_back("off"); }
    void bridgeConected() override {
      // The label differs when DAVEDE holds no bridge yet, so a bridge notice sent too early would
      // fail the assertion below.
      calls.push_back(DAVEDE::sharedInstance().bridges().empty() ? "bridge, not a bearer yet" : "bridge");
    }
    void bridgeDisconnected() override { calls.push_back("no bridge"); }
    bool isBridgeConnected() const override { return bridge; }
  } connectivity;
  // No startCentral here. The connectivity is installed first and the scan owner added afterwards,
  // so the first power and bridge notices reach it.
  auto& central = DIZBluetoothLE::sharedInstance();
  central.setConnectivity(&connectivity);
  addBridge("A", -60);
  runFor(0.1);
  central.setScanner(true, this);
  runFor(7);
  // Exactly two calls are expected: one for the powered radio, then a single bridge notice for the
  // one connection.
  ASSERT_EQ(connectivity.calls, (std::vector<std::string>{"on", "bridge"}));
  radio->setState(platform::CentralManagerState::PoweredOff);
  runFor(0.1);
  EXPECT_EQ(connectivity.calls.back(), "off");
  EXPECT_TRUE(central.scannerEnablers().count(this));  // other owners stay recorded
  // The pointer to the local connectivity is cleared on the shared central before the local goes
  // out of scope.
  central.setConnectivity(nullptr);
}

}  // namespace
}  // namespace mesh_app_test
