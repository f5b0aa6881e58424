// Identifier allocation, the cloud place insert, area and device records,
// loading the selected place into its listeners, and the sample data.
#include <gtest/gtest.h>

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/Settings.hpp"
#include "support/AppTest.hpp"

using platform::Bytes;
using platform::Value;

namespace {

// Records each callback as a string in arrival order and keeps each device and area property map,
// so a test can check both the sequence and the payloads.
struct RecordingListener : DIZPlaceLoadListener {
  std::vector<std::string> calls;
  std::vector<Value::Map> devices, areas;
  void placeWillLoad() override { calls.push_back("load"); }
  void updateFavourite(const DIZManagedObject::Ptr& record) override {
    // Keeps the entity name of the record, so the loading test can tell which kind of record was
    // marked as favourite before its dictionary arrived.
    calls.push_back("favourite " + record->entityName());
  }
  void createDeviceFromProperties(const Value::Map& p) override {
    calls.push_back("device");
    devices.push_back(p);
  }
  void createAreaFromProperties(const Value::Map& p) override {
    calls.push_back("area");
    areas.push_back(p);
  }
};

class PlaceRecordsTest : public razad_test::AppTest {
 protected:
  DIZDatabaseManager& store() { return DIZDatabaseManager::sharedInstance(); }
  // Inserts a fresh place and makes it the selected one; the id lookups read the selected place,
  // so each case starts with none of the members of earlier cases.
  DIZManagedObject::Ptr selectNewPlace() {
    auto place = store().managedObjectContext().insertNewObject("DIZPlaceEntity");
    DIZAppStateManager::sharedInstance().setSelectedPlace(place);
    return place;
  }
  // Inserts one object of the entity for each id, stores the id under the key and links the object
  // into the place through the relationship.
  void addMembers(const DIZManagedObject::Ptr& place, const char* entity, const char* relationship, const char* key,
                  std::vector<int64_t> ids) {
    for (int64_t id : ids) {
      auto o = store().managedObjectContext().insertNewObject(entity);
      o->setValue(key, id);
      place->addObject(relationship, o);
    }
  }
};

TEST_F(PlaceRecordsTest, DeviceIdsFillTheFirstGapOfTheirRange) {
  struct Case {
    std::vector<int64_t> devices, controllers;
    int64_t expected;
  };
  // Every id of the device range, 32769 through 65535 inclusive, which is 32767 values, so a place
  // holding them all has no gap left.
  std::vector<int64_t> full;
  for (int64_t id = 32769; id <= 65535; ++id) full.push_back(id);
  // Each case expects the lowest id of the range that no device or controller holds: with 32769,
  // 32770 and 32772 taken the answer is 32771; with no gap it is 32773; a controller on 32769
  // pushes the device to 32770, so both share one range.
  const Case cases[] = {
      {{32769, 32770, 32772}, {}, 32771},
      {{32769, 32770, 32771, 32772}, {}, 32773},
      {{}, {}, 32769},
      {{}, {32769}, 32770},
      {{5, 32769}, {}, 32770},  // an id below the range does not count
      {full, {}, -1},
  };
  EXPECT_EQ(store().getNextFreeIDOfType("DIZDeviceEntity"), 32769);  // no place selected
  for (const auto& c : cases) {
    auto place = selectNewPlace();
    addMembers(place, "DIZDeviceEntity", "devices", "deviceId", c.devices);
    addMembers(place, "DIZControllerEntity", "controllers", "deviceId", c.controllers);
    // Streams the device count so that a failure shows which case broke.
    EXPECT_EQ(store().getNextFreeIDOfType("DIZDeviceEntity"), c.expected) << c.devices.size();
  }
  // The selected place is still the last case's, with every device id in use, and the controller
  // type also reports -1 for that exhausted range.
  EXPECT_EQ(store().getNextFreeIDOfType("DIZControllerEntity"), -1);
}

TEST_F(PlaceRecordsTest, AreaAndGatewayIdsAtTheEdgesOfTheirRanges) {
  // Builds an array of the integers from `from` to `to`, both inclusive.
  auto ids = [](int64_t from, int64_t to) {
    Value::Array out;
    for (int64_t i = from; i <= to; ++i) out.emplace_back(i);
    return out;
  };
  // Area-style ids start at 1: a missing or empty array gives 1, the first hole wins (1, 2, 4
  // gives 3), and a lone 2 leaves 1 free.
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(std::nullopt), 1);
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(Value::Array{}), 1);
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(Value::Array{1, 2, 4}), 3);
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(Value::Array{2}), 1);
  // Duplicates and a non-number are ignored: the numbers 1 and 2 are taken, so the answer is 3.
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(Value::Array{2, 2, 1, "x"}), 3);
  // The range ends at 32767: with 1 through 32767 taken nothing is free, with 1 through 32766 the
  // top is, and 40000 lies outside the range, so it blocks nothing and 2 comes back.
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(ids(1, 32767)), -1);
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(ids(1, 32766)), 32767);
  EXPECT_EQ(DIZDatabaseManager::getFreeIdFromArray(Value::Array{1, 40000}), 2);

  struct Case {
    std::vector<int64_t> gateways;
    int64_t expected;
  };
  std::vector<int64_t> all;
  for (int64_t id = 32769; id <= 65535; ++id) all.push_back(id);
  // Gateway ids are handed out from the top down: none taken gives 65535, 65535 taken gives 65534,
  // the hole at 65534 is found with 65533 taken below it, and a run from 65535 down to 65533 gives
  // 65532.
  for (const auto& c : {Case{{}, 65535}, Case{{65535}, 65534}, Case{{65535, 65533}, 65534},
                        Case{{65535, 65534, 65533}, 65532}, Case{all, -1}}) {
    auto place = selectNewPlace();
    addMembers(place, "DIZGatewayEntity", "gateways", "deviceId", c.gateways);
    EXPECT_EQ(store().getNextFreeGatewayDeviceId(), c.expected);
  }

  auto place = selectNewPlace();
  // Areas take the first gap among their own ids in the selected place: 1, 2 and 4 leave 3.
  addMembers(place, "DIZAreaEntity", "areas", "areaID", {1, 2, 4});
  EXPECT_EQ(store().getNextFreeIDOfType("DIZAreaEntity"), 3);
  // These events are never linked to a place and still count, so event ids 1 and 3 leave 2.
  for (int64_t id : {1, 3}) store().managedObjectContext().insertNewObject("DIZEventEntity")->setValue("eventid", id);
  EXPECT_EQ(store().getNextFreeIDOfType("DIZEventEntity"), 2);
}

TEST_F(PlaceRecordsTest, ACloudPlaceIsInsertedWithItsDevicesAndTheConfiguredSecrets) {
  const Value::Array places{Value::Map{{"name", "Home"}}};
  // The first device gives its hash as text and its auth code as a number; the second gives a
  // negative hash and a key that is not hexadecimal, and leaves out auth code and name.
  const Value::Array devices{
      Value::Map{{"deviceId", 32769}, {"appearance", 4193}, {"deviceHash", "1234"}, {"authCode", 1234},
                 {"modelLow", "18446744073709551615"}, {"modelHigh", "18446744073709551616"}, {"name", "Board"},
                 {"uid", "1B2A"}, {"strDmKey", "00112233445566778899AABBccddeeff0011223344556677"}, {"numGroups", 4}},
      Value::Map{{"deviceId", 32770}, {"deviceHash", -5}, {"strDmKey", "not hex"}}};
  store().insertPlaceEntity(places, devices);

  auto all = *store().fetchObjectsWithEntityName("DIZPlaceEntity");
  ASSERT_EQ(all.size(), 1u);
  const auto& place = all[0];
  EXPECT_EQ(place->valueForKey("name"), Value("Home"));
  // The owner is expected to repeat the place name, and the host controller and icon ids are set
  // by the insert, since the input map has only a name.
  EXPECT_EQ(place->valueForKey("owner"), Value("Home"));
  EXPECT_EQ(place->valueForKey("hostControllerID"), Value(32768));
  EXPECT_EQ(place->valueForKey("iconID"), Value(8));
  EXPECT_EQ(place->valueForKey("passPhrase"), Value("gimbalox"));  // from the settings
  EXPECT_EQ(place->valueForKey("networkKey"), Value(platform::bytesOf("31415")));
  // The insert leaves nothing pending, so it saves what it adds.
  EXPECT_FALSE(store().managedObjectContext().hasChanges());

  auto board = *store().fetchObjectsWithEntityName("DIZDeviceEntity", "deviceId == %@", {32769});
  ASSERT_EQ(board.size(), 1u);
  const auto& d = board[0];
  EXPECT_EQ(d->toOne("place"), place);
  // 1234 is 0x04D2, so the hash is eight little-endian bytes: D2, 04, then six zeros; the text
  // "1234" and the number 1234 give the same bytes.
  EXPECT_EQ(d->valueForKey("deviceHash"), Value(Bytes{0xD2, 0x04, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d->valueForKey("authCode"), Value(Bytes{0xD2, 0x04, 0, 0, 0, 0, 0, 0}));
  // 18446744073709551615 is 2^64 - 1, which is eight 0xFF bytes; the next value, 2^64, does not
  // fit in 64 bits.
  EXPECT_EQ(d->valueForKey("modelLow"), Value(Bytes(8, 0xFF)));  // unsigned 64-bit, kept whole
  EXPECT_TRUE(d->valueForKey("modelHigh").isNull());               // overflow refused, never clamped
  EXPECT_EQ(d->valueForKey("uuid"), Value(Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
  // 48 hex characters make 24 bytes.
  EXPECT_EQ(d->valueForKey("dhmKey").asBytes()->size(), 24u);
  EXPECT_EQ(d->valueForKey("nGroups"), Value(4));
  // The device is marked associated, though its input map has no such key.
  EXPECT_EQ(d->valueForKey("isAssociated"), Value(1));

  auto other = (*store().fetchObjectsWithEntityName("DIZDeviceEntity", "deviceId == %@", {32770}))[0];
  // -5 in two's complement is FB followed by seven FF bytes, stored little-endian like the first
  // device's hash.
  EXPECT_EQ(other->valueForKey("deviceHash"), Value(Bytes{0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(other->valueForKey("authCode"), Value(Bytes(8, 0)));  // missing: eight zero bytes
  // A key that is not hex is stored as null, not as partial bytes.
  EXPECT_TRUE(other->valueForKey("dhmKey").isNull());
  EXPECT_TRUE(other->valueForKey("name").isNull());
}

TEST_F(PlaceRecordsTest, AnEmptyPlaceListStillInsertsOneBarePlace) {
  platform::Settings::set(DIZDatabaseManager::kCloudPlacePassPhraseSetting, "other phrase");
  // With no place maps, one place with no values is still inserted, and the device map is dropped.
  store().insertPlaceEntity({}, {Value::Map{{"deviceId", 32769}}});
  auto places = *store().fetchObjectsWithEntityName("DIZPlaceEntity");
  ASSERT_EQ(places.size(), 1u);
  // Even the pass phrase just set in the settings is absent from this bare place.
  EXPECT_TRUE(places[0]->values().empty());
  EXPECT_TRUE(store().fetchObjectsWithEntityName("DIZDeviceEntity")->empty());
  // A later insert picks up the changed phrase, so the setting is read at insert time.
  store().insertPlaceEntity({Value::Map{{"name", "Cabin"}}}, {});
  EXPECT_EQ((*store().fetchObjectsWithEntityName("DIZPlaceEntity", "name == %@", {"Cabin"}))[0]->valueForKey(
                "passPhrase"),
            Value("other phrase"));
}

TEST_F(PlaceRecordsTest, AreasModelMasksAndRemovalsStayInTheSelectedPlace) {
  auto place = selectNewPlace();
  // A second place that is not selected holds 32769, which shows that lookups stay inside the
  // selected place.
  auto elsewhere = store().managedObjectContext().insertNewObject("DIZPlaceEntity");
  addMembers(elsewhere, "DIZDeviceEntity", "devices", "deviceId", {32769});
  addMembers(place, "DIZDeviceEntity", "devices", "deviceId", {32770});
  EXPECT_FALSE(store().getDeviceEntityWithId(32769));  // another place's device
  // The id stored as the double 32769.0 on the selected place's device is found by the integer
  // 32769.
  place->toMany("devices")[0]->setValue("deviceId", 32769.0);
  EXPECT_TRUE(store().getDeviceEntityWithId(32769));  // numeric equality

  // Saving an area under an id the place already has returns that same object and renames it, so
  // the place still holds one area.
  auto area = store().saveNewArea(3, "Kitchen");
  auto renamed = store().saveNewArea(3, "Dining");
  EXPECT_EQ(area, renamed);
  EXPECT_EQ(place->toMany("areas").size(), 1u);
  EXPECT_EQ(area->valueForKey("areaName"), Value("Dining"));

  // The third argument picks the field: 2 writes modelLow, 3 writes modelHigh, and 4 changes
  // neither, as the expectations below show.
  store().saveDeviceModel(32769, Bytes{5, 0x80}, 2);
  store().saveDeviceModel(32769, Bytes{1}, 3);
  store().saveDeviceModel(32769, Bytes{9}, 4);
  auto device = store().getDeviceEntityWithId(32769);
  EXPECT_EQ(device->valueForKey("modelLow"), Value(Bytes{5, 0x80}));
  EXPECT_EQ(device->valueForKey("modelHigh"), Value(Bytes{1}));

  // Removals act on the selected place only: its device and area go, the other place's device with
  // the same id stays, and the result is saved.
  store().removeDeviceFromDatabase(32769);
  store().removeAreaFromDatabaseWithAreaId(3);
  EXPECT_TRUE(place->toMany("devices").empty());
  EXPECT_TRUE(place->toMany("areas").empty());
  EXPECT_EQ(store().fetchObjectsWithEntityName("DIZDeviceEntity")->size(), 1u);  // the other place's
  EXPECT_FALSE(store().managedObjectContext().hasChanges());
}

TEST_F(PlaceRecordsTest, LoadingHandsThePlaceToItsListenersAndMakesSettingsOnce) {
  auto listener = std::make_shared<RecordingListener>();
  store().addPlaceLoadListener(listener);
  store().loadDatabase();
  EXPECT_EQ(listener->calls, std::vector<std::string>{"load"});  // no place: only emptied

  auto place = selectNewPlace();
  // Fills the selected, still empty place with sample devices and areas.
  store().buildSimulatorDatabase();
  listener->calls.clear();
  store().loadDatabase();
  // The first load with a place creates its settings with these defaults.
  auto settings = store().settingsForCurrentlySelectedPlace();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->valueForKey("retryInterval"), Value(500));
  EXPECT_EQ(settings->valueForKey("retryCount"), Value(10));
  EXPECT_EQ(settings->valueForKey("concurrentConnections"), Value(1));
  EXPECT_EQ(settings->valueForKey("listeningMode"), Value(1));
  // A second load reuses the settings record, so the same object comes back.
  store().loadDatabase();
  EXPECT_EQ(store().settingsForCurrentlySelectedPlace(), settings);

  // Two loads have run since the calls were cleared and the place holds 7 devices, so 14 device
  // maps arrive; the 8 area maps cover the same two loads, and the fourth is Bedroom, area 4.
  ASSERT_EQ(listener->devices.size(), 14u);
  EXPECT_EQ(listener->calls[0], "load");
  EXPECT_EQ(listener->calls[1], "favourite DIZDeviceEntity");  // before its dictionary
  EXPECT_EQ(listener->calls[2], "device");
  // The map keys are fixed uppercase names, and the first device is 32769, the bottom of the
  // device range.
  Value::Map first{{"DEVICE_NUMBER", 32769}, {"DEVICE_NAME", "Light 1"}, {"DEVICE_ISASSOCIATED", 1}};
  EXPECT_EQ(listener->devices[0], first);
  ASSERT_EQ(listener->areas.size(), 8u);
  EXPECT_EQ(listener->areas[3], (Value::Map{{"AREA_NUMBER", 4}, {"AREA_NAME", "Bedroom"}}));
  // Bedroom links 5 devices and device 32774 sits in two areas, so areas and devices are
  // many-to-many.
  auto bedroom = store().getAreaEntityWithId(4);
  EXPECT_EQ(bedroom->toMany("devices").size(), 5u);
  EXPECT_EQ(store().getDeviceEntityWithId(32774)->toMany("areas").size(), 2u);  // Heater 6

  // A place that has devices is left as it is.
  store().buildSimulatorDatabase();
  // The second build added nothing: the place still holds the same 7 devices.
  EXPECT_EQ(place->toMany("devices").size(), 7u);
}

}  // namespace
