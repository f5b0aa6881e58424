// The mesh event bridge: what an association writes and posts and in which
// order, appearance naming from information replies, and the delegate wiring.
#include "MeshAppFixture.hpp"
#include "mesh/app/ZUZozevManager.hpp"
#include "sim/radio/SimMeshNode.hpp"

namespace mesh_app_test {
namespace {

using platform::Bytes;
using platform::Value;

// Every test starts with a place that is selected and loaded into the store, so an association has
// somewhere to add its device row.
class ZUZozevManagerTest : public MeshAppFixture {
 protected:
  void SetUp() override {
    MeshAppFixture::SetUp();
    // The place is selected before loadDatabase runs, so the store loads against it.
    place = store().managedObjectContext().insertNewObject("DIZPlaceEntity");
    DIZAppStateManager::sharedInstance().setSelectedPlace(place);
    store().loadDatabase();
  }
  DIZDatabaseManager& store() { return DIZDatabaseManager::sharedInstance(); }
  DIZDevicesManager& registry() { return DIZDevicesManager::sharedInstance(); }
  ZUZozevManager& bridge() { return ZUZozevManager::sharedInstance(); }

  // A device that advertised its UUID and then its appearance and short name.
  ZUZozevDevice::Ptr advertised(uint8_t seed, std::optional<uint32_t> appearance, const std::string& shortName) {
    // Only the seed varies the 16-byte UUID, so each seed gives its own device hash.
    auto device = registry().addDeviceWithUUID(Bytes(16, seed), -60);
    // Passing nullopt leaves the device without an appearance. That changes how it is named and
    // which information requests go out after association.
    if (appearance) registry().updateAppearance(device->deviceHash, *appearance, Bytes(shortName.begin(), shortName.end()));
    return device;
  }
  // Counts the rows in the place's devices relation, which is where each stored association ends
  // up.
  size_t rowCount() const { return place->toMany("devices").size(); }

  DIZManagedObject::Ptr place;
};

TEST_F(ZUZozevManagerTest, StoreCreationWiresTheBridgeToTheLibraryAndModels) {
  // Calling store() alone is enough: creating the database manager registers the bridge as
  // delegate of all four library APIs.
  store();
  EXPECT_TRUE(MeshServiceApi::sharedInstance().hasDelegate(&bridge()));
  EXPECT_TRUE(ConfigModelApi::sharedInstance().hasDelegate(&bridge()));
  EXPECT_TRUE(GroupModelApi::sharedInstance().hasDelegate(&bridge()));
  EXPECT_TRUE(ActuatorModelApi::sharedInstance().hasDelegate(&bridge()));
}

TEST_F(ZUZozevManagerTest, AssociationStoresTheRowPostsThenRefreshesTheRegistry) {
  auto device = advertised(0x31, 4192, "Batten");
  auto posted = observe(ZUZozevManager::kDidAssociateDeviceNotification);
  bool listedWhenPosted = true;
  // Records whether the device was already in the mesh list at the moment the notification was
  // posted.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      ZUZozevManager::kDidAssociateDeviceNotification, [&](const platform::Notification&) {
        const auto& list = registry().meshDevices();
        listedWhenPosted = std::find(list.begin(), list.end(), device) != list.end();
      });
  observers.push_back(token);

  // Id 32769 is 0x8001. The row is named "Batten 1" from the id less 0x8000 in decimal, while the
  // device is named with the id in hex, "Batten (8001)".
  bridge().didAssociateDevice(32769, device->deviceHash, Bytes{9, 9, 9}, 12);

  ASSERT_EQ(posted->size(), 1u);
  EXPECT_EQ(posted->at(0).at(ZUZozevManager::kDeviceIdKey), Value(32769));
  EXPECT_EQ(posted->at(0).at(ZUZozevManager::kMeshRequestIdKey), Value(12));
  // An ordinary device's post carries no dhm key; only the gateway case below puts it in the
  // notification.
  EXPECT_FALSE(posted->at(0).count(ZUZozevManager::kDeviceDhmKey));
  EXPECT_FALSE(listedWhenPosted);  // the registry moves the device after the post
  const auto& list = registry().meshDevices();
  EXPECT_NE(std::find(list.begin(), list.end(), device), list.end());
  ASSERT_EQ(rowCount(), 1u);
  auto row = place->toMany("devices")[0];
  EXPECT_EQ(row->valueForKey("name"), Value("Batten 1"));
  EXPECT_EQ(row->valueForKey("appearance"), Value(4192));
  EXPECT_EQ(row->valueForKey("dhmKey"), Value(Bytes{9, 9, 9}));
  EXPECT_EQ(device->name, "Batten (8001)");

  // The same id again updates the row in place.
  bridge().didAssociateDevice(32769, device->deviceHash, Bytes{7}, 13);
  // A second association with the same id finds the existing row and overwrites its dhmKey instead
  // of inserting a new row.
  EXPECT_EQ(rowCount(), 1u);
  EXPECT_EQ(place->toMany("devices")[0]->valueForKey("dhmKey"), Value(Bytes{7}));
}

TEST_F(ZUZozevManagerTest, InformationRequestsGoOutThreeTenthsOfASecondApart) {
  addBridge("A", -60);
  startCentral(this);
  runFor(7);
  ASSERT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u);
  auto& keys = DIZDeviceManager::sharedInstance();
  // A simulated node at the associated id, keyed with the registry's reversed network key hash and
  // IV, so it can read what the phone sends to that id.
  sim::SimMeshNode node(32772, air, keys.getReverseNetworkKeyHash(), keys.networkIv());
  // Lists the first parameter byte of each 0x0B message once, in arrival order, so a repeated
  // request is not counted twice.
  auto types = [&] {
    std::vector<int> seen;
    for (const auto& m : node.received())
      if (m.opcode == 0x0B && !m.parameters.empty() &&
          std::find(seen.begin(), seen.end(), m.parameters[0]) == seen.end())
        seen.push_back(m.parameters[0]);
    return seen;
  };
  auto device = advertised(0x71, std::nullopt, "");
  bridge().didAssociateDevice(32772, device->deviceHash, Bytes{1}, 1);
  // The requests go out 0.3 s apart: type 2 (model low) within 0.2 s, type 3 (model high) by 0.5 s
  // and type 5 (appearance) by 0.8 s.
  runFor(0.2);
  EXPECT_EQ(types(), (std::vector<int>{2}));
  runFor(0.3);
  EXPECT_EQ(types(), (std::vector<int>{2, 3}));
  runFor(0.3);
  EXPECT_EQ(types(), (std::vector<int>{2, 3, 5}));  // no appearance known yet
}

TEST_F(ZUZozevManagerTest, ControllerAndGatewayAssociationsStoreNoRow) {
  // An association whose appearance is the controller appearance still posts, but it stores no
  // row.
  auto controller = advertised(0x41, ZUZozevManager::kControllerAppearance, "Phone");
  auto posted = observe(ZUZozevManager::kDidAssociateDeviceNotification);
  bridge().didAssociateDevice(32770, controller->deviceHash, Bytes{1}, 1);
  EXPECT_EQ(rowCount(), 0u);
  EXPECT_EQ(posted->size(), 1u);

  // With the registry in gateway mode, the association posts its dhm key in the notification. No
  // row and no device entity are stored.
  registry().isDeviceTypeGateway = true;
  auto gateway = advertised(0x42, 4192, "RADezarEV");
  bridge().didAssociateDevice(65535, gateway->deviceHash, Bytes{5, 6}, 2);
  EXPECT_EQ(rowCount(), 0u);
  ASSERT_EQ(posted->size(), 2u);
  EXPECT_EQ(posted->at(1).at(ZUZozevManager::kDeviceDhmKey), Value(Bytes{5, 6}));
  EXPECT_TRUE(store().fetchObjectsWithEntityName("DIZDeviceEntity")->empty());
}

TEST_F(ZUZozevManagerTest, AppearanceRepliesNameTheDeviceAndItsRow) {
  auto device = advertised(0x51, std::nullopt, "");
  // With no appearance advertised, the association still adds a row, and the appearance replies
  // below then name it.
  bridge().didAssociateDevice(32770, device->deviceHash, Bytes{1}, 1);
  auto row = place->toMany("devices").at(0);
  struct Case {
    Bytes information;  // read big-endian
    std::optional<std::string> name;
    Value appearance;
  } cases[] = {{Bytes{0x10, 0x61}, "Switch 2", Value(4193)},
               {Bytes{0, 0}, "Switch 2", Value(4193)},  // 0 changes nothing
               {Bytes{0x13, 0x88}, std::nullopt, Value(5000)},
               {Bytes{0xFF, 0, 0, 0, 0, 0, 0, 0x10, 0x62}, "Sensor 2", Value(4194)}};  // last eight bytes
  // 0x1061 is 4193, which names the device "Switch 2" from id 32770. Zero keeps the previous
  // values. 5000 has no name, so both names are cleared while the appearance is still stored. A
  // longer reply is read from its last eight bytes, so the leading 0xFF is ignored and 0x1062
  // gives 4194.
  for (const auto& c : cases) {
    // Info type 5 is the appearance slot, the sixth key in the type table below.
    bridge().didGetDeviceInfo(32770, 5, c.information, 3);
    EXPECT_EQ(device->name, c.name) << platform::toHex(c.information);
    EXPECT_EQ(row->valueForKey("name"), c.name ? Value(*c.name) : Value()) << platform::toHex(c.information);
    EXPECT_EQ(row->valueForKey("appearance"), c.appearance) << platform::toHex(c.information);
  }
}

TEST_F(ZUZozevManagerTest, InformationRepliesFillModelsAndPostTheirKey) {
  auto posted = observe(ZUZozevManager::kDidGetDeviceInfoNotification);
  auto device = advertised(0x61, 4192, "Lamp");
  bridge().didAssociateDevice(32771, device->deviceHash, Bytes{1}, 1);
  // A type 2 (model low) reply stores the bytes on the row, fills modelsSet as the device test
  // does, and posts the bytes under their key.
  bridge().didGetDeviceInfo(32771, 2, Bytes{0x05, 0x80}, 8);
  EXPECT_EQ(place->toMany("devices").at(0)->valueForKey("modelLow"), Value(Bytes{0x05, 0x80}));
  EXPECT_EQ(device->modelsSet, (std::vector<uint8_t>{0, 2, 15}));
  ASSERT_EQ(posted->size(), 1u);
  EXPECT_EQ(posted->at(0).at("DIZ_MODEL_LOW"), Value(Bytes{0x05, 0x80}));
  EXPECT_EQ(posted->at(0).at(ZUZozevManager::kInfoTypeKey), Value(2));
  EXPECT_EQ(posted->at(0).at(ZUZozevManager::kDeviceIdKey), Value(32771));

  // A device the place does not hold gets no empty row; a type outside 0..6 posts nothing.
  bridge().didGetDeviceInfo(40000, 3, Bytes{1}, 9);
  bridge().didGetDeviceInfo(32771, 7, Bytes{1}, 10);
  EXPECT_EQ(store().fetchObjectsWithEntityName("DIZDeviceEntity")->size(), 1u);
  EXPECT_EQ(posted->size(), 2u);
}

TEST_F(ZUZozevManagerTest, InfoTypesAndAppearanceNames) {
  const char* keys[] = {"DIZ_UUID_LOW", "DIZ_UUID_HIGH", "DIZ_MODEL_LOW", "DIZ_MODEL_HIGH", "DIZ_PRODUCT_IDENTIFIER",
                        "DIZ_APPEARANCE", "DIZ_LAST_ETAG"};
  // Type n maps to the n-th key in keys, as the only entry of a one-entry map.
  for (int type = 0; type < 7; ++type)
    EXPECT_EQ(ZUZozevManager::infoDictionary(Bytes{1}, type), (Value::Map{{keys[type], Bytes{1}}}));
  EXPECT_FALSE(ZUZozevManager::infoDictionary(Bytes{1}, 7));
  EXPECT_FALSE(ZUZozevManager::infoDictionary(Bytes{1}, -1));
  // Names use the id less 0x8000 in decimal, so 0x8010 gives "Heater 16"; 4196 has no name at all.
  EXPECT_EQ(ZUZozevManager::nameForAppearance(4191, 32769), "Controller 1");
  EXPECT_EQ(ZUZozevManager::nameForAppearance(4195, 0x8010), "Heater 16");
  EXPECT_FALSE(ZUZozevManager::nameForAppearance(4196, 1));
}

TEST_F(ZUZozevManagerTest, LibraryReportsBecomeNotificationsWithPresentKeysOnly) {
  auto discovered = observe(ZUZozevManager::kDidDiscoverDeviceNotification);
  auto timeouts = observe(ZUZozevManager::kDidTimeoutMessageNotification);
  auto groups = observe(ZUZozevManager::kDidGetNumberOfModelGroupIdsNotification);
  // Arguments left empty leave their keys out of the notification, so a timeout with nullopt posts
  // an empty map.
  bridge().didDiscoverDevice(Bytes(16, 1), std::nullopt);
  bridge().didTimeoutMessage(std::nullopt);
  bridge().didGetNumModelGroupIds(32769, 4, 2, 77);
  EXPECT_EQ(discovered->at(0), (Value::Map{{"deviceUuidString", Bytes(16, 1)}}));
  EXPECT_TRUE(timeouts->at(0).empty());
  EXPECT_EQ(groups->at(0), (Value::Map{{"DEVICE_NUMBER", 32769},
                                       {"modelNoString", 4},
                                       {"numberOfModelGroupIdsString", 2},
                                       {"meshRequestIdString", 77}}));
}

}  // namespace
}  // namespace mesh_app_test
