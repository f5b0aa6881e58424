// The place JSON: the writer's vectors, the reader's conversions and checks,
// updates instead of duplicates, and a round trip that a simulated node
// still obeys.
#include <nlohmann/json.hpp>

#include "MeshAppFixture.hpp"
#include "mesh/app/DIZParseAndLoad.hpp"
#include "sim/radio/SimMeshNode.hpp"

namespace mesh_app_test {
namespace {

using Json = nlohmann::ordered_json;
using platform::Bytes;
using platform::Value;

// Every test starts from a new, empty place that is the selected one, so counts and exports see
// only what the test adds.
class DIZParseAndLoadTest : public MeshAppFixture {
 protected:
  void SetUp() override {
    MeshAppFixture::SetUp();
    place = store().managedObjectContext().insertNewObject("DIZPlaceEntity");
    DIZAppStateManager::sharedInstance().setSelectedPlace(place);
    DIZDevicesManager::sharedInstance();  // takes each place loaded
    // Runs after the place is selected, so the load the registry takes is of this empty place.
    store().loadDatabase();
  }
  DIZDatabaseManager& store() { return DIZDatabaseManager::sharedInstance(); }
  // Inserts a record of `entity` and attaches it to the selected place under `relationship`;
  // callers then set its values.
  DIZManagedObject::Ptr add(const char* entity, const char* relationship) {
    auto r = store().managedObjectContext().insertNewObject(entity);
    place->addObject(relationship, r);
    return r;
  }
  // Composes the selected place and parses the bytes as ordered JSON. It uses EXPECT rather than
  // ASSERT because gtest's ASSERT macros need a function that returns void.
  Json exported() {
    auto bytes = DIZParseAndLoad().composeDatabase();
    EXPECT_TRUE(bytes);
    return Json::parse(std::string(bytes->begin(), bytes->end()));
  }
  // Counts the records the place holds under one relationship; the refusal test sums three of
  // these to prove nothing was written.
  size_t count(const char* relationship) const { return place->toMany(relationship).size(); }

  DIZManagedObject::Ptr place;
};

TEST_F(DIZParseAndLoadTest, ExportWritesNumbersGroupsKeysAndDefaults) {
  auto device = add("DIZDeviceEntity", "devices");
  device->setValue("deviceId", 32769);
  // Eight bytes read little-endian: byte 1 is the lowest, so the number is 0x0807060504030201.
  device->setValue("authCode", Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  // Groups are read as little-endian 16-bit pairs: {1,0} gives 1, {2,0} gives 2, and the odd last
  // byte 9 is dropped.
  device->setValue("groups", Bytes{1, 0, 2, 0, 9});
  // There are nine bytes, but only the first eight form the hash, so the trailing 0x11 leaves it
  // at UINT64_MAX.
  device->setValue("deviceHash", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x11});
  // Exported as lowercase hex text, "a10b".
  device->setValue("dhmKey", Bytes{0xA1, 0x0B});
  auto odd = add("DIZDeviceEntity", "devices");
  odd->setValue("deviceId", 32770);
  // A single group byte makes no full pair, so this device exports an empty groups array.
  odd->setValue("groups", Bytes{1});
  // A gateway with no values set still exports, with its port as 0, and the place exports one
  // rest_list entry.
  add("DIZGatewayEntity", "gateways");

  const Json j = exported();
  const Json& d = j["devices_list"][0];
  EXPECT_EQ(d["authCode"].get<uint64_t>(), 0x0807060504030201u);  // every bit, not only the low 16
  EXPECT_EQ(d["groups"], Json::array({1, 2}));
  EXPECT_EQ(d["hash"].get<uint64_t>(), UINT64_MAX);
  EXPECT_EQ(d["dhmKey"], "a10b");
  EXPECT_EQ(d["name"], "");
  EXPECT_EQ(j["devices_list"][1]["groups"], Json::array());
  EXPECT_EQ(j["devices_list"][1]["dhmKey"], "");
  EXPECT_EQ(j["gateways_list"][0]["port"], 0);
  EXPECT_EQ(j["rest_list"].size(), 1u);
  // The export carries the mesh service's current sequence counter.
  EXPECT_EQ(j["sequenceNumber"], MeshServiceApi::sharedInstance().getSequenceNumber());
}

TEST_F(DIZParseAndLoadTest, ImportReadsImagesGroupsPortsAndCloudIdentifiers) {
  const Json text = Json::parse(R"({
    "areas_list": [{"areaID": 1, "name": "Hall", "isFavourite": 1}, {"areaID": 2, "name": "Den"}],
    "devices_list": [{"deviceID": 32769, "authCode": 513, "groups": [1, 2], "hash": 18446744073709551615,
                      "dhmKey": "0a0b0c", "name": "Lamp"}],
    "gateways_list": [{"uuid": "g1", "port": "8080", "deviceID": 65535},
                      {"uuid": "g2", "port": "8080a", "deviceID": 65534}],
    "rest_list": [{"cloudMeshID": "m1", "cloudTenantID": "t1", "cloudSiteID": "s0"},
                  {"cloudMeshID": "m2", "cloudTenantID": "t2", "cloudSiteID": "s2"}]})");
  // An empty result means success; an error object means the text was refused.
  ASSERT_FALSE(DIZParseAndLoad().parseIncomingDictionary(text));
  auto device = store().getDeviceEntityWithId(32769);
  ASSERT_TRUE(device);
  // 513 is 0x0201, stored as eight little-endian bytes.
  EXPECT_EQ(device->valueForKey("authCode"), Value(Bytes{1, 2, 0, 0, 0, 0, 0, 0}));
  // The group ids become 16-bit little-endian pairs again.
  EXPECT_EQ(device->valueForKey("groups"), Value(Bytes{1, 0, 2, 0}));
  EXPECT_EQ(device->valueForKey("deviceHash"), Value(Bytes(8, 0xFF)));
  // A 64-bit member that the text leaves out is stored as eight zero bytes.
  EXPECT_EQ(device->valueForKey("modelLow"), Value(Bytes(8, 0)));  // absent 64-bit member
  EXPECT_EQ(device->valueForKey("dhmKey"), Value(Bytes{10, 11, 12}));
  // The device joins both areas, whose ids 1 and 2 are its groups.
  EXPECT_EQ(device->toMany("areas").size(), 2u);
  auto gateways = place->toMany("gateways");
  ASSERT_EQ(gateways.size(), 2u);
  // A port given as digit text becomes a number. "8080a" is not one, so it leaves the port null
  // without refusing the import.
  EXPECT_EQ(gateways[0]->valueForKey("port"), Value(8080));
  EXPECT_TRUE(gateways[1]->valueForKey("port").isNull());
  // With two rest_list entries, the last one's values are kept; cloudTenantID is stored in the
  // settings under cloudTenancyID.
  EXPECT_EQ(place->valueForKey("cloudSiteID"), Value("s2"));
  EXPECT_EQ(store().settingsForCurrentlySelectedPlace()->valueForKey("cloudTenancyID"), Value("t2"));
  // The import reloads the device registry, which now knows the device by its id and name.
  auto loaded = DIZDevicesManager::sharedInstance().getDeviceFromDeviceId(32769);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->name, "Lamp");
}

TEST_F(DIZParseAndLoadTest, DevicesListReloadsTheRegistryAndRestListAloneDoesNot) {
  // The count sits behind a shared pointer so the listener and the test body read the same number.
  auto loads = std::make_shared<int>(0);
  struct Counter : DIZPlaceLoadListener {
    std::shared_ptr<int> n;
    void placeWillLoad() override { ++*n; }
  };
  auto counter = std::make_shared<Counter>();
  counter->n = loads;
  store().addPlaceLoadListener(counter);
  DIZParseAndLoad loader;
  // Cloud identifiers alone do not reload the place.
  ASSERT_FALSE(loader.parseIncomingDictionary(Json::parse(R"({"rest_list": [{"cloudSiteID": "s"}]})")));
  EXPECT_EQ(*loads, 0);
  // Any devices_list, even an empty one, reloads the place once.
  ASSERT_FALSE(loader.parseIncomingDictionary(Json::parse(R"({"devices_list": []})")));
  EXPECT_EQ(*loads, 1);
  EXPECT_EQ(count("devices"), 0u);
}

TEST_F(DIZParseAndLoadTest, AKeyIsReadAsHexOrAsItsTextAndAMissingCloudIdentifierBecomesAbsent) {
  // These values are set before the import to show that identifiers the text leaves out are
  // cleared rather than kept.
  place->setValue("cloudSiteID", "old site");
  store().settingsForCurrentlySelectedPlace()->setValue("cloudMeshID", "old mesh");
  const Json text = Json::parse(R"({
    "devices_list": [{"deviceID": 32769, "dhmKey": "0A0b"}, {"deviceID": 32770, "dhmKey": "k\u00e9y!"},
                     {"deviceID": 32771, "dhmKey": ""}],
    "rest_list": [{"cloudTenantID": "t1"}]})");
  ASSERT_FALSE(DIZParseAndLoad().parseIncomingDictionary(text));
  // "0A0b" is hex in mixed case, giving two bytes.
  EXPECT_EQ(store().getDeviceEntityWithId(32769)->valueForKey("dhmKey"), Value(Bytes{0x0A, 0x0B}));
  // Text that is not hex is stored as its UTF-8 bytes, with é becoming 0xC3 0xA9.
  EXPECT_EQ(store().getDeviceEntityWithId(32770)->valueForKey("dhmKey"), Value(Bytes{'k', 0xC3, 0xA9, 'y', '!'}));
  // An empty key is stored as null, not as empty bytes.
  EXPECT_TRUE(store().getDeviceEntityWithId(32771)->valueForKey("dhmKey").isNull());
  EXPECT_TRUE(place->valueForKey("cloudSiteID").isNull());
  auto settings = store().settingsForCurrentlySelectedPlace();
  EXPECT_TRUE(settings->valueForKey("cloudMeshID").isNull());
  EXPECT_EQ(settings->valueForKey("cloudTenancyID"), Value("t1"));
}

TEST_F(DIZParseAndLoadTest, SecondImportUpdatesInsteadOfDuplicating) {
  const Json text = Json::parse(R"({"areas_list": [{"areaID": 4, "name": "A"}],
    "devices_list": [{"deviceID": 32800, "name": "One"}],
    "gateways_list": [{"uuid": "g", "deviceID": 65535, "host": "127.0.0.1"}]})");
  DIZParseAndLoad loader;
  // Imports twice with one loader; the second pass finds the area, device and gateway by their ids
  // and updates them.
  ASSERT_FALSE(loader.parseIncomingDictionary(text));
  Json renamed = text;
  renamed["devices_list"][0]["name"] = "Two";
  ASSERT_FALSE(loader.parseIncomingDictionary(renamed));
  EXPECT_EQ(count("areas"), 1u);
  EXPECT_EQ(count("devices"), 1u);
  EXPECT_EQ(count("gateways"), 1u);
  EXPECT_EQ(store().getDeviceEntityWithId(32800)->valueForKey("name"), Value("Two"));
}

TEST_F(DIZParseAndLoadTest, RefusesWrongTypesAndIdsOutOfRangeChangingNothing) {
  // Each text is refused on its own grounds: a top level that is not an object, a list of the
  // wrong type, ids outside the ranges the import takes, a missing device id, a wrong-typed or
  // negative member, group 0, an out-of-range port, or a sequence number of 2^24.
  const char* refused[] = {
      R"([])",
      R"({"areas_list": {}})",
      R"({"areas_list": [{"areaID": 0}]})",
      R"({"areas_list": [{"areaID": 32768}]})",
      R"({"devices_list": [{"deviceID": 32768}]})",
      R"({"devices_list": [{"deviceID": 65536}]})",
      R"({"devices_list": [{"name": "no id"}]})",
      R"({"devices_list": [{"deviceID": 32769, "hash": -1}]})",
      R"({"devices_list": [{"deviceID": 32769, "hash": "12"}]})",
      R"({"devices_list": [{"deviceID": 32769, "groups": [0]}]})",
      R"({"devices_list": [{"deviceID": 32769, "dhmKey": 5}]})",
      R"({"gateways_list": [{"deviceID": 5}]})",
      R"({"gateways_list": [{"port": 70000}]})",
      R"({"rest_list": [{"cloudMeshID": 5}]})",
      R"({"sequenceNumber": 16777216})",
      // A good area before a bad device: the area is not written either.
      R"({"areas_list": [{"areaID": 1}], "devices_list": [{"deviceID": 1}]})",
  };
  // Each text gets a fresh loader. Since nothing may be written, the counts must stay at zero
  // across the whole loop.
  for (const char* text : refused) {
    auto error = DIZParseAndLoad().parseIncomingDictionary(Json::parse(text));
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(error->domain, DIZParseAndLoad::kErrorDomain);
    // This also proves the all-or-nothing rule of the last text: its valid area is not kept.
    EXPECT_EQ(count("areas") + count("devices") + count("gateways"), 0u) << text;
  }
}

TEST_F(DIZParseAndLoadTest, EmptiedPlaceExportsEmptyListsAndIdentifiers) {
  add("DIZAreaEntity", "areas")->setValue("areaID", 1);
  add("DIZDeviceEntity", "devices")->setValue("deviceId", 32769);
  place->setValue("cloudSiteID", "site");
  store().settingsForCurrentlySelectedPlace()->setValue("cloudTenancyID", "tenant");
  // Removes the place's areas and devices and clears its cloud identifiers, as the export below
  // shows.
  DIZParseAndLoad().deleteEntitiesInSelectedPlace();
  const Json j = exported();
  EXPECT_TRUE(j["areas_list"].empty());
  EXPECT_TRUE(j["devices_list"].empty());
  // The rest_list entry remains, with empty strings for the cleared identifiers.
  EXPECT_EQ(j["rest_list"][0]["cloudTenantID"], "");
  EXPECT_EQ(j["rest_list"][0]["cloudSiteID"], "");
}

// Export, wipe, import on a phone whose counter starts again, then switch a
// simulated node: nothing of the place is lost and the node still obeys.
TEST_F(DIZParseAndLoadTest, RoundTripKeepsEveryKeyAndTheNodeStillObeys) {
  // Adds one bridge the central can reach; the seven seconds below let it connect before the test
  // asserts one bridge.
  addBridge("A", -60);
  startCentral(this);
  runFor(7);
  ASSERT_EQ(DAVEDE::sharedInstance().bridges().size(), 1u);
  auto& keys = DIZDeviceManager::sharedInstance();
  // The simulated node uses the phone's network key hash and IV, so it can decode the phone's
  // commands; 0x8005 is the device id set below.
  sim::SimMeshNode node(0x8005, air, keys.getReverseNetworkKeyHash(), keys.networkIv());

  auto area = add("DIZAreaEntity", "areas");
  area->setValue("areaID", 1);
  area->setValue("areaName", "Hall");
  area->setValue("favourite", 1);
  auto device = add("DIZDeviceEntity", "devices");
  // Lists every device member the export should carry; the list is reused below to check the
  // restored record member by member.
  const std::pair<const char*, Value> deviceValues[] = {
      {"deviceId", 0x8005},        {"name", "Lamp 5"},
      {"appearance", 4192},        {"deviceHash", Bytes{1, 2, 3, 4, 5, 6, 7, 8}},
      {"authCode", Bytes{8, 7, 6, 5, 4, 3, 2, 1}}, {"modelLow", Bytes{5, 0x80, 0, 0, 0, 0, 0, 0}},
      {"modelHigh", Bytes(8, 0)},  {"groups", Bytes{1, 0}},
      {"nGroups", 1},              {"isAssociated", 1},
      {"favourite", 0},            {"dhmKey", Bytes(16, 0x5A)}};
  for (const auto& [k, v] : deviceValues) device->setValue(k, v);
  // Puts the device in the area so the round trip must also restore that link.
  area->addObject("devices", device);
  auto gateway = add("DIZGatewayEntity", "gateways");
  const std::pair<const char*, Value> gatewayValues[] = {
      {"uuid", "gw-1"}, {"host", "127.0.0.1"}, {"port", 8080},   {"basePath", "/cgi-bin"}, {"name", "Hub"},
      {"deviceId", 65535}, {"state", 2},     {"deviceHash", Bytes{9, 9, 9, 9, 9, 9, 9, 9}}, {"dhmKey", Bytes(24, 0x3C)}};
  for (const auto& [k, v] : gatewayValues) gateway->setValue(k, v);
  store().saveContext();

  auto& registry = DIZDevicesManager::sharedInstance();
  registry.setPowerState(0x8005, 1);
  runFor(1);
  // The node obeys before the export, so a later failure points at the round trip.
  ASSERT_EQ(node.powerState(), 1);
  const auto text = DIZParseAndLoad().composeDatabase();
  ASSERT_TRUE(text);
  // Records the counter at export time, to compare after the reset.
  const uint32_t sequence = MeshServiceApi::sharedInstance().getSequenceNumber();

  DIZParseAndLoad().deleteEntitiesInSelectedPlace();
  store().saveContext();
  // Restarts the counter at 1, as a phone with no history would.
  MeshServiceApi::sharedInstance().setSequenceNumber(1, nullptr);  // a phone that starts again
  ASSERT_EQ(count("devices"), 0u);

  ASSERT_FALSE(DIZParseAndLoad().parseIncomingDictionary(Json::parse(std::string(text->begin(), text->end()))));
  // The import brings the counter back to at least the exported value.
  EXPECT_GE(MeshServiceApi::sharedInstance().getSequenceNumber(), sequence);
  auto restored = store().getDeviceEntityWithId(0x8005);
  ASSERT_TRUE(restored);
  // This is a new record, not the deleted one, so the checks read imported values.
  ASSERT_NE(restored, device);
  for (const auto& [k, v] : deviceValues) EXPECT_EQ(restored->valueForKey(k), v) << k;
  EXPECT_EQ(restored->toMany("areas").size(), 1u);
  ASSERT_EQ(count("gateways"), 1u);
  for (const auto& [k, v] : gatewayValues) EXPECT_EQ(place->toMany("gateways")[0]->valueForKey(k), v) << k;

  // Switched off after the import: the node must still act on the restored phone's command.
  registry.setPowerState(0x8005, 0);
  runFor(1);
  EXPECT_EQ(node.powerState(), 0);
}

}  // namespace
}  // namespace mesh_app_test
