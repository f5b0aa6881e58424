// Lookups on the cached switch boards and the place's Smart Loads room.
#include "cache/CacheFixture.hpp"

namespace {

using namespace cache_test;

// Tests read-only lookups over cached switch boards and rooms. The fixture seeds three boards: b-1
// is an active SWITCH with a hardware uid and key, b-2 is an inactive GATEWAY in place-2, and b-3
// is a FAN with no mesh id. It also seeds three rooms of type Smart Loads in various places and
// letter cases. The tests call the store directly, except the last, which goes through the
// manager.
class BoardLookupsTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
    auto a = board("b-1", "r-1", 32769);
    a->hardwareUid = "HW-1";
    a->strDmKey = "key-1";
    a->deviceType = "SWITCH";
    auto b = board("b-2", "r-2", 32770);
    b->hardwareUid = "HW-2";
    b->deviceType = "GATEWAY";
    b->active = 0;
    b->placeUid = "place-2";
    auto keyless = board("b-3", "r-3", 32771);
    // This board has no mesh id, so the id-and-key listing must still return an entry for it with
    // deviceId unset.
    keyless->deviceId.reset();
    keyless->deviceType = "FAN";
    ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {a, b, keyless}, crypto()));
    auto smart = room("r-s", "f-1", 9, {});
    smart->placeUid = "place-1";
    smart->roomType = "Smart Loads";
    auto almost = room("r-a", "f-1", 8, {});
    almost->placeUid = "place-1";
    // A second place-1 room whose type differs only in letter case. The lookup must still yield
    // r-s.
    almost->roomType = "smart loads";
    auto elsewhere = room("r-e", "f-9", 7, {});
    elsewhere->placeUid = "place-2";
    elsewhere->roomType = "Smart Loads";
    ASSERT_TRUE(NWCacheStore::insertRooms(db(), {smart, almost, elsewhere}, crypto()));
    clearLog();
  }
};

TEST_F(BoardLookupsTest, DeviceIdsAndKeysOfEveryBoard) {
  // There is one entry per board, in insertion order. Each entry carries only deviceId and
  // strDmKey.
  auto keys = NWCacheStore::fetchDeviceIdsAndDmKeys(db(), crypto());
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0]->deviceId, 32769);
  EXPECT_EQ(keys[0]->strDmKey, "key-1");
  EXPECT_FALSE(keys[0]->uid);  // nothing else is set
  EXPECT_FALSE(keys[2]->deviceId);
}

TEST_F(BoardLookupsTest, DeviceTypeByHardwareUidThenMeshDeviceId) {
  struct Case {
    int64_t deviceId;
    std::optional<std::string> hardwareUid;
    std::optional<std::string> kind;
  };
  // A known hardware uid decides first, even when the mesh id points at another board. Otherwise
  // 32770 finds b-2, even though b-2 is inactive. Id 1 matches no board, and neither does an
  // unknown hardware uid.
  const std::vector<Case> cases = {
      {32770, "HW-1", "SWITCH"},                                 // the hardware uid wins
      {32770, std::nullopt, "GATEWAY"}, {32770, "", "GATEWAY"},  // an empty hardware uid is no key: by mesh id
      {1, std::nullopt, std::nullopt},  {1, "HW-9", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NWCacheStore::fetchDeviceType(db(), c.deviceId, c.hardwareUid, crypto()), c.kind)
        << c.deviceId << " " << c.hardwareUid.value_or("-");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(BoardLookupsTest, TheSmartLoadsRoomOfThePlace) {
  EXPECT_EQ(NWCacheStore::fetchSmartLoadsRoom(db(), "place-1", crypto())->uuid, "r-s");
  EXPECT_EQ(NWCacheStore::fetchSmartLoadsRoom(db(), "place-2", crypto())->uuid, "r-e");
  // An unknown or empty place gives an empty Room object, not null, so callers test uuid.
  auto none = NWCacheStore::fetchSmartLoadsRoom(db(), "place-3", crypto());
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->uuid);
  EXPECT_FALSE(NWCacheStore::fetchSmartLoadsRoom(db(), "", crypto())->uuid);
}

// fetchDeviceType on the manager returns its value directly. fetchSmartLoadsRoom answers through a
// callback on the queue, which must be drained before the check.
TEST_F(BoardLookupsTest, TheManagerWaitsForTheKind) {
  EXPECT_EQ(cache().fetchDeviceType(32769, std::nullopt), "SWITCH");
  std::shared_ptr<Room> room;
  cache().fetchSmartLoadsRoom("place-1", [&](std::shared_ptr<Room> r) { room = r; });
  cache().cacheDispatchQueue().waitIdle();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->uuid, "r-s");
}

}  // namespace
