// The Smart Loads room kept in step between the cloud and the cache: the
// room type test, whether the current place has the room, the rooms reply
// stored in the cache (also end to end through the simulated cloud), the
// removal of a device from the mesh place store, and the association
// wizard's answers by notification.
#include <memory>

#include "app/model/SmartBatten.hpp"
#include "cache/CacheFixture.hpp"
#include "cache/SmartLoads.hpp"
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Settings.hpp"
#include "sim/cloud/SimulatedCloud.hpp"

namespace {

using namespace cache_test;
using platform::Json;

// Fixture with an opened cache, the shared SmartLoads and an optional simulated cloud that only
// some tests start.
class SmartLoadsTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
  }
  void TearDown() override {
    // Queued work is drained before the cloud stops and the base teardown runs, so no callback
    // left in the queue runs after that.
    drain();
    if (cloud_) cloud_->stop();
    CacheTest::TearDown();
  }
  // SmartLoads is a singleton, so whatever it holds carries over from test to test.
  SmartLoads& loads() { return SmartLoads::shared(); }
  void storePlace(const std::string& uid = "place-1") { platform::Keychain::shared().set("PlaceUID", uid); }

  // Writes one room of the given type for a place, on floor f-1, through the same writer the app
  // uses.
  void cacheRoom(const std::string& uuid, const std::string& type, const std::string& placeUid = "place-1") {
    auto r = room(uuid, "f-1", 1, {});
    r->placeUid = placeUid;
    r->roomType = type;
    ASSERT_TRUE(NWCacheStore::insertRooms(db(), {r}, crypto()));
  }
  // The uuid of the Smart Loads room the cache holds for place-1.
  std::optional<std::string> smartLoadsRoomUid() {
    return NWCacheStore::fetchSmartLoadsRoom(db(), "place-1", crypto())->uuid;
  }

  // The simulated cloud on loopback, with a signed-in user whose place
  // "place-1" has one room of each kind.
  void startCloud() {
    // The client secret and tenant are set before start(); the base URL and certificate folder can
    // be read from the cloud only after it has started.
    platform::Settings::set("cloud.oauth.clientSecret", "test-client-secret");
    platform::Settings::set("cloud.tenantUid", "pwwxyslqx");
    cloud_ = std::make_unique<sim::SimulatedCloud>();
    cloud_->start();
    platform::Settings::set("cloud.baseUrl", cloud_->apiBaseUrl());
    platform::Settings::set("cloud.certificatesDir", cloud_->certificateFolder());
    const std::string password(64, 'a');
    const std::string user = cloud_->addUser("9876543210", password);
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", password);
    // The cloud's place-1 belongs to the new user and has floor f-1 with room r-9, whose type is
    // Smart Loads.
    cloud_->withData([&](sim::CloudData& data) {
      data.places["place-1"] = Json{
          {"uuid", "place-1"},
          {"userUid", user},
          {"floors", Json::array({Json{{"uuid", "f-1"},
                                       {"rooms", Json::array({Json{{"uuid", "r-9"},
                                                                   {"placeUid", "place-1"},
                                                                   {"floorUid", "f-1"},
                                                                   {"roomType", "Smart Loads"}}})}}})}};
    });
  }
  // Stays null unless startCloud() ran, which is why TearDown checks it before stopping.
  std::unique_ptr<sim::SimulatedCloud> cloud_;
};

TEST_F(SmartLoadsTest, RoomTypeTestFoldsBlanksAndCase) {
  // Case and doubled or surrounding spaces are folded, so "SMART  LOADS" and " Smart Loads "
  // match; a tab or a missing letter does not, and neither do an empty or missing type.
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"Smart Loads", true}, {"smartloads", true}, {"SMART  LOADS", true}, {" Smart Loads ", true},
      {"Smart Load", false}, {"Smart\tLoads", false}, {"", false},       {std::nullopt, false},
  };
  for (const auto& [type, expected] : cases) {
    SCOPED_TRACE(type.value_or("(none)"));
    auto r = std::make_shared<Room>();
    r->roomType = type;
    std::optional<bool> answer;
    loads().isSmartLoadsRoom(r, [&](bool found) { answer = found; });
    EXPECT_EQ(answer, expected);  // at once
  }
  std::optional<bool> none;
  // A null room is answered false, also at once.
  loads().isSmartLoadsRoom(nullptr, [&](bool found) { none = found; });
  EXPECT_EQ(none, false);
}

TEST_F(SmartLoadsTest, WhetherThePlaceHasItsSmartLoadsRoom) {
  struct Case {
    const char* name;
    bool placeStored, signedIn;
    std::optional<std::string> cachedType;  // of a room of place-1
    // atOnce says whether the callback ran before hasSmartLoadsRoom returned; otherwise the answer
    // comes only once the queue is drained.
    bool expected, atOnce;
  };
  const Case cases[] = {
      {"no place stored", false, true, "Smart Loads", false, true},
      {"cache closed", true, false, "Smart Loads", false, false},
      {"exact type", true, true, "Smart Loads", true, false},
      // The cache compares enciphered texts, so another case is not found.
      {"other case", true, true, "smart loads", false, false},
      {"other room", true, true, "Kitchen", false, false},
      {"no room", true, true, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case signs in again because an earlier case may have removed userUid.
    signIn();
    db().run("DELETE FROM room");
    cacheRoom("r-0", "Smart Loads", "place-2");  // another place's room never counts
    if (c.cachedType) cacheRoom("r-1", *c.cachedType);
    platform::Keychain::shared().remove("PlaceUID");
    if (c.placeStored) storePlace();
    // Removing userUid stands for a closed cache: the answer is still false, but it comes later,
    // unlike the no place case.
    if (!c.signedIn) platform::UserDefaults::standard().remove("userUid");
    std::optional<bool> answer;
    loads().hasSmartLoadsRoom([&](bool found) { answer = found; });
    // Checked before draining, so the timing of the answer is tested apart from its value.
    EXPECT_EQ(answer.has_value(), c.atOnce);
    drain();
    EXPECT_EQ(answer, c.expected);
  }
}

TEST_F(SmartLoadsTest, RoomsRepliesAreReadOnlyWhenTheyHoldARoomOfAPlace) {
  struct Case {
    const char* name;
    CloudReply reply;
    bool stored;
    int plainCalls;
    bool plainValue;
  };
  const Json room{{"uuid", "r-9"}, {"placeUid", "place-1"}, {"roomType", "Smart Loads"}};
  // The cases: a missing reply and lists that are empty or hold no objects give no callback; text
  // that is not JSON calls back once with nothing; an object without a usable string placeUid is
  // passed on but not stored; a proper room is stored whether it arrives as text or already
  // parsed.
  const Case cases[] = {
      {"no reply", std::nullopt, false, 0, false},
      {"not JSON", Json("{rooms"), false, 1, false},
      {"empty list", Json("[]"), false, 0, false},
      {"not objects", Json("[1, 2]"), false, 0, false},
      {"empty object", Json("[{}]"), false, 1, true},
      {"place as a number", Json(Json::array({Json{{"uuid", "r-9"}, {"placeUid", 7}}}).dump()), false, 1, true},
      {"a room of a place", Json(Json::array({room}).dump()), true, 1, true},
      {"already parsed", Json::array({room}), true, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().run("DELETE FROM room");
    loads().handleRoomsReply(c.reply);
    drain();
    // Only the cases with a string placeUid leave r-9 in the cache as place-1's Smart Loads room.
    EXPECT_EQ(smartLoadsRoomUid() == std::optional<std::string>("r-9"), c.stored);
    int calls = 0;
    bool value = false;
    loads().handleRoomsReplyPlain(c.reply, [&](std::optional<Json> first) {
      ++calls;
      value = first.has_value();
    });
    EXPECT_EQ(calls, c.plainCalls);
    EXPECT_EQ(value, c.plainValue);
  }
}

TEST_F(SmartLoadsTest, SavingOneRoomAnswersOnTheMainQueue) {
  std::shared_ptr<Room> saved = std::make_shared<Room>();
  // A numeric placeUid is refused: the callback runs at once with a null room and nothing is
  // written.
  loads().saveRoomsReply(Json{{"uuid", "r-9"}, {"placeUid", 7}}, [&](std::shared_ptr<Room> r) { saved = r; });
  EXPECT_FALSE(saved);  // at once, nothing stored

  int calls = 0;
  loads().saveRoomsReply(Json{{"uuid", "r-9"}, {"placeUid", "place-1"}, {"roomType", "Smart Loads"}},
                         [&](std::shared_ptr<Room> r) {
                           ++calls;
                           saved = r;
                         });
  // A room that can be stored is answered only from the main queue: no call before drain, exactly
  // one after it.
  EXPECT_EQ(calls, 0);
  drain();
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->uuid, "r-9");
  EXPECT_EQ(smartLoadsRoomUid(), "r-9");
}

// End to end: the cloud is asked only when the cache holds battens or fans,
// and its reply reaches the cache through the handler the cache installs.
TEST_F(SmartLoadsTest, RefreshAsksTheCloudOnlyForAPlaceWithSmartLoads) {
  startCloud();
  storePlace();
  // The cache holds no battens or fans yet, so the refresh sends no /rooms request and nothing is
  // stored.
  loads().refreshRooms();
  drain();
  EXPECT_TRUE(cloud_->requests("/rooms").empty());
  EXPECT_FALSE(smartLoadsRoomUid());

  auto batten = std::make_shared<SmartBatten>();
  batten->uuid = "bt-1";
  batten->deviceId = 40010;
  // One cached batten is enough to make the next refresh ask the cloud.
  ASSERT_TRUE(NWCacheStore::insertBattens(db(), {batten}, crypto()));
  loads().refreshRooms();
  // The reply arrives from another thread, so the test polls until room r-9 shows up in the cache.
  ASSERT_TRUE(runUntil([&] { return smartLoadsRoomUid() == std::optional<std::string>("r-9"); },
                       "the Smart Loads room of the cloud's reply in the cache"));
  EXPECT_EQ(cloud_->requests("/rooms").size(), 1u);
}

TEST_F(SmartLoadsTest, RemovingAMeshDeviceTakesEveryEntityOfItsId) {
  DIZDatabaseManager& store = DIZDatabaseManager::sharedInstance();
  // The place is made the selected one, because removeMeshDevice works on the selected place's
  // devices.
  auto place = store.managedObjectContext().insertNewObject("DIZPlaceEntity");
  DIZAppStateManager::sharedInstance().setSelectedPlace(place);
  // Id 32769 is given to two entities so the removal must take both of them.
  for (int64_t id : {32769, 32770, 32769, 32771}) {
    auto entity = store.managedObjectContext().insertNewObject("DIZDeviceEntity");
    entity->setValue("deviceId", id);
    place->addObject("devices", entity);
  }
  // Saving first makes hasChanges false the baseline for both removals.
  ASSERT_TRUE(store.saveContext());

  loads().removeMeshDevice(40000);  // no such device: nothing changes, nothing saved
  EXPECT_EQ(place->toMany("devices").size(), 4u);
  EXPECT_FALSE(store.managedObjectContext().hasChanges());

  // Both 32769 entities go, the remaining ones keep their order, and the context is saved.
  loads().removeMeshDevice(32769);
  std::vector<int64_t> left;
  for (const auto& entity : place->toMany("devices")) left.push_back(*entity->valueForKey("deviceId").asInt());
  EXPECT_EQ(left, (std::vector<int64_t>{32770, 32771}));
  EXPECT_FALSE(store.managedObjectContext().hasChanges());  // saved
  // Afterwards the device manager's id number and the store's next free id both read 32769, the id
  // just freed.
  EXPECT_EQ(DIZDeviceManager::sharedInstance().getDeviceIDNumber(), 32769);
  EXPECT_EQ(store.getNextFreeIDOfType("DIZDeviceEntity"), 32769);
}

TEST_F(SmartLoadsTest, TheAssociationWizardIsAnsweredByNotification) {
  std::vector<platform::Notification> posted;
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both notifications are recorded in one list, so their order and count can be checked.
  const auto saveToken = center.addObserver(SmartLoads::kSaveAssociatedDevicesNotification,
                                            [&](const platform::Notification& n) { posted.push_back(n); });
  const auto syncToken = center.addObserver(SmartLoads::kSyncDevicesNotification,
                                            [&](const platform::Notification& n) { posted.push_back(n); });
  auto entity = DIZDatabaseManager::sharedInstance().managedObjectContext().insertNewObject("DIZDeviceEntity");
  entity->setValue("deviceId", int64_t{32775});

  // No place stored: the wizard saves its devices as they stand, at once.
  loads().checkSmartLoadsRoom(entity);
  // Without a stored place the save notification is posted at once, with the entity as object and
  // its device id under kDeviceIdKey.
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].name, SmartLoads::kSaveAssociatedDevicesNotification);
  EXPECT_EQ(posted[0].object, entity.get());
  EXPECT_EQ(posted[0].userInfo.at(SmartLoads::kDeviceIdKey).asInt(), 32775);

  storePlace();
  cacheRoom("r-1", "Smart Loads");
  // With place-1 stored and a Smart Loads room cached, the answer comes only after draining, as
  // one sync notification flagged as Smart Loads, with no save notification.
  loads().checkSmartLoadsRoom(entity);
  drain();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[1].name, SmartLoads::kSyncDevicesNotification);
  EXPECT_EQ(posted[1].userInfo.at(SmartLoads::kIsSmartLoadsKey).asBool(), true);
  // The observers are removed so that later posts cannot push into this test's local list after it
  // is gone.
  center.removeObserver(saveToken);
  center.removeObserver(syncToken);
}

}  // namespace
