// The row writers and row readers: a round trip through every table, values
// stored only enciphered, replacement by the enciphered identity, and a
// failing row rolling back its whole list.
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "cache/CacheFixture.hpp"
#include "cache/CacheRecords.hpp"
#include "platform/FileManager.hpp"

namespace {

using namespace cache_test;

// Fixture that opens the cache for each test and adds two helpers: one reads back every row of a
// record map, the other plants a trigger that makes chosen inserts fail.
class RowWriterTest : public CacheTest {
 protected:
  void SetUp() override {
    // The base setup runs before the cache is opened, so each test body starts with an opened
    // cache.
    CacheTest::SetUp();
    openCache();
  }

  // Selects through the record map with the given SQL suffix, such as " ORDER BY rowid", and no
  // bound values, deciphering with crypto(); a failed select fails the test with its error text
  // but still returns whatever `out` holds.
  template <typename T>
  std::vector<std::shared_ptr<T>> readAll(const CacheRecordMap<T>& map, const std::string& suffix = "") {
    std::vector<std::shared_ptr<T>> out;
    std::string error;
    EXPECT_TRUE(map.select(db(), suffix, {}, crypto(), out, &error)) << error;
    return out;
  }
  // Fails every insert into `table` whose `column` holds the enciphered text.
  void failInsertsWhere(const std::string& table, const std::string& column, const std::string& text) {
    // The WHEN clause compares the stored blob with the hex literal of the enciphered text,
    // because the table holds only enciphered values and the plain text would never match;
    // RAISE(ABORT, 'refused') fails the insert with the message that later shows up in the log
    // line; the trigger name carries the table, so a second call for the same table fails this
    // ASSERT.
    ASSERT_TRUE(db().run("CREATE TRIGGER \"refuse_" + table + "\" BEFORE INSERT ON \"" + table + "\" WHEN NEW.\"" + column +
                         "\" = X'" + platform::toHex(*crypto().encrypt(text)) + "' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
};

// Every field of a place survives a write and a read, and the same holds for a floor and a room; a
// child list is never read back together with its parent.
TEST_F(RowWriterTest, PlacesFloorsAndRoomsRoundTrip) {
  auto p = place({});
  p->id = 7;
  p->status = -5;
  p->createdTime = 1712345678.25;
  p->modifiedTime = 1500.0;
  p->submittedTime = "2024-04-05";
  p->gwEnabled = 1;
  // Multi-byte UTF-8 text must come back byte for byte.
  p->descrip = "Salle \xC3\xA0 manger";
  ASSERT_TRUE(NWCacheStore::insertPlaces(db(), {p}, crypto()));
  const auto places = readAll(CacheRecords::place());
  ASSERT_EQ(places.size(), 1u);
  const Place& back = *places.front();
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.status, -5);
  // The uuid and the name were not set here, so these are the values the place({}) helper fills
  // in.
  EXPECT_EQ(back.uuid, "place-1");
  EXPECT_EQ(back.name, "Home");
  EXPECT_EQ(back.descrip, "Salle \xC3\xA0 manger");
  EXPECT_EQ(back.createdTime, 1712345678.25);
  EXPECT_EQ(back.modifiedTime, 1500.0);
  EXPECT_EQ(back.submittedTime, "2024-04-05");
  EXPECT_EQ(back.gwEnabled, 1);
  // A field that was never set reads back with no value.
  EXPECT_EQ(back.userUid, std::nullopt);
  EXPECT_TRUE(back.floors.empty());
  // The stored forms are the enciphered texts the filters compare.
  EXPECT_EQ(rows("SELECT modifiedTime, id FROM place").front(),
            (CacheConnection::Row{crypto().encrypt("1500.0"), crypto().encrypt("7")}));

  // The floor carries a nested room and board, yet the floor read back on its own has no rooms.
  auto f = floor("floor-1", {room("room-1", "floor-1", 3, {board("b-1", "room-1", 32769)})});
  // A small fraction checks that doubles come back exactly equal, not just close.
  f->createdTime = 5e-3;
  ASSERT_TRUE(NWCacheStore::insertFloors(db(), {f}, crypto()));
  const auto floors = readAll(CacheRecords::floor());
  ASSERT_EQ(floors.size(), 1u);
  EXPECT_EQ(floors.front()->name, "Floor floor-1");
  EXPECT_EQ(floors.front()->createdTime, 5e-3);
  EXPECT_TRUE(floors.front()->rooms.empty());

  auto r = room("room-1", "floor-1", 3, {});
  // False must read back as false, not as no value.
  r->favourite = false;
  r->roomType = "Smart Loads";
  r->masterCount = 2;
  ASSERT_TRUE(NWCacheStore::insertRooms(db(), {r}, crypto()));
  const auto rooms = readAll(CacheRecords::room());
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms.front()->favourite, false);
  EXPECT_EQ(rooms.front()->roomType, "Smart Loads");
  EXPECT_EQ(rooms.front()->masterCount, 2);
  EXPECT_FALSE(rooms.front()->switchboards);  // a room read alone has no list at all
}

TEST_F(RowWriterTest, SwitchBoardsAndLoadsRoundTrip) {
  auto b = board("b-1", "room-1", 32769);
  // A value near the top of the double range must come back equal, so its stored text keeps full
  // precision.
  b->uuidHigh = 1.5e300;
  // The key bytes are set here, but the read at 216 shows they are dropped, while strDmKey is
  // kept.
  b->dmKey = platform::Bytes{1, 2, 3};
  b->strDmKey = "00112233445566778899aabbccddeeff";
  b->latitude = "12.9716";
  b->apmodeStatus = 0;
  // Set only to show that a field the table lacks is left out: it reads back empty at 218.
  b->hubName = "not stored";
  b->active = 0;
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {b}, crypto()));
  const auto boards = readAll(CacheRecords::switchboard());
  ASSERT_EQ(boards.size(), 1u);
  const SmartDevice& back = *boards.front();
  EXPECT_EQ(back.uid, "b-1");
  EXPECT_EQ(back.deviceId, 32769);
  // The type comes from the board helper, not from this test.
  EXPECT_EQ(back.deviceType, "SWITCH");
  EXPECT_EQ(back.uuidHigh, 1.5e300);
  EXPECT_EQ(back.strDmKey, b->strDmKey);
  EXPECT_EQ(back.latitude, "12.9716");
  EXPECT_EQ(back.apmodeStatus, 0);
  EXPECT_EQ(back.active, 0);
  EXPECT_FALSE(back.dmKey);        // the raw key bytes are never stored
  EXPECT_FALSE(back.isSynced);     // written, but left to the sync operations
  EXPECT_FALSE(back.hubName);
  // In the raw row dmKey is NULL and isSynced holds the enciphered "1", which the reader still
  // reports as not synced.
  EXPECT_EQ(rows("SELECT dmKey, isSynced FROM switchboards").front(),
            (CacheConnection::Row{std::nullopt, crypto().encrypt("1")}));

  auto l = load("load-1", "b-1", 2);
  l->status = 1;
  l->favourite = true;
  l->active = 0;
  auto unnamed = load("load-2", "b-1", 3);
  unnamed->name = "";  // the empty text is stored as NULL
  ASSERT_TRUE(NWCacheStore::insertDevices(db(), {l, unnamed}, crypto()));
  // The order by rowid makes loads[0] the first row written, load-1.
  const auto loads = readAll(CacheRecords::device(), " ORDER BY rowid");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0]->status, 1);
  EXPECT_EQ(loads[0]->favourite, true);
  EXPECT_EQ(loads[0]->ordinal, 2);
  EXPECT_EQ(loads[0]->active, 1);  // the table keeps no such value
  EXPECT_EQ(loads[1]->name, std::nullopt);
  // A load whose favourite was never set reads back with no value, unlike load-1's true.
  EXPECT_EQ(loads[1]->favourite, std::nullopt);
}

TEST_F(RowWriterTest, GatewaysWifiFansBattensAndFansRoundTrip) {
  auto g = gateway("b-gw", 32770);
  g->mqttPassword = "secret-pass";
  g->hubDeviceUid2 = "second";
  g->isWifiConfigured = 1;
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {g}, crypto()));
  const auto gateways = readAll(CacheRecords::gateway());
  ASSERT_EQ(gateways.size(), 1u);
  EXPECT_EQ(gateways.front()->id, 1);  // assigned by the table
  // The MAC address, status 2 and test flag 0 were not set in this test, so they come from the
  // gateway helper or from the writer's defaults.
  EXPECT_EQ(gateways.front()->macAddress, "AA:BB:CC:DD:EE:01");
  EXPECT_EQ(gateways.front()->hubDeviceUid2, "second");
  EXPECT_EQ(gateways.front()->mqttPassword, "secret-pass");
  EXPECT_EQ(gateways.front()->gatewayStatus, 2);
  EXPECT_EQ(gateways.front()->isWifiConfigured, 1);
  EXPECT_EQ(gateways.front()->isTestCompleted, 0);

  auto f = wifiFan("b-fan", "AA:BB:CC:00:00:01");
  f->recentUpdatedTime = 1712345678.5;
  f->speed = 100;
  f->roomName = "not stored";
  std::optional<bool> saved;
  // saveWifiFans answers through a callback; the check right after the call shows it answered
  // before returning.
  NWCacheStore::saveWifiFans(db(), {f}, crypto(), [&](bool ok) { saved = ok; });
  EXPECT_EQ(saved, true);
  const auto fans = readAll(CacheRecords::wifiFan());
  ASSERT_EQ(fans.size(), 1u);
  EXPECT_EQ(fans.front()->wifiFanStatus, 1);
  EXPECT_EQ(fans.front()->recentUpdatedTime, 1712345678.5);
  EXPECT_EQ(fans.front()->speed, 100);
  EXPECT_EQ(fans.front()->roomName, std::nullopt);

  auto batten = std::make_shared<SmartBatten>();
  batten->uuid = "batten-1";
  batten->deviceId = 32771;
  ASSERT_TRUE(NWCacheStore::insertBattens(db(), {batten}, crypto()));
  // A batten given only uuid and deviceId is stored with dimming and warm white as the enciphered
  // texts "100" and "127".
  EXPECT_EQ(rows("SELECT dimming, warmWhite FROM battens WHERE deviceId = ?1", {crypto().encrypt("32771")}).front(),
            (CacheConnection::Row{crypto().encrypt("100"), crypto().encrypt("127")}));
  auto fan = std::make_shared<SmartFan>();
  fan->uuid = "fan-1";
  fan->userSetSpeed = 3;
  ASSERT_TRUE(NWCacheStore::insertFans(db(), {fan}, crypto()));
  // The fan's speed is stored as the enciphered text of its number.
  EXPECT_EQ(rows("SELECT userSetSpeed FROM fans").front().front(), crypto().encrypt("3"));
}

// Plain values must appear nowhere in the bytes on disk, in the main file or in its log.
TEST_F(RowWriterTest, TheFileHoldsNoValueInTheClear) {
  auto g = gateway("b-gw", 32770);
  g->mqttPassword = "secret-pass-4711";
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {g}, crypto()));
  ASSERT_TRUE(NWCacheStore::insertPlaces(db(), {place({})}, crypto()));
  // The database and its write-ahead log, whichever holds the rows now.
  std::string file, log;
  ASSERT_TRUE(platform::FileManager::readText(cache().cacheStore().filePath(), file));
  // Rows that are not yet copied back live in SQLite's "-wal" file, so that file is searched
  // together with the main one.
  ASSERT_TRUE(platform::FileManager::readText(cache().cacheStore().filePath() + "-wal", log));
  file += log;
  // The size check keeps the searches below from passing on an empty or failed read.
  ASSERT_GT(file.size(), 4096u);
  EXPECT_EQ(file.find("secret-pass-4711"), std::string::npos);
  EXPECT_EQ(file.find("b-gw"), std::string::npos);
  EXPECT_EQ(file.find("Home"), std::string::npos);
}

TEST_F(RowWriterTest, WritingAgainReplacesByTheEncipheredIdentity) {
  auto b = board("b-1", "room-1", 32769);
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {b, board("b-2", "room-1", 32770)}, crypto()));
  b->name = "Renamed";
  // Writing b-1 again replaces its row: the count stays at two and the new name is stored.
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {b}, crypto()));
  EXPECT_EQ(count("switchboards"), 2u);
  EXPECT_EQ(rows("SELECT name FROM switchboards WHERE uid = ?1", {crypto().encrypt("b-1")}).front().front(),
            crypto().encrypt("Renamed"));

  // A replaced gateway comes back with a new, larger id.
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("b-gw", 1), gateway("b-gw2", 2)}, crypto()));
  // The gateway is replaced by deleting and inserting, so b-gw gets id 3, one past the largest id
  // so far; ordering by id then puts b-gw2 (id 2) first.
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("b-gw", 1)}, crypto()));
  const auto gateways = readAll(CacheRecords::gateway(), " ORDER BY id");
  ASSERT_EQ(gateways.size(), 2u);
  EXPECT_EQ(gateways[0]->smartDeviceUid, "b-gw2");
  EXPECT_EQ(gateways[1]->smartDeviceUid, "b-gw");
  EXPECT_EQ(gateways[1]->id, 3);

  // Under another key, the same identity is another value.
  const Cryptogrpahy other(platform::Bytes(32, 7), platform::bytesOf("0123456789ABCDEF"));
  // Under another cipher b-1 enciphers to another value, so no row matches, a third row is added
  // and the count goes from 2 to 3: identity is compared only in its enciphered form.
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {b}, other));
  EXPECT_EQ(count("switchboards"), 3u);
}

TEST_F(RowWriterTest, AFailingRowRollsBackItsWholeList) {
  // A row from an earlier call shows that the rollback reaches only the failing call's own list.
  ASSERT_TRUE(NWCacheStore::insertDevices(db(), {load("earlier", "b-1", 1)}, crypto()));
  failInsertsWhere("devices", "uuid", "bad");
  // Clearing the log leaves only the failing call's line to check.
  clearLog();
  // The second of three rows is refused, and the first row, already inserted, is undone too: the
  // whole list succeeds or fails as one.
  EXPECT_FALSE(NWCacheStore::insertDevices(
      db(), {load("first", "b-1", 2), load("bad", "b-1", 3), load("third", "b-1", 4)}, crypto()));
  EXPECT_EQ(count("devices"), 1u);  // only the row of the earlier call
  // The line ends with the trigger's message "refused".
  EXPECT_EQ(logLines(), std::vector<std::string>{"NWCache - mulitple Insert error Device refused"});

  // A gateway whose required value cannot be stored fails its list the same way.
  auto broken = gateway("b-gw2", 2);
  // The trigger raises the text of a NOT NULL failure, so a gateway with a value that cannot be
  // stored is mimicked without changing the table.
  ASSERT_TRUE(db().run("CREATE TRIGGER nulls BEFORE INSERT ON Gateway WHEN NEW.smartDeviceUid = X'" +
                       platform::toHex(*crypto().encrypt("b-gw2")) +
                       "' BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: Gateway.gatewayStatus'); END"));
  // The valid b-gw1 written before it is rolled back as well, leaving Gateway empty.
  EXPECT_FALSE(NWCacheStore::insertGateways(db(), {gateway("b-gw1", 1), broken}, crypto()));
  EXPECT_EQ(count("Gateway"), 0u);
  std::optional<bool> saved;
  failInsertsWhere("WifiFan", "smartDeviceUid", "b-fan");
  // For Wi-Fi fans the failure is reported only through the callback, with false.
  NWCacheStore::saveWifiFans(db(), {wifiFan("b-fan", "AA")}, crypto(), [&](bool ok) { saved = ok; });
  EXPECT_EQ(saved, false);
  // rfind(prefix, 0) == 0 checks that the last log line starts with this prefix.
  EXPECT_EQ(logLines().back().rfind("NWCache - mulitple Insert error Wifi fan Device Device ", 0), 0u);
}

TEST_F(RowWriterTest, EmptyListsWriteNothing) {
  // An empty list is a successful write for devices and switchboards.
  EXPECT_TRUE(NWCacheStore::insertDevices(db(), {}, crypto()));
  EXPECT_TRUE(NWCacheStore::insertSwitchboards(db(), {}, crypto()));
  std::optional<bool> saved;
  NWCacheStore::saveWifiFans(db(), {}, crypto(), [&](bool ok) { saved = ok; });
  // saveWifiFans answers false for an empty list, unlike the true at 261 for a list with a fan,
  // and nothing is logged either way.
  EXPECT_EQ(saved, false);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(RowWriterTest, AMissingTableFailsTheWriteWithItsLine) {
  // With the table gone the write fails while the statement is prepared, before any row is sent.
  ASSERT_TRUE(db().run("DROP TABLE battens"));
  auto batten = std::make_shared<SmartBatten>();
  batten->uuid = "batten-1";
  EXPECT_FALSE(NWCacheStore::insertBattens(db(), {batten}, crypto()));
  ASSERT_EQ(logLines().size(), 1u);
  // The failure is logged once, with the generic Device prefix.
  EXPECT_EQ(logLines()[0].rfind("NWCache - mulitple Insert error Device ", 0), 0u);
}

TEST_F(RowWriterTest, UndecipherableValuesReadAsNoValue) {
  // Each value is written raw: status NULL, deviceId as fifteen zero bytes that do not decipher,
  // and isFavourite as the enciphered "TRUE", a text the reader does not take as a boolean.
  ASSERT_TRUE(db().run("INSERT INTO devices (uuid, status, deviceId, isFavourite) VALUES (?1, ?2, ?3, ?4)",
                       {crypto().encrypt("load-x"), std::nullopt, platform::Bytes(15, 0), crypto().encrypt("TRUE")}));
  // ?2 is bound to the three flags; gatewayStatus holds the enciphered word "two", which is not a
  // number.
  ASSERT_TRUE(db().run("INSERT INTO Gateway (smartDeviceUid, isWifiConfigured, isMqttConfigured, isTestCompeleted, "
                       "gatewayStatus) VALUES (?1, ?2, ?2, ?2, ?3)",
                       {crypto().encrypt("gw"), crypto().encrypt("1"), crypto().encrypt("two")}));
  const auto loads = readAll(CacheRecords::device());
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads.front()->status, 0);             // NULL reads as 0
  EXPECT_EQ(loads.front()->deviceId, std::nullopt);  // does not decipher
  EXPECT_EQ(loads.front()->favourite, std::nullopt);
  // A status that does not parse reads as 0, the same as NULL.
  EXPECT_EQ(readAll(CacheRecords::gateway()).front()->gatewayStatus, 0);
}

}  // namespace
