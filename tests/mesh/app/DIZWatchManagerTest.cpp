// The watch link: messages queued while the watch is away, the delayed
// temperature resend, the favourites cache and the watch's requests.
#include "MeshAppFixture.hpp"
#include "mesh/app/DIZWatchManager.hpp"
#include "platform/WatchSession.hpp"
#include "support/FakeModelCloud.hpp"

namespace mesh_app_test {
namespace {

using platform::Value;

// Each test selects a fresh place and creates the watch manager before anything is sent to it.
class DIZWatchManagerTest : public MeshAppFixture {
 protected:
  void SetUp() override {
    MeshAppFixture::SetUp();
    place = store().managedObjectContext().insertNewObject("DIZPlaceEntity");
    DIZAppStateManager::sharedInstance().setSelectedPlace(place);
    watch();
  }
  DIZWatchManager& watch() { return DIZWatchManager::sharedInstance(); }
  DIZDatabaseManager& store() { return DIZDatabaseManager::sharedInstance(); }
  platform::WatchSession& session() { return platform::WatchSession::defaultSession(); }
  // Paired and installed are always set; only reachability changes, and drain delivers the state
  // change.
  void setUsable(bool usable) {
    session().setPaired(true);
    session().setWatchAppInstalled(true);
    session().setReachable(usable);
    drain();
  }
  // A record not yet attached to any place, carrying its id and favourite flag.
  DIZManagedObject::Ptr record(const char* entity, const char* idKey, int64_t id, Value favourite) {
    auto r = store().managedObjectContext().insertNewObject(entity);
    r->setValue(idKey, id);
    r->setValue("favourite", favourite);
    return r;
  }
  // The contexts the session has sent to the watch, in order.
  std::vector<Value::Map> sent() { return session().sentContexts(); }

  DIZManagedObject::Ptr place;
};

TEST_F(DIZWatchManagerTest, MessagesWaitForAUsableWatchAndGoInOrder) {
  // Sent before the watch is paired, so it waits in the pending queue.
  watch().sendMessageToWatch({{"1", 1}});
  watch().sendMessageToWatch({});  // dropped
  watch().sendMessageToWatch({{"1", 2}});
  // Two are pending because the empty message was not queued.
  EXPECT_EQ(watch().pendingSessionWrites().size(), 2u);
  session().setPaired(true);
  session().setWatchAppInstalled(true);
  drain();
  EXPECT_TRUE(sent().empty());  // not reachable yet
  session().setReachable(true);
  drain();
  // Once the watch is reachable, queued messages go out in the order they were sent and the queue
  // empties.
  EXPECT_EQ(sent(), (std::vector<Value::Map>{{{"1", 1}}, {{"1", 2}}}));
  EXPECT_TRUE(watch().pendingSessionWrites().empty());
  watch().sendMessageToWatch({{"1", 3}});
  // With a usable watch, a new message is sent at once and becomes the session's application
  // context.
  EXPECT_EQ(session().applicationContext(), (Value::Map{{"1", 3}}));
}

TEST_F(DIZWatchManagerTest, TemperaturesOfAFavouriteAreResentEveryThreeSeconds) {
  setUsable(true);
  auto device = record("DIZDeviceEntity", "deviceId", 32769, 1);
  device->setValue("name", "Heater 1");
  device->setValue("appearance", 4195);
  place->addObject("devices", device);
  // Puts the device into the favourites cache; the announcement is then cleared from the sent
  // list.
  watch().updateFavourite(device);
  session().clearSentContexts();

  watch().updateDesiredTemperature(32769, 21.0);
  // A second value inside the delay replaces the first, so there is one delayed entry and 22.5 is
  // what goes out.
  watch().updateDesiredTemperature(32769, 22.5);
  EXPECT_EQ(watch().delayedMessageWrite().size(), 1u);
  // 3.05 s is just past the three-second delay.
  runFor(3.05);
  const Value::Map expected{{"A", 22.5}, {"1", 32769}, {"3", true}};
  EXPECT_EQ(sent(), std::vector<Value::Map>{expected});
  runFor(3);
  EXPECT_EQ(sent().size(), 2u);  // sent again while the watch is usable
  // Once the watch is unreachable, the resend stops: six more seconds add nothing.
  setUsable(false);
  runFor(6);
  EXPECT_EQ(sent().size(), 2u);

  // Only the temperature changed in the cache; a non-favourite takes none.
  const auto& entry = watch().favourtieDevicesCache().at(32769);
  EXPECT_EQ(entry.desiredTemp, 22.5);
  EXPECT_EQ(entry.name, "Heater 1");
  EXPECT_EQ(entry.appearance, "4195");
  // Device 40000 is not a favourite, so the cache gains no entry.
  watch().updateActualTemperature(40000, 19);
  EXPECT_FALSE(watch().favourtieDevicesCache().count(40000));
}

TEST_F(DIZWatchManagerTest, TheRegistrysTemperaturesOfAnAreaReachTheWatch) {
  setUsable(true);
  auto area = record("DIZAreaEntity", "areaID", 4, 1);
  place->addObject("areas", area);
  watch().updateFavourite(area);
  session().clearSentContexts();

  // The device registry forwards area temperatures to the watch manager, which sends them after
  // the same three-second delay.
  DIZDevicesManager::sharedInstance().updateActualTempInWatch(4, 19.5f);
  runFor(3.05);
  EXPECT_EQ(sent(), (std::vector<Value::Map>{{{"B", 19.5}, {"1", 4}, {"3", true}}}));
  DIZDevicesManager::sharedInstance().updateDesiredTempInWatch(4, 21.0f);
  // Both values are kept in the area's cache entry.
  EXPECT_EQ(watch().favourtieDevicesCache().at(4).actualTemp, 19.5);
  EXPECT_EQ(watch().favourtieDevicesCache().at(4).desiredTemp, 21.0);
}

TEST_F(DIZWatchManagerTest, FavouritesAreAnnouncedCachedAndRemoved) {
  setUsable(true);
  auto lamp = record("DIZDeviceEntity", "deviceId", 32770, 1);
  lamp->setValue("appearance", 4192);
  auto emptyArea = record("DIZAreaEntity", "areaID", 3, 1);
  emptyArea->setValue("areaName", "Kitchen");
  auto area = record("DIZAreaEntity", "areaID", 4, 1);
  area->setValue("areaName", "Hall");
  area->addObject("devices", lamp);
  watch().updateFavourite(lamp);
  watch().updateFavourite(emptyArea);
  watch().updateFavourite(area);
  // One announcement per favourite, in call order.
  auto s = sent();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], (Value::Map{{"1", 32770}, {"7", true}, {"3", true}, {"4", "4192"}}));
  // An area with no devices is sent with just its id and one flag; its name is not sent.
  EXPECT_EQ(s[1], (Value::Map{{"1", 3}, {"8", true}}));
  // An area holding the lamp also carries the lamp's appearance and the area's own name.
  EXPECT_EQ(s[2], (Value::Map{{"1", 4}, {"8", true}, {"3", true}, {"4", "4192"}, {"2", "Hall"}}));
  EXPECT_EQ(watch().favourtieDevicesCache().size(), 3u);

  lamp->setValue("favourite", 0);
  watch().updateFavourite(lamp);
  // Un-favouring sends only the id and a flag, and removes the entry from the cache.
  EXPECT_EQ(sent().back(), (Value::Map{{"1", 32770}, {"7", true}}));
  EXPECT_FALSE(watch().favourtieDevicesCache().count(32770));

  // A resend request answers with one message per cached entry.
  session().clearSentContexts();
  // The watch asks for a resend, and drain runs the handler.
  session().receiveApplicationContextFromWatch({{"z", true}});
  drain();
  EXPECT_EQ(sent(), (std::vector<Value::Map>{{{"1", 3}, {"3", true}, {"8", true}},
                                             {{"1", 4}, {"3", true}, {"2", "Hall"}, {"4", "4192"}, {"8", true}}}));
}

TEST_F(DIZWatchManagerTest, LoadingAPlaceClearsTheWatchAndAnnouncesItsFavourites) {
  setUsable(true);
  auto device = record("DIZDeviceEntity", "deviceId", 32771, 1);
  device->setValue("deviceHash", platform::Bytes(8, 3));
  place->addObject("devices", device);
  // Loading the place first sends one message and then announces the favourite device.
  store().loadDatabase();
  auto s = sent();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], (Value::Map{{"5", true}}));
  EXPECT_EQ(s[1].at("1"), Value(32771));
}

TEST_F(DIZWatchManagerTest, WatchRequestsRunOnTheMainQueue) {
  // Records model cloud calls so the request's cloud call can be checked.
  auto cloud = razad_test::useFakeModelCloud();
  auto& registry = DIZDevicesManager::sharedInstance();
  registry.createAreaFromProperties({{"AREA_NUMBER", 5}, {"AREA_NAME", "Den"}});
  // Two requests come from the watch: one for area 5 and one for an area that does not exist.
  session().receiveApplicationContextFromWatch({{"b", 23.5}, {"1", 5}});
  session().receiveApplicationContextFromWatch({{"b", 20}, {"1", 99}});  // no such area
  // The handlers run on the main queue, so nothing changes until it is drained.
  drain();
  EXPECT_EQ(registry.getAreaFromId(5)->desiredTemperatureSetByUser, 23.5);
  // The cloud call comes later; area 99 makes none, so there is exactly one.
  runFor(0.6);
  ASSERT_EQ(cloud->calls.size(), 1u);
  EXPECT_EQ(cloud->calls[0].call.deviceId, "5");
}

}  // namespace
}  // namespace mesh_app_test
