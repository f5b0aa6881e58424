// Single-row queries and updates of loads and rooms: a match, no match, and
// an absent key, which runs no statement at all.
#include <map>
#include <string>
#include <string_view>

#include "cache/CacheFixture.hpp"

namespace {

using namespace cache_test;

// Each test starts from the same seeded cache: loads l-1 and l-2 in room r-1 under mesh device id
// 32769, a load on b-2 with neither uuid nor name, rooms r-1 and r-2, and room r-3 without a name.
class CacheQueriesTest : public CacheTest {
 protected:
  // The base set-up comes first, then openCache() before any insert, and clearLog() last, so that
  // logLines() in a test holds only what that test's own calls wrote.
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
    // l-1 and l-2 differ in the third argument, which fetchDeviceById and updateDeviceStatus take
    // as their first number; l-1 starts on (status 1), while l-2 keeps the status the first test
    // reads back as 0.
    auto l1 = load("l-1", "b-1", 1);
    l1->deviceId = 32769;
    l1->roomUid = "r-1";
    l1->status = 1;
    auto l2 = load("l-2", "b-1", 2);
    l2->deviceId = 32769;
    l2->roomUid = "r-1";
    auto nameless = load("", "b-2", 1);  // a load without uuid or name
    // uuid and name are reset to no value rather than left as what load("") gave, so this row has
    // them absent.
    nameless->uuid.reset();
    nameless->name.reset();
    ASSERT_TRUE(NWCacheStore::insertDevices(db(), {l1, l2, nameless}, crypto()));
    ASSERT_TRUE(NWCacheStore::insertRooms(db(), {room("r-1", "f-1", 1, {}), room("r-2", "f-2", 2, {})}, crypto()));
    auto unnamedRoom = room("r-3", "f-1", 3, {});
    // The room's name is made absent; AnEmptyKeyRunsNoStatement later finds exactly this one room
    // with a NULL name.
    unnamedRoom->name.reset();
    ASSERT_TRUE(NWCacheStore::insertRooms(db(), {unnamedRoom}, crypto()));
    clearLog();
  }

  // Counts the statements that reach the connection from here on.
  void countStatements() {
    // The hook sees the text of every statement; returning false lets each one run, so this only
    // counts. It stays installed until it is replaced with nullptr.
    db().failStatementsForTesting([this](std::string_view) {
      ++statements_;
      return false;
    });
  }
  // gtest builds a fresh fixture for each test, so the count starts at 0 every time.
  int statements_ = 0;
};

TEST_F(CacheQueriesTest, LoadStateByOrdinalAndMeshDeviceId) {
  auto found = NWCacheStore::fetchDeviceById(db(), 2, 32769, crypto());
  EXPECT_EQ(found->uuid, "l-2");
  EXPECT_EQ(found->status, 0);

  // Turning l-2 on leaves both loads of r-1 on, so the room counts 2; turning l-1 off then drops
  // the count to 1.
  ASSERT_TRUE(NWCacheStore::updateDeviceStatus(db(), 2, 32769, true, crypto()));
  EXPECT_EQ(NWCacheStore::fetchDeviceById(db(), 2, 32769, crypto())->status, 1);
  EXPECT_EQ(NWCacheStore::countRoomDevicesOn(db(), "r-1", crypto()), 2);
  ASSERT_TRUE(NWCacheStore::updateDeviceStatus(db(), 1, 32769, false, crypto()));
  EXPECT_EQ(NWCacheStore::countRoomDevicesOn(db(), "r-1", crypto()), 1);
  EXPECT_EQ(NWCacheStore::fetchDeviceById(db(), 1, 32769, crypto())->status, 0);

  // No match: a new load, never nothing; an update of no row still ran.
  auto none = NWCacheStore::fetchDeviceById(db(), 7, 1, crypto());
  // A fetch that matches no row still returns an object, with uuid absent and active at 1.
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->uuid);
  EXPECT_EQ(none->active, 1);
  // An update whose keys match no row still returns true and logs success.
  EXPECT_TRUE(NWCacheStore::updateDeviceStatus(db(), 7, 1, true, crypto()));
  EXPECT_EQ(logLines().back(), "NWCache - Update successful Device");
  // An unknown room counts 0.
  EXPECT_EQ(NWCacheStore::countRoomDevicesOn(db(), "r-9", crypto()), 0);
}

// The counts of many rooms in one query are each room's own count: a room of
// another load's room, a room without loads and a key never given count 0.
TEST_F(CacheQueriesTest, RoomsCountTheirLoadsOnInOneQuery) {
  // l-3 is on and sits in r-2, so r-2 counts 1; its mesh device id is left unset.
  auto other = load("l-3", "b-3", 1);
  other->roomUid = "r-2";
  other->status = 1;
  ASSERT_TRUE(NWCacheStore::insertDevices(db(), {other}, crypto()));
  // This turns l-2 on, so r-1 has two loads on.
  ASSERT_TRUE(NWCacheStore::updateDeviceStatus(db(), 2, 32769, true, crypto()));
  // Counting starts only after the inserts and the update, so statements_ covers only the batch
  // query.
  countStatements();
  const auto counts = NWCacheStore::countRoomsDevicesOn(db(), {"r-1", "r-2", "r-3", ""}, crypto());
  // One statement answers all four keys.
  EXPECT_EQ(statements_, 1);
  // The map holds an entry for every key given, including the empty one, at 0 when nothing
  // matched.
  EXPECT_EQ(counts, (std::map<std::string, int64_t>{{"", 0}, {"r-1", 2}, {"r-2", 1}, {"r-3", 0}}));
  // Each batch count must equal the single-room count, including "", which gives 0 without running
  // anything.
  for (const auto& [room, count] : counts) EXPECT_EQ(NWCacheStore::countRoomDevicesOn(db(), room, crypto()), count);
}

TEST_F(CacheQueriesTest, RenamesAndLookupsByName) {
  // The name lookup is scoped to a room, so the same name asked of r-2 finds nothing.
  EXPECT_EQ(NWCacheStore::fetchRoomDeviceByName(db(), "r-1", "Load l-1", crypto())->uuid, "l-1");
  EXPECT_FALSE(NWCacheStore::fetchRoomDeviceByName(db(), "r-2", "Load l-1", crypto()));
  EXPECT_FALSE(NWCacheStore::fetchRoomDeviceByName(db(), "r-1", "load l-1", crypto()));  // bytes, not case

  // The rename is keyed by the load's uuid and sets the name and the device type together.
  ASSERT_TRUE(NWCacheStore::updateDeviceName(db(), "l-1", "Lamp", "LIGHT", crypto()));
  auto renamed = NWCacheStore::fetchRoomDeviceByName(db(), "r-1", "Lamp", crypto());
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->deviceType, "LIGHT");
  EXPECT_EQ(logLines().back(), "NWCache - Update of rename successful for Device");

  EXPECT_EQ(NWCacheStore::fetchRoomByName(db(), "Room r-2", crypto())->uuid, "r-2");
  // Names must match exactly, so a trailing space matches no room.
  EXPECT_FALSE(NWCacheStore::fetchRoomByName(db(), "Room r-2 ", crypto()));
  ASSERT_TRUE(NWCacheStore::updateRoomName(db(), "r-2", "Study", "OFFICE", crypto()));
  auto room = NWCacheStore::fetchRoomByName(db(), "Study", crypto());
  ASSERT_TRUE(room);
  EXPECT_EQ(room->roomType, "OFFICE");
  EXPECT_EQ(logLines().back(), "NWCache - Update of rename successful for Room");
}

// An empty key would have matched the rows without one (the nameless load,
// the unnamed room); it runs nothing and reports so.
TEST_F(CacheQueriesTest, AnEmptyKeyRunsNoStatement) {
  // Counting covers every case below, so a single statement from any of them would fail the test.
  countStatements();
  // refused returns true when the call declined: false or no result for updates and fetches, 0 for
  // the count.
  struct Case {
    const char* what;
    std::function<bool()> refused;
  };
  const std::vector<Case> cases = {
      {"rename load", [&] { return !NWCacheStore::updateDeviceName(db(), "", "X", "T", crypto()); }},
      {"rename room", [&] { return !NWCacheStore::updateRoomName(db(), "", "X", "T", crypto()); }},
      {"load by name", [&] { return !NWCacheStore::fetchRoomDeviceByName(db(), "r-1", "", crypto()); }},
      {"load of no room", [&] { return !NWCacheStore::fetchRoomDeviceByName(db(), "", "Load l-1", crypto()); }},
      {"room by name", [&] { return !NWCacheStore::fetchRoomByName(db(), "", crypto()); }},
      {"count", [&] { return NWCacheStore::countRoomDevicesOn(db(), "", crypto()) == 0; }},
      {"place gateway", [&] { return !NWCacheStore::updatePlaceGateway(db(), 1, "", crypto()); }},
  };
  // Each case is named in the failure message.
  for (const auto& c : cases) EXPECT_TRUE(c.refused()) << c.what;
  EXPECT_EQ(statements_, 0);
  // The first logged line comes from the first case, the load rename.
  EXPECT_EQ(logLines().front(), "NWCache - Update error rename for Device no key given, nothing run");
  // The hook is removed before the check query, so that query is not counted.
  db().failStatementsForTesting(nullptr);
  // The unnamed room is still there with a NULL name, so the empty-key room rename touched no row.
  EXPECT_EQ(rows("SELECT * FROM \"room\" WHERE \"name\" IS NULL").size(), 1u);
}

TEST_F(CacheQueriesTest, ADatabaseErrorIsReported) {
  // Returning true makes every statement fail.
  db().failStatementsForTesting([](std::string_view) { return true; });
  EXPECT_FALSE(NWCacheStore::updateDeviceStatus(db(), 1, 32769, true, crypto()));
  // On a failure the count gives 0, the same answer as a room with no loads on.
  EXPECT_EQ(NWCacheStore::countRoomDevicesOn(db(), "r-1", crypto()), 0);
  // A failed fetch still returns an object, with uuid absent.
  EXPECT_FALSE(NWCacheStore::fetchDeviceById(db(), 1, 32769, crypto())->uuid);
  const auto lines = logLines();
  // Each of the three calls logs exactly one line, checked by prefix because the error detail
  // follows.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("NWCache - Update error Device ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("NWCache - fetch error fetchRoom ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("NWCache - fetch error fetchFavouriteForDevices ", 0), 0u);
  db().failStatementsForTesting(nullptr);
}

}  // namespace
