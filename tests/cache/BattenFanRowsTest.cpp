// Battens and mesh fans: lookups and updates by mesh device id, the two-table
// deactivation, the Smart Loads room assignment and the active count.
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "cache/CacheFixture.hpp"
#include "cache/CacheRecords.hpp"

namespace {

using namespace cache_test;

// Tests the cache store's rows for battens and mesh fans. The fixture seeds battens in two places,
// one fan, and switch boards whose mesh device ids match them. Most tests call NWCacheStore
// functions straight on the connection and read back both model objects and raw rows. The last
// test runs the same operations through the cache manager's queue. Statement failures are injected
// with failStatementsForTesting, which shows that operations touching two tables change both or
// neither. Each test starts with an empty log, so its log checks see only its own lines.
class BattenFanRowsTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
    // bt-1 and bt-2 sit in place-1 with mesh ids 32769 and 32770. bt-x sits in place-2 with id 1,
    // so the room assignment has a row it must leave alone.
    ASSERT_TRUE(NWCacheStore::insertBattens(
        db(), {batten("bt-1", 32769), batten("bt-2", 32770), batten("bt-x", 1, "place-2")}, crypto()));
    auto f = std::make_shared<SmartFan>();
    f->uuid = "fn-1";
    f->deviceId = 32771;
    f->placeUid = "place-1";
    ASSERT_TRUE(NWCacheStore::insertFans(db(), {f}, crypto()));
    auto light = board("b-l", "r-1", 32772);
    light->deviceType = "LIGHT";
    light->placeUid = "place-1";
    // b-1 (BATTEN, 32769) and b-3 (FAN, 32771) pair with the batten and fan by mesh device id. b-l
    // is a LIGHT in place-1 and b-x is a BATTEN in place-2; the Smart Loads assignment must skip
    // both. Every board starts in room r-old, except b-l in r-1.
    ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(),
                                                 {kindBoard("b-1", 32769, "BATTEN"), kindBoard("b-3", 32771, "FAN"),
                                                  light, kindBoard("b-x", 1, "BATTEN", "place-2")},
                                                 crypto()));
    // The inserts above may log, and tests that expect an empty log or a given last line must not
    // see those lines.
    clearLog();
  }
  static std::shared_ptr<SmartBatten> batten(const std::string& uuid, int64_t deviceId,
                                             const std::string& place = "place-1") {
    auto b = std::make_shared<SmartBatten>();
    b->uuid = uuid;
    b->deviceId = deviceId;
    b->placeUid = place;
    return b;
  }
  // Each board starts in room "r-old", so a test can tell whether an assignment moved it.
  static std::shared_ptr<SmartDevice> kindBoard(const std::string& uid, int64_t deviceId, const char* kind,
                                                const std::string& place = "place-1") {
    auto b = board(uid, "r-old", deviceId);
    b->deviceType = kind;
    b->placeUid = place;
    return b;
  }
  // The uid column is matched against the encrypted uid, so the bound value has to go through the
  // same cipher. Returns nullptr when no row matches.
  std::shared_ptr<SmartDevice> storedBoard(const std::string& uid) {
    NWCacheStore::List<SmartDevice> boards;
    EXPECT_TRUE(CacheRecords::switchboard().select(db(), " WHERE \"uid\" = ?", {crypto().encrypt(uid)}, crypto(),
                                                   boards, nullptr));
    return boards.empty() ? nullptr : boards.front();
  }
};

TEST_F(BattenFanRowsTest, TheRowReadersMakeANewObjectOfEachRow) {
  const auto battenRows =
      rows(CacheRecords::batten().selectSql() + " WHERE \"uuid\" = ?", {crypto().encrypt("bt-2")});
  ASSERT_EQ(battenRows.size(), 1u);
  auto b = NWCacheStore::battenFromRow(battenRows[0], crypto());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->uuid, "bt-2");
  EXPECT_EQ(b->deviceId, 32770);
  // Two reads of the same row give different pointers, so each call builds a new object rather
  // than handing back a shared one.
  EXPECT_NE(b, NWCacheStore::battenFromRow(battenRows[0], crypto()));
  const auto fanRows = rows(CacheRecords::fan().selectSql());
  ASSERT_EQ(fanRows.size(), 1u);
  auto f = NWCacheStore::fanFromRow(fanRows[0], crypto());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->uuid, "fn-1");
  EXPECT_EQ(f->deviceId, 32771);
  EXPECT_EQ(f->placeUid, "place-1");
}

TEST_F(BattenFanRowsTest, LookupsAndUpdatesByMeshDeviceId) {
  // An unknown mesh id still yields a batten object, with dimming 100 and no uuid. fetchFan
  // returns null instead, so callers must treat the two differently.
  auto missing = NWCacheStore::fetchBatten(db(), 5, crypto());
  EXPECT_EQ(missing->dimming, 100);
  EXPECT_FALSE(missing->uuid);
  EXPECT_FALSE(NWCacheStore::fetchFan(db(), 5, crypto()));

  ASSERT_TRUE(NWCacheStore::updateBattenDimming(db(), 55, 32769, crypto()));
  ASSERT_TRUE(NWCacheStore::updateBattenIntensity(db(), -3, 32769, crypto()));
  ASSERT_TRUE(NWCacheStore::updateBattenWhite(db(), 10, 20, 32769, crypto()));
  auto b = NWCacheStore::fetchBatten(db(), 32769, crypto());
  EXPECT_EQ(b->uuid, "bt-1");
  EXPECT_EQ(b->dimming, 55);
  EXPECT_EQ(b->intensity, -3);
  EXPECT_EQ(b->warmWhite, 10);
  EXPECT_EQ(b->coolWhite, 20);
  // Stored values are encrypted text. A raw query finds dimming 55 only by binding the encrypted
  // string "55".
  EXPECT_EQ(rows("SELECT * FROM \"battens\" WHERE \"dimming\" = ?1", {crypto().encrypt("55")}).size(), 1u);

  ASSERT_TRUE(NWCacheStore::updateFanSpeed(db(), 32771, 3, crypto()));
  ASSERT_TRUE(NWCacheStore::updateFanUserSetSpeed(db(), 32771, 4, crypto()));
  auto f = NWCacheStore::fetchFan(db(), 32771, crypto());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->speed, 3);
  EXPECT_EQ(f->userSetSpeed, 4);
  // An update that matches no row still reports success and logs nothing.
  EXPECT_TRUE(NWCacheStore::updateFanSpeed(db(), 9, 1, crypto()));  // no row: still ran
  EXPECT_TRUE(logLines().empty());
}

TEST_F(BattenFanRowsTest, DeactivationChangesBothTablesOrNeither) {
  // Four is the three seeded battens plus the one fan. After bt-1 and the fan are deactivated
  // below, it falls to 2.
  EXPECT_EQ(NWCacheStore::countActiveBattensAndFans(db(), crypto()), 4);
  // This fails only the switch-board update. The batten row still reads active afterwards, which
  // shows the batten and board updates succeed or fail together.
  db().failStatementsForTesting([](std::string_view sql) { return sql.find("UPDATE \"switchboards\"") == 0; });
  EXPECT_FALSE(NWCacheStore::deactivateBatten(db(), 32769, crypto()));
  db().failStatementsForTesting(nullptr);
  EXPECT_EQ(NWCacheStore::fetchBatten(db(), 32769, crypto())->active, 1);  // rolled back
  EXPECT_EQ(logLines().back().rfind("NWCache -  error Smart batten ", 0), 0u);

  ASSERT_TRUE(NWCacheStore::deactivateBatten(db(), 32769, crypto()));
  ASSERT_TRUE(NWCacheStore::deactivateFan(db(), 32771, crypto()));
  EXPECT_EQ(NWCacheStore::fetchBatten(db(), 32769, crypto())->active, 0);
  EXPECT_EQ(storedBoard("b-1")->active, 0);
  EXPECT_EQ(storedBoard("b-3")->active, 0);
  EXPECT_EQ(NWCacheStore::countActiveBattensAndFans(db(), crypto()), 2);

  // With the fans table gone, the count is 0 rather than the two battens alone.
  ASSERT_TRUE(db().run("DROP TABLE \"fans\""));
  EXPECT_EQ(NWCacheStore::countActiveBattensAndFans(db(), crypto()), 0);
}

// The assignment used to move every batten and fan of every place, and to
// clear them all when called without uids.
TEST_F(BattenFanRowsTest, TheSmartLoadsRoomTakesOnlyThePlacesBattensAndFans) {
  // A missing place, room or floor, or an empty room uid, is refused. b-1 keeps r-old.
  EXPECT_FALSE(NWCacheStore::assignBattensAndFansToRoom(db(), std::nullopt, std::nullopt, std::nullopt, crypto()));
  EXPECT_FALSE(NWCacheStore::assignBattensAndFansToRoom(db(), "place-1", "", "f-1", crypto()));
  EXPECT_EQ(storedBoard("b-1")->roomUid, "r-old");

  // Only place-1's BATTEN and FAN boards move, plus the batten row itself. The LIGHT board and the
  // other place's batten stay where they were.
  ASSERT_TRUE(NWCacheStore::assignBattensAndFansToRoom(db(), "place-1", "r-smart", "f-1", crypto()));
  EXPECT_EQ(storedBoard("b-1")->roomUid, "r-smart");
  EXPECT_EQ(storedBoard("b-3")->roomUid, "r-smart");
  EXPECT_EQ(storedBoard("b-l")->roomUid, "r-1");    // not a batten or fan
  EXPECT_EQ(storedBoard("b-x")->roomUid, "r-old");  // another place
  EXPECT_EQ(NWCacheStore::fetchBatten(db(), 32769, crypto())->roomUid, "r-smart");
  EXPECT_FALSE(NWCacheStore::fetchBatten(db(), 1, crypto())->roomUid);

  // A failing batten update keeps the switch boards as they were.
  db().failStatementsForTesting([](std::string_view sql) { return sql.find("UPDATE \"battens\"") == 0; });
  // A failing batten update makes the whole call fail. b-1 keeps r-smart, so the board and batten
  // updates commit together.
  EXPECT_FALSE(NWCacheStore::assignBattensAndFansToRoom(db(), "place-1", "r-next", "f-1", crypto()));
  db().failStatementsForTesting(nullptr);
  EXPECT_EQ(storedBoard("b-1")->roomUid, "r-smart");
}

// The manager calls only queue their work. Callbacks fire on the cache queue in the order the
// calls were made, so outcomes are false for the argument-less assignment, then true for the fan
// speed.
TEST_F(BattenFanRowsTest, TheManagerRunsThemOnItsQueue) {
  std::vector<bool> outcomes;
  int64_t active = -1;
  auto record = [&](bool ok) { outcomes.push_back(ok); };
  cache().assignBattensAndFansToRoom(std::nullopt, std::nullopt, std::nullopt, record);
  cache().updateFanSpeed(32771, 2, record);
  cache().countActiveBattensAndFans([&](int64_t n) { active = n; });
  // The callbacks run on the queue thread, so the test must wait for the queue to be idle before
  // reading outcomes or active.
  cache().cacheDispatchQueue().waitIdle();
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(active, 4);
}

}  // namespace
