// The device registry: filing by hash, UUID and id, lists that hold each
// device once, the discovery filter, association of a simulated device, the
// reset loop, areas, and the commands and replies.
#include <algorithm>
#include <memory>

#include "MeshAppFixture.hpp"
#include "mesh/models/SensorValueWire.hpp"
#include "sim/radio/SimUnassociatedDevice.hpp"
#include "support/FakeModelCloud.hpp"

namespace mesh_app_test {
namespace {

using platform::Bytes;

class DIZDevicesManagerTest : public MeshAppFixture {
 protected:
  DIZDevicesManager& registry() { return DIZDevicesManager::sharedInstance(); }
  // Builds the property map a stored device is created from. The seed fills all eight hash bytes,
  // so each seed gives a distinct hash.
  static platform::Value::Map stored(uint8_t seed, uint16_t id, bool associated, const std::string& name) {
    return {{DIZDevicesManager::kDeviceHash, Bytes(8, seed)},
            {DIZDevicesManager::kDeviceNumber, id},
            {DIZDevicesManager::kDeviceIsAssociated, associated},
            {DIZDevicesManager::kDeviceName, name}};
  }
  static Bytes uuidOf(uint8_t seed) {
    // Byte i is seed + 7·i, wrapping in a uint8_t. Seed 0x20 gives 0x20, 0x27, 0x2E, …, so
    // different seeds give different UUIDs.
    Bytes uuid(16);
    for (size_t i = 0; i < uuid.size(); ++i) uuid[i] = static_cast<uint8_t>(seed + 7 * i);
    return uuid;
  }
  // A bridge in use and an unassociated device behind it.
  void meshWithDevice() {
    addBridge("A", -60);
    startCentral(this);
    // Seven seconds let the single bridge connect before the simulated device is placed behind it.
    runFor(7);
    ASSERT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u);
    device = std::make_unique<sim::SimUnassociatedDevice>(uuidOf(0x20), air, code,
                                                          DIZDeviceManager::sharedInstance().networkIv());
  }
  // Associates the registry's device `d` as 0x8005, as the event bridge reports it.
  void associate(const ZUZozevDevice::Ptr& d) {
    // The registry device takes the same authentication code the simulated device was built with,
    // so the association can succeed.
    d->authCode = code;
    d->deviceId = 0x8005;
    ASSERT_TRUE(d->startAssociation());
    runFor(3);
    ASSERT_TRUE(device->isAssociated());
    // The registry is then told of the association as the event bridge would tell it, filing the
    // device under 0x8005.
    registry().didAssociateDevice(0x8005, d->deviceHash);
    registry().addScannedDevice(d);
  }
  void TearDown() override {
    // The simulated device was built on the fixture's air, so it is destroyed before the fixture
    // tears down.
    device.reset();
    MeshAppFixture::TearDown();
  }
  const Bytes code{1, 2, 3, 4, 5, 6, 7, 8};
  std::unique_ptr<sim::SimUnassociatedDevice> device;
};

TEST_F(DIZDevicesManagerTest, LoadedPlaceFilesEachDeviceUnderHashAndIdOnce) {
  auto& r = registry();
  // Three associated devices, 0x8001–0x8003, with hash seeds 1–3.
  for (int i = 0; i < 3; ++i) r.createDeviceFromProperties(stored(i + 1, 0x8001 + i, true, "d" + std::to_string(i)));
  r.createDeviceFromProperties(stored(7, 0x8007, false, "x"));
  r.createDeviceFromProperties(stored(8, 0x8008, false, "y"));
  r.createDeviceFromProperties({{DIZDevicesManager::kDeviceName, "no hash"}});  // ignored
  // Refreshing a listed device keeps one entry.
  r.createDeviceFromProperties(stored(1, 0x8001, true, "d0"));
  // Three associated and two unassociated devices remain. The map without a hash added nothing,
  // and the refresh of 0x8001 added no second entry.
  EXPECT_EQ(r.meshDevices().size(), 3u);
  EXPECT_EQ(r.scannedMeshDevices().size(), 2u);
  EXPECT_EQ(r.getTotalAssociatedDevices(), 3);
  EXPECT_EQ(r.getDeviceFromDeviceId(0x8002), r.getDeviceWithDeviceHash(Bytes(8, 2)));
  // Five devices, each filed once under its hash and once under its id: 5 × 2 = 10.
  EXPECT_EQ(r.dictionarySize(), 10u);
  EXPECT_EQ(r.checkPreviouslyScannedDevicesWithDeviceHash(Bytes(8, 8))->name, "y");
  EXPECT_EQ(r.getDeviceFromAssociatedList(2)->name, "d2");
  // Index 2 is the third associated device; index 3 is past the end and finds none.
  EXPECT_FALSE(r.getDeviceFromAssociatedList(3));
}

TEST_F(DIZDevicesManagerTest, DiscoveryAndAppearanceReportsKeepOneObject) {
  auto& r = registry();
  const Bytes uuid = uuidOf(0x40);
  auto first = r.addDeviceWithUUID(uuid, -70);
  auto again = r.addDeviceWithUUID(uuid, -40);
  EXPECT_EQ(first, again);
  // The second report returns the same object and keeps the first RSSI, -70, not -40.
  EXPECT_EQ(first->rssi, -70);
  EXPECT_EQ(r.getDeviceWithUUID(uuid), first);
  EXPECT_EQ(r.getDeviceWithDeviceHash(first->deviceHash), first);
  EXPECT_TRUE(first->isLightModelDelegate());
  const Bytes name{'S', 'w', 'i', 't', 'c', 'h'};
  r.updateAppearance(first->deviceHash, 4193, name);
  r.updateAppearance(first->deviceHash, 4193, name);
  // The appearance is reported twice, yet the device is listed once.
  EXPECT_EQ(r.unassociatedMeshDevices().size(), 1u);
  EXPECT_EQ(first->appearanceValue, 4193u);

  struct Case {
    Bytes shortName;
    size_t listed;
  } cases[] = {{Bytes{'R', 'A', 'D', 'e', 'z', 'a', 'r', 'E', 'V'}, 0},
               {Bytes{'R', 'A', 'D', 'e', 'z', 'a', 'r', 'E', 'V', 0}, 1}};
  uint8_t seed = 0x50;
  for (const auto& c : cases) {
    // Clearing the registry first means each case counts only its own device.
    r.deleteDevicesInArray();
    auto gateway = r.addDeviceWithUUID(uuidOf(seed++), -60);
    r.updateAppearance(gateway->deviceHash, 4195, c.shortName);
    EXPECT_EQ(r.unassociatedMeshDevices().size(), c.listed);
  }
}

TEST_F(DIZDevicesManagerTest, DiscoveryFilterIsOnWhileItHasSubscribers) {
  auto& r = registry();
  // The addresses serve only as subscriber keys. `never` unsubscribing without having subscribed
  // changes nothing.
  int one = 0, two = 0, never = 0;
  r.setDeviceDiscoveryFilter(&one, true);
  r.setDeviceDiscoveryFilter(&two, true);
  r.setDeviceDiscoveryFilter(&never, false);
  EXPECT_EQ(r.discoveryFilterSubscribers(), 2u);
  // Discovery stays enabled while at least one subscriber remains, and turns off with the last
  // one.
  EXPECT_TRUE(DIZDeviceManager::sharedInstance().discoveryEnabled());
  r.setDeviceDiscoveryFilter(&one, false);
  EXPECT_TRUE(DIZDeviceManager::sharedInstance().discoveryEnabled());
  r.setDeviceDiscoveryFilter(&two, false);
  EXPECT_FALSE(DIZDeviceManager::sharedInstance().discoveryEnabled());
}

TEST_F(DIZDevicesManagerTest, AssociatesASimulatedDeviceThroughTheRegistry) {
  meshWithDevice();
  auto progress = observe(DIZDevicesManager::kAssociationProgressNotification);
  auto d = registry().addDeviceWithDeviceHash(device->deviceHash(), code);
  ASSERT_EQ(registry().scannedMeshDevices().size(), 1u);
  associate(d);
  EXPECT_EQ(device->deviceId(), 0x8005);
  EXPECT_FALSE(progress->empty());
  // The last progress notice reports seven steps in total.
  EXPECT_EQ(progress->back().at("totalSteps"), platform::Value(7));
  EXPECT_EQ(d->getAssociationStatus(), "Associated");
  EXPECT_EQ(registry().getDeviceFromDeviceId(0x8005), d);
  // Once the device is associated, a second start is refused.
  EXPECT_FALSE(d->startAssociation());  // already associated
}

TEST_F(DIZDevicesManagerTest, ResetLoopOfAStoredDeviceRunsTwentyStepsAndStops) {
  meshWithDevice();
  auto d = registry().addDeviceWithDeviceHash(device->deviceHash(), code);
  associate(d);
  auto found = observe(DIZDevicesManager::kDeviceFoundForResetNotification);
  registry().initiateRemoveDevice(d);
  runFor(0.6);
  ASSERT_EQ(found->size(), 1u);
  // The simulated device answers within 0.6 s, so the found notice carries true.
  EXPECT_EQ(found->at(0).at("boolFlag"), platform::Value(true));
  ASSERT_TRUE(d->resetTimer);
  runFor(9.9);  // 20 ticks of 0.5 s after the reset
  // The retries are used up, yet the timer is still running until one more tick.
  EXPECT_EQ(d->resetRetriesRemaining, 0);
  EXPECT_TRUE(d->resetTimer->isValid());
  runFor(0.6);  // the 21st tick stops it
  EXPECT_FALSE(d->resetTimer->isValid());
  // Once the loop stops, the device is no longer associated and can no longer be found by its id.
  EXPECT_FALSE(d->isAssociated);
  EXPECT_FALSE(registry().getDeviceFromDeviceId(0x8005));
}

TEST_F(DIZDevicesManagerTest, ResetOfADiscoveredDeviceRemovesItOnTheFirstTick) {
  meshWithDevice();
  // This time the device is filed by UUID, as if discovered, rather than by hash.
  auto d = registry().addDeviceWithUUID(device->uuid(), -60);
  associate(d);
  registry().initiateRemoveDevice(d);
  // Past the first 0.5 s tick, the device is gone from both lookups.
  runFor(1.2);
  EXPECT_FALSE(registry().getDeviceWithDeviceHash(device->deviceHash()));
  EXPECT_FALSE(registry().getDeviceWithUUID(device->uuid()));
  EXPECT_FALSE(d->pendingRemoval);
  // Its discovery-filter subscription is withdrawn as well.
  EXPECT_EQ(registry().discoveryFilterSubscribers(), 0u);
}

TEST_F(DIZDevicesManagerTest, ResetOfASilentDeviceWithdrawsItsScanAndFilter) {
  addBridge("A", -60);
  auto& central = startCentral(this);
  runFor(7);
  // Stored as associated, but no simulated device answers for 0x8009.
  registry().createDeviceFromProperties(stored(9, 0x8009, true, "gone"));
  auto d = registry().getDeviceFromDeviceId(0x8009);
  auto found = observe(DIZDevicesManager::kDeviceFoundForResetNotification);
  registry().initiateRemoveDevice(d);
  // Starting the reset makes the device itself a scan owner, keyed by its raw pointer.
  EXPECT_TRUE(central.scannerEnablers().count(d.get()));
  runFor(30);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(found->at(0).at("boolFlag"), platform::Value(false));
  EXPECT_FALSE(central.scannerEnablers().count(d.get()));
  EXPECT_EQ(registry().discoveryFilterSubscribers(), 0u);
  // After 30 s of silence the notice carries false. The scan and filter are withdrawn, but the
  // device stays filed under its id.
  EXPECT_EQ(registry().getDeviceFromDeviceId(0x8009), d);
}

TEST_F(DIZDevicesManagerTest, GroupCountKeepsTheSmallestPositiveCountOfTheModels) {
  setConnectMode(2);
  meshWithDevice();
  auto d = registry().addDeviceWithDeviceHash(device->deviceHash(), code);
  associate(d);
  // The event bridge stored the associated device's row.
  auto row = DIZDatabaseManager::sharedInstance().getDeviceEntityWithId(0x8005);
  ASSERT_TRUE(row);
  ASSERT_TRUE(device->node());
  auto& models = device->node()->models();
  models.setGroupCount(0, 4);
  models.setGroupCount(2, 2);
  models.setGroupCount(15, 0);
  // A connected bridge is needed for the model query to go out.
  ASSERT_GT(DIZBridgeRoaming::sharedInstance().numberOfConnectedBridges(), 0u);
  d->createModelsWithModelNumber({0x05, 0x80}, ZUZozevDevice::kModelLowInfoType);
  runFor(3);
  // Of 4, 2 and 0, the zero is skipped and the smallest positive count, 2, is stored.
  EXPECT_EQ(row->valueForKey("nGroups"), platform::Value(2));
  EXPECT_EQ(row->valueForKey("groups"), platform::Value(Bytes(4, 0)));
}

TEST_F(DIZDevicesManagerTest, AreasSortByNameAndAnswerByNumber) {
  auto& r = registry();
  r.createAreaFromProperties({{DIZDevicesManager::kAreaNumber, 2}, {DIZDevicesManager::kAreaName, "Study"}});
  r.createAreaFromProperties({{DIZDevicesManager::kAreaNumber, 1}, {DIZDevicesManager::kAreaName, "Hall"}});
  // getArea(2) finds nothing even though area 2 exists; lookup by area number goes through
  // getAreaFromId.
  EXPECT_FALSE(r.getArea(2));
  // meshAreas is sorted by name, so "Hall" (area 1) comes first.
  EXPECT_EQ(r.meshAreas()[0]->areaName, "Hall");
  EXPECT_EQ(r.getAreaFromId(2)->areaName, "Study");
  r.removeAreaWithAreaId(2);
  EXPECT_EQ(r.getTotalAreas(), 1);
}

TEST_F(DIZDevicesManagerTest, RemovesTheFirstEventWithTheId) {
  setConnectMode(2);  // a place is selected
  auto& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
  auto place = DIZAppStateManager::sharedInstance().selectedPlace();
  // Ids 7, 8, 7: only the first 7 is removed, leaving 8 and then the later 7.
  for (int id : {7, 8, 7}) {
    auto event = context.insertNewObject("DIZEventEntity");
    event->setValue("eventid", id);
    place->addObject("events", event);
  }
  registry().removeEventWithEventId(7);
  ASSERT_EQ(place->toMany("events").size(), 2u);
  EXPECT_EQ(place->toMany("events")[0]->valueForKey("eventid"), platform::Value(8));
  registry().removeEventWithEventId(9);  // none: nothing changes
  EXPECT_EQ(place->toMany("events").size(), 2u);
}

// --- Commands and replies -------------------------------------------------------

TEST_F(DIZDevicesManagerTest, FramesOutsideABlockAreReportedFailed) {
  addBridge("A", -60);
  startCentral(this);
  runFor(7);
  struct Case {
    Bytes frame;
    bool sent;
  } cases[] = {{Bytes(1, 1), true}, {Bytes(10, 1), true}, {Bytes{}, false}, {Bytes(11, 1), false}};
  for (const auto& c : cases) {
    int failures = 0;
    // sendData returns false for a refused frame and then calls the error callback exactly once.
    EXPECT_EQ(registry().sendData(0x8002, c.frame, [&](const platform::Error&) { ++failures; }), c.sent)
        << c.frame.size();
    EXPECT_EQ(failures, c.sent ? 0 : 1);
  }
}

TEST_F(DIZDevicesManagerTest, DataBlockReachesTheReceiver) {
  std::vector<std::pair<uint16_t, Bytes>> received;
  registry().setBlockDataReceiver([&](uint16_t id, const Bytes& data) { received.emplace_back(id, data); });
  for (auto* delegate : DataModelApi::sharedInstance().delegates())
    delegate->didReceiveBlockData(0x8000, 32770, Bytes{0xA1, 0x02});
  ASSERT_EQ(received.size(), 1u);
  // The receiver gets the second id, 32770 = 0x8002, not 0x8000.
  EXPECT_EQ(received[0].first, 32770);
  EXPECT_EQ(received[0].second, (Bytes{0xA1, 0x02}));
}

TEST_F(DIZDevicesManagerTest, TemperatureChangesWithinHalfASecondSendOneValueInKelvin) {
  // The actuator model on a recording cloud bearer shows what the registry sends.
  auto cloud = razad_test::useFakeModelCloud();
  std::vector<double> watch;
  registry().setWatchTemperature([&](DIZDevicesManager::WatchTemperatureKind kind, uint16_t, double t) {
    if (kind == DIZDevicesManager::WatchTemperatureKind::desired) watch.push_back(t);
  });
  auto area = ZUZozevArea::initWithNumber(4, "Bedroom");
  // Three changes come 0.2 s apart, and 0.4 s more follows the last. Only the last value is sent:
  // 21.5 + 273.15 = 294.65 K.
  for (double t : {19.0, 20.5, 21.5}) {
    area->desiredTemperatureSetByUser = t;
    registry().setDesiredTemperatureForArea(area);
    runFor(0.2);
  }
  runFor(0.4);
  ASSERT_EQ(cloud->calls.size(), 1u);
  const RestModelCall& sent = cloud->calls[0].call;
  // The cloud call addresses the area by its number, 4, as text.
  EXPECT_EQ(sent.deviceId, "4");
  EXPECT_EQ(sent.model + " " + sent.message, "actuator set_value");
  ASSERT_TRUE(sent.body.asMap());
  EXPECT_EQ(mesh_models::valueFromRest(*sent.body.asMap(), "Type", "Value"),
            DIZsensorValue::initWithDesiredAirTemperature(294.65f));
  const int first = cloud->calls[0].id;
  ASSERT_EQ(area->meshRequests.size(), 1u);
  // The area files the request under the call's id, with the converted Kelvin value.
  EXPECT_FLOAT_EQ(area->meshRequests.at(first).convertedValue, 294.65f);
  // The watch callback reported only the value actually sent, once.
  EXPECT_EQ(watch, (std::vector<double>{21.5}));

  area->desiredTemperatureSetByUser = 22.0;
  registry().setDesiredTemperatureForArea(area);
  runFor(0.6);
  ASSERT_EQ(cloud->calls.size(), 2u);
  // The new value replaces the area's single pending request. The registry keeps both requests,
  // one per call.
  EXPECT_EQ(area->meshRequests.size(), 1u);
  EXPECT_TRUE(area->meshRequests.count(cloud->calls[1].id));
  EXPECT_EQ(registry().meshRequests().size(), 2u);
}

TEST_F(DIZDevicesManagerTest, ListensToTheSensorModelFromItsCreation) {
  auto& registry = this->registry();
  const auto& listeners = SensorModelApi::sharedInstance().delegates();
  // Merely obtaining the registry is enough for it to appear among the sensor model's delegates.
  EXPECT_NE(std::find(listeners.begin(), listeners.end(), &registry), listeners.end());
}

}  // namespace
}  // namespace mesh_app_test
