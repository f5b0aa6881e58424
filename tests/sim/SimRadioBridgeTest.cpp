// The simulated radio and bridge as the phone's central meets them: joining
// written parts on both characteristic pairs, notifying in two parts, and
// dropping the link.
#include <gtest/gtest.h>

#include "mesh/core/MeshGatt.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ble/CentralManager.hpp"
#include "sim/radio/SimBridge.hpp"
#include "sim/radio/SimRadio.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::BleUUID;
using platform::Bytes;

// Records what reaches the phone.
struct Phone : platform::CentralManagerDelegate, platform::PeripheralDelegate {
  std::vector<std::pair<std::string, Bytes>> values;  // characteristic, value
  std::vector<std::string> adverts;
  int disconnects = 0;
  void didDiscoverPeripheral(platform::CentralManager&, const std::shared_ptr<platform::Peripheral>& p,
                             const platform::AdvertisementData& data, int) override {
    adverts.push_back(p->identifier() + (data.isConnectable.value_or(false) ? " connectable" : ""));
  }
  void didConnectPeripheral(platform::CentralManager&, const std::shared_ptr<platform::Peripheral>& p) override {
    p->setDelegate(this);
    p->discoverServices();
  }
  void didDisconnectPeripheral(platform::CentralManager&, const std::shared_ptr<platform::Peripheral>&,
                               const std::optional<platform::Error>&) override {
    ++disconnects;
  }
  void didDiscoverServices(platform::Peripheral& p, const std::optional<platform::Error>&) override {
    for (const auto& s : p.services()) p.discoverCharacteristics(std::nullopt, s);
  }
  void didUpdateValueForCharacteristic(platform::Peripheral&, platform::Characteristic& c,
                                       const std::optional<platform::Error>&) override {
    values.emplace_back(c.uuid().uuidString(), c.value());
  }
};

class SimRadioBridgeTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    radio = sim::SimRadio::create();
    air = sim::SimMeshAir::create();
    central = platform::CentralManager::create(&phone, radio);
    runFor(0.1);
  }
  std::shared_ptr<sim::SimBridge> addBridge(sim::SimBridge::Pairs pairs) {
    auto bridge = std::make_shared<sim::SimBridge>("B1", "Bridge", air, pairs);
    radio->add(bridge);
    central->scanForPeripherals(std::nullopt, {.allowDuplicates = true});
    bridge->startAdvertising(0.5);
    runFor(0.1);
    peripheral = central->peripheral("B1");
    central->connect(peripheral);
    runFor(0.1);
    return bridge;
  }
  std::shared_ptr<platform::Characteristic> characteristic(const char* uuid) {
    for (const auto& s : peripheral->services())
      if (auto c = s->characteristic(BleUUID(uuid))) return c;
    return nullptr;
  }
  void write(const char* uuid, Bytes value) {
    peripheral->writeValue(value, *characteristic(uuid), platform::Peripheral::WriteType::WithoutResponse);
  }

  Phone phone;
  std::shared_ptr<sim::SimRadio> radio;
  std::shared_ptr<sim::SimMeshAir> air;
  std::shared_ptr<platform::CentralManager> central;
  std::shared_ptr<platform::Peripheral> peripheral;
};

TEST_F(SimRadioBridgeTest, BridgeAdvertisesTheMeshServiceAndOffersItsPairs) {
  addBridge(sim::SimBridge::Pairs::Both);
  ASSERT_FALSE(phone.adverts.empty());
  EXPECT_EQ(phone.adverts[0], "B1 connectable");
  ASSERT_EQ(peripheral->state(), platform::PeripheralState::Connected);
  ASSERT_EQ(peripheral->services().size(), 2u);
  EXPECT_EQ(peripheral->services()[1]->uuid(), mesh_gatt::meshService());
  EXPECT_EQ(peripheral->services()[1]->characteristics().size(), 4u);
  size_t heard = phone.adverts.size();
  runFor(2.0);
  EXPECT_EQ(phone.adverts.size(), heard + 4);  // every 0.5 s
}

TEST_F(SimRadioBridgeTest, WrittenPartsAreJoinedOnEitherPair) {
  auto bridge = addBridge(sim::SimBridge::Pairs::Both);
  Bytes a(20, 0xA1), rest{1, 2, 3};
  write(mesh_gatt::kMeshChar1UUID, Bytes(12, 7));  // short: whole
  write(mesh_gatt::kMeshChar1UUID, a);             // 20 bytes: the rest follows
  write(mesh_gatt::kMeshChar2UUID, rest);
  write(mesh_gatt::kMeshChar1UUID, a);
  write(mesh_gatt::kMeshChar2UUID, {});  // exactly 20 bytes
  write(mesh_gatt::kMeshCharContUUID, a);
  write(mesh_gatt::kMeshCharCompUUID, rest);
  write(mesh_gatt::kMeshCharCompUUID, Bytes(20, 9));  // whole
  Bytes joined = a;
  joined.insert(joined.end(), rest.begin(), rest.end());
  EXPECT_EQ(bridge->packetsFromPhone(), (std::vector<Bytes>{Bytes(12, 7), joined, a, joined, Bytes(20, 9)}));
  EXPECT_EQ(bridge->writeCount(), 8u);
}

TEST_F(SimRadioBridgeTest, LongPacketsAreNotifiedInTwoPartsInOrder) {
  auto bridge = addBridge(sim::SimBridge::Pairs::SecondOnly);
  for (const char* uuid : {mesh_gatt::kMeshCharContUUID, mesh_gatt::kMeshCharCompUUID})
    peripheral->setNotifyValue(true, *characteristic(uuid));
  runFor(0.1);
  Bytes longPacket(27);
  for (size_t i = 0; i < longPacket.size(); ++i) longPacket[i] = static_cast<uint8_t>(i);
  bridge->notifyPacket(longPacket);
  bridge->notifyPacket(Bytes(20, 5));
  runFor(0.1);
  ASSERT_EQ(phone.values.size(), 3u);
  EXPECT_EQ(phone.values[0].first, BleUUID(mesh_gatt::kMeshCharContUUID).uuidString());
  EXPECT_EQ(phone.values[0].second, Bytes(longPacket.begin(), longPacket.begin() + 20));
  EXPECT_EQ(phone.values[1].first, BleUUID(mesh_gatt::kMeshCharCompUUID).uuidString());
  EXPECT_EQ(phone.values[1].second, Bytes(longPacket.begin() + 20, longPacket.end()));
  EXPECT_EQ(phone.values[2].second, Bytes(20, 5));
}

TEST_F(SimRadioBridgeTest, NothingIsNotifiedWithoutASubscription) {
  auto bridge = addBridge(sim::SimBridge::Pairs::Both);
  bridge->notifyPacket(Bytes(10, 1));
  runFor(0.1);
  EXPECT_TRUE(phone.values.empty());
}

TEST_F(SimRadioBridgeTest, BridgeDropsTheLinkAfterTheWritesItWasGiven) {
  auto bridge = addBridge(sim::SimBridge::Pairs::FirstOnly);
  auto first = characteristic(mesh_gatt::kMeshChar1UUID);
  bridge->disconnectAfterWrites(2);
  write(mesh_gatt::kMeshChar1UUID, Bytes(5, 1));
  runFor(0.1);
  EXPECT_EQ(phone.disconnects, 0);
  write(mesh_gatt::kMeshChar1UUID, Bytes(5, 2));
  runFor(0.1);
  EXPECT_EQ(phone.disconnects, 1);
  EXPECT_EQ(peripheral->state(), platform::PeripheralState::Disconnected);
  // No link: the characteristic held from before writes nothing.
  peripheral->writeValue(Bytes(5, 3), *first, platform::Peripheral::WriteType::WithoutResponse);
  EXPECT_EQ(bridge->packetsFromPhone().size(), 2u);
  // A bridge that refuses connections makes the connect fail.
  bridge->setConnectable(false);
  central->connect(peripheral);
  runFor(0.1);
  EXPECT_EQ(peripheral->state(), platform::PeripheralState::Disconnected);
}

TEST_F(SimRadioBridgeTest, RadioPowerAndLatency) {
  radio->setLatency(0.25);
  auto bridge = std::make_shared<sim::SimBridge>("B2", "Bridge", air);
  radio->add(bridge);
  central->scanForPeripherals(std::nullopt, {.allowDuplicates = true});
  bridge->startAdvertising(10);
  runFor(0.2);
  EXPECT_TRUE(phone.adverts.empty());
  runFor(0.1);
  EXPECT_EQ(phone.adverts.size(), 1u);
  radio->setState(platform::CentralManagerState::PoweredOff);
  runFor(0.3);
  EXPECT_EQ(central->state(), platform::CentralManagerState::PoweredOff);
  EXPECT_FALSE(radio->isScanning());
}

}  // namespace

namespace {

// Bridges that move and vanish: a walk changes the signal once a second, a
// bridge out of range is not heard, cannot be connected and loses its link,
// and is heard again when it comes back.
TEST_F(SimRadioBridgeTest, BridgesWalkVanishAndComeBack) {
  auto bridge = addBridge(sim::SimBridge::Pairs::Both);
  ASSERT_TRUE(bridge->isConnected());
  bridge->walk({-60, -75, -90});
  EXPECT_EQ(bridge->rssi(), -60);
  runFor(2.5);
  EXPECT_EQ(bridge->rssi(), -90);
  runFor(3);
  EXPECT_EQ(bridge->rssi(), -90);  // the last value stays

  radio->setInRange("B1", false);
  runFor(0.1);
  EXPECT_FALSE(bridge->isConnected());
  EXPECT_EQ(phone.disconnects, 1);
  const size_t heard = phone.adverts.size();
  central->connect(peripheral);
  runFor(2);
  EXPECT_FALSE(bridge->isConnected());
  EXPECT_EQ(phone.adverts.size(), heard);

  radio->setInRange("B1", true);
  runFor(1.1);
  EXPECT_GT(phone.adverts.size(), heard);
  central->connect(peripheral);
  runFor(0.1);
  EXPECT_TRUE(bridge->isConnected());
}

}  // namespace
