// Creating the cache's tables on an empty file, a second set-up that changes
// nothing, and the migration of files of older layouts.
#include "cache/CacheFixture.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/CacheSchema.hpp"
#include "platform/Singletons.hpp"

namespace {

using namespace cache_test;

// SetUp only requires that the connection opens; the log is cleared afterwards, so lines written
// while connecting are not checked. Tests that want the cache's own tables call openCache() or
// setupTables() themselves.
class CacheSchemaTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    ASSERT_TRUE(cache().connection());
    clearLog();
  }

  // "name declared" for each column of a table, in file order.
  std::vector<std::string> columns(const std::string& table) {
    std::vector<std::string> out;
    for (const auto& row : rows("PRAGMA table_info(\"" + table + "\")")) {
      // row[1] and row[2] are dereferenced without a check, while row[3] is checked before it is
      // read.
      std::string entry = platform::stringOf(*row[1]) + " " + platform::stringOf(*row[2]);
      if (row[3] && platform::stringOf(*row[3]) == "1") entry += " NOT NULL";
      out.push_back(entry);
    }
    return out;
  }
  // Lists every schema entry (tables and indexes) by name with its CREATE text. Entries that
  // sqlite makes itself have NULL sql and show nothing after the colon; comparing two of these
  // lists shows any change to the schema.
  std::vector<std::string> tableSql() {
    std::vector<std::string> out;
    for (const auto& row : rows("SELECT name, sql FROM sqlite_master ORDER BY name"))
      out.push_back(platform::stringOf(*row[0]) + ": " + (row[1] ? platform::stringOf(*row[1]) : ""));
    return out;
  }
  // The names are sorted with sqlite's default byte order, so upper-case names such as "WifiFan"
  // come before "battens".
  std::vector<std::string> tables() {
    std::vector<std::string> out;
    for (const auto& row : rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
      out.push_back(platform::stringOf(*row[0]));
    return out;
  }
};

TEST_F(CacheSchemaTest, SetUpOnAnEmptyFileCreatesEveryTableInTheStoredLayout) {
  NWCacheStore::setupTables(db());
  // sqlite creates sqlite_sequence itself when some table uses AUTOINCREMENT.
  EXPECT_EQ(tables(), (std::vector<std::string>{"DeviceOpHistory", "Gateway", "PlaceAuthConfig", "WifiFan", "battens",
                                                "devices", "fans", "floors", "place", "room", "sqlite_sequence",
                                                "switchboards"}));
  // Indexes are zero-based, so place[13] is the fourteenth and last column.
  const auto place = columns("place");
  ASSERT_EQ(place.size(), 14u);
  EXPECT_EQ(place[2], "uuid BLOB");
  EXPECT_EQ(place[8], "name BLOB");  // ninth, after modifiedTime
  EXPECT_EQ(place[13], "gwEnabled BLOB");

  const auto boards = columns("switchboards");
  ASSERT_EQ(boards.size(), 39u);
  // Column names are compared exactly as the stored layout spells them.
  EXPECT_EQ(boards[20], "uid BLOB");
  EXPECT_EQ(boards[31], "lattitude BLOB");
  EXPECT_EQ(boards[38], "wifiConn BLOB");

  const auto gateway = columns("Gateway");
  ASSERT_EQ(gateway.size(), 29u);
  EXPECT_EQ(gateway[0], "id INTEGER NOT NULL");
  EXPECT_EQ(gateway[9], "isTestCompeleted BLOB NOT NULL");
  EXPECT_EQ(gateway[28], "secondaryKey BLOB");
  const auto fans = columns("WifiFan");
  ASSERT_EQ(fans.size(), 30u);
  EXPECT_EQ(fans[8], "wifiFanDeviceStatus BLOB NOT NULL");
  EXPECT_EQ(columns("floors").size(), 13u);
  EXPECT_EQ(columns("room").size(), 11u);
  EXPECT_EQ(columns("devices").size(), 15u);
  EXPECT_EQ(columns("PlaceAuthConfig").size(), 14u);
  EXPECT_EQ(columns("battens").size(), 15u);
  EXPECT_EQ(columns("fans").size(), 13u);
  EXPECT_EQ(columns("DeviceOpHistory").front(), "id INTEGER NOT NULL");

  // The UNIQUE identities: one index each, and none on PlaceAuthConfig.
  const auto indexes = rows(
      "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE 'sqlite_autoindex%' ORDER BY tbl_name");
  std::vector<std::string> indexed;
  for (const auto& row : indexes) indexed.push_back(platform::stringOf(*row[0]));
  EXPECT_EQ(indexed, (std::vector<std::string>{"Gateway", "WifiFan", "battens", "devices", "fans", "floors", "place",
                                               "room", "switchboards"}));
  // No table constraint, and one index beyond the columns' own: the switch
  // boards of a room, which the place pages read room by room.
  const auto added = rows("SELECT tbl_name || '.' || name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(platform::stringOf(*added[0][0]), "switchboards.lookup_switchboards_roomUid");
  // This is a case-sensitive substring search, so any table text that contains one of these words
  // fails.
  for (const auto& row : rows("SELECT sql FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'")) {
    const std::string sql = platform::stringOf(*row[0]);
    for (const char* clause : {"CONSTRAINT", "FOREIGN", "CHECK", "DEFAULT", "REFERENCES", "WITHOUT ROWID"})
      EXPECT_EQ(sql.find(clause), std::string::npos) << sql;
  }

  // The eleven lines come in creation order, one per table; sqlite_sequence is made by sqlite and
  // logs nothing.
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "NWCache - PlaceData table created", "NWCache - FloorData table created",
                            "NWCache - RoomData table created", "NWCache - SwitchBoard table created",
                            "NWCache - DeviceData table created", "NWCache - PlaceAuthConfig table created",
                            "NWCache - Gateway table created", "NWCache - Wifi fan table created",
                            "NWCache - Batten table created", "NWCache - Fan table created",
                            "NWCache - DeviceOpHistory table created"}));
}

// Earlier versions indexed the lookups' columns; a file of theirs loses those
// indexes, but the room boards' one, when the cache next opens it. Rows stay.
TEST_F(CacheSchemaTest, IndexesOfAnEarlierVersionGoAtTheNextOpen) {
  // openCache() creates the tables, including the room boards' index.
  openCache();
  ASSERT_TRUE(NWCacheStore::insertPlaces(db(), {place({})}, crypto()));
  const auto placeRows = rows("SELECT * FROM place");
  // These four indexes are made by hand, so that the file has the layout of an earlier version.
  for (const char* index : {"CREATE INDEX \"lookup_room_floorUid\" ON \"room\" (\"floorUid\")",
                            "CREATE INDEX \"lookup_devices_roomUid\" ON \"devices\" (\"roomUid\")",
                            "CREATE INDEX \"lookup_devices_switchboardUid\" ON \"devices\" (\"switchboardUid\")",
                            "CREATE INDEX \"lookup_WifiFan_macAddress\" ON \"WifiFan\" (\"macAddress\")"})
    ASSERT_TRUE(db().run(index)) << index;
  const auto added = "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL";
  const auto implied = "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NULL ORDER BY name";
  ASSERT_EQ(rows(added).size(), 5u);  // with the room boards' one that the set-up made
  // The implied UNIQUE indexes are kept to check that the next open leaves them as they are.
  const auto uniqueIndexes = rows(implied);

  // The next launch: a new process opens the same file.
  platform::Singletons::resetAll();
  // resetAll() drops the singletons, so cache() builds a new manager over the same file.
  signIn();
  ASSERT_TRUE(cache().connection());
  const auto kept = rows(added);
  // Only the room boards' index survives the open.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(platform::stringOf(*kept[0][0]), "lookup_switchboards_roomUid");
  EXPECT_EQ(rows(implied), uniqueIndexes);
  // Dropping the indexes leaves the place row byte for byte as it was.
  EXPECT_EQ(rows("SELECT * FROM place"), placeRows);
  // A file without such indexes opens as it is.
  platform::Singletons::resetAll();
  // This second reset opens the file without calling signIn() again.
  ASSERT_TRUE(cache().connection());
  EXPECT_EQ(rows(implied), uniqueIndexes);
}

TEST_F(CacheSchemaTest, ASecondSetUpChangesNothing) {
  openCache();
  ASSERT_TRUE(NWCacheStore::insertPlaces(db(), {place({})}, crypto()));
  // The whole schema and the place rows are captured, so any change made by a second run shows.
  const auto before = tableSql();
  const auto placeRows = rows("SELECT * FROM place");
  clearLog();
  NWCacheStore::setupTables(db());
  NWCacheStore::migrateTables(db());
  // The creators use CREATE TABLE IF NOT EXISTS, so existing tables, and the rows in them, are
  // left as they are.
  EXPECT_EQ(tableSql(), before);
  EXPECT_EQ(rows("SELECT * FROM place"), placeRows);
  EXPECT_EQ(logLines().front(), "NWCache - PlaceData table created");  // creators still report
}

TEST_F(CacheSchemaTest, MigrationBringsAnOlderLayoutUpToDate) {
  // An older file: switch boards without their last fourteen columns, a
  // place without `gwEnabled`, no Gateway or WifiFan table; one row each.
  std::string oldBoards;
  // The stored layout lists each switchboard column's name and declared text in file order. The
  // first 25 of them rebuild the older table.
  const auto& boards = CacheSchema::switchboards();
  // The first column opens the CREATE statement, and each later one is joined with a comma; for
  // example, i = 0 gives "CREATE TABLE switchboards (\"<name>\" <declared>".
  for (size_t i = 0; i < 25; ++i)
    oldBoards += std::string(i ? ", " : "CREATE TABLE switchboards (") + "\"" + boards.columns[i].name + "\" " +
                 boards.columns[i].declared;
  ASSERT_TRUE(db().run(oldBoards + ")"));
  ASSERT_TRUE(db().run("CREATE TABLE place (id BLOB, status BLOB, uuid BLOB UNIQUE, userUid BLOB, templateUid BLOB, "
                       "description BLOB, createdTime BLOB, modifiedTime BLOB, name BLOB, createdOn BLOB, "
                       "modifiedOn BLOB, createdBy BLOB, submittedTime BLOB)"));
  // signIn() comes before the inserts, which encrypt their values with crypto().
  signIn();
  // The old rows are written encrypted, as the cache itself writes values, so that they can be
  // read back after migration.
  ASSERT_TRUE(db().run("INSERT INTO switchboards (uid, name) VALUES (?1, ?2)",
                       {crypto().encrypt("board-1"), crypto().encrypt("Hall")}));
  ASSERT_TRUE(db().run("INSERT INTO place (uuid, name) VALUES (?1, ?2)",
                       {crypto().encrypt("place-1"), crypto().encrypt("Home")}));

  NWCacheStore::migrateTables(db());
  // Migration appends the 14 missing columns: 25 + 14 = 39, with the first new column at index 25.
  EXPECT_EQ(columns("switchboards").size(), 39u);
  EXPECT_EQ(columns("switchboards")[25], "smartDeviceType BLOB");
  EXPECT_EQ(columns("switchboards")[38], "wifiConn BLOB");
  EXPECT_EQ(columns("place").back(), "gwEnabled BLOB");
  EXPECT_EQ(columns("Gateway").size(), 29u);
  EXPECT_EQ(columns("WifiFan").size(), 30u);
  // Only the five creators that migration runs log a line, Gateway first; adding columns to
  // switchboards and place logs nothing.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"NWCache - Gateway table created", "NWCache - Wifi fan table created",
                                                  "NWCache - Batten table created", "NWCache - Fan table created",
                                                  "NWCache - DeviceOpHistory table created"}));

  // The old rows are kept, NULL in the new columns, and read back.
  const auto board = NWCacheStore::smartDeviceFromRow(
      rows(CacheRecords::switchboard().selectSql()).front(), crypto());
  EXPECT_EQ(board->name, "Hall");
  EXPECT_EQ(board->mobileModel, std::nullopt);
  EXPECT_EQ(board->active, std::nullopt);  // not parsed, so no value
  // The added gwEnabled column is NULL in the old row, which reads back as no value until
  // updatePlaceGateway writes 1.
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(db(), "place-1", crypto()), std::nullopt);
  EXPECT_TRUE(NWCacheStore::updatePlaceGateway(db(), 1, "place-1", crypto()));
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(db(), "place-1", crypto()), 1);
}

TEST_F(CacheSchemaTest, ColumnsAreTestedByExactName) {
  // Lacks only `wifiConn`, and spells one column `latitude`.
  std::string sql = "CREATE TABLE switchboards (";
  const auto& boards = CacheSchema::switchboards();
  // i + 1 < size leaves out the last column, wifiConn; every column is declared BLOB, whatever its
  // stored type.
  for (size_t i = 0; i + 1 < boards.columns.size(); ++i) {
    const std::string name = std::string(boards.columns[i].name) == "lattitude" ? "latitude" : boards.columns[i].name;
    sql += (i ? ", \"" : "\"") + name + "\" BLOB";
  }
  ASSERT_TRUE(db().run(sql + ")"));
  // Columns are looked up by exact name: the 38 columns created include "latitude", so "lattitude"
  // and "wifiConn" are both appended, giving 38 + 2 = 40 with the additions at 38 and 39.
  NWCacheStore::addSwitchboardColumns(db());
  const auto after = columns("switchboards");
  ASSERT_EQ(after.size(), 40u);
  EXPECT_EQ(after[38], "lattitude BLOB");
  EXPECT_EQ(after[39], "wifiConn BLOB");
  EXPECT_TRUE(NWCacheStore::columnExists(db(), "wifiConn", "switchboards"));
  // columnExists is case-sensitive and gives false for a table that does not exist.
  EXPECT_FALSE(NWCacheStore::columnExists(db(), "WIFICONN", "switchboards"));
  EXPECT_FALSE(NWCacheStore::columnExists(db(), "wifiConn", "no_such_table"));
  EXPECT_TRUE(logLines().empty());  // the column steps are silent
}

TEST_F(CacheSchemaTest, MigrationOfAFileWithoutTablesLeavesTheRestToTheSetUp) {
  // On a file without tables, migration creates only its five tables; switchboards and place do
  // not exist, so there is nothing to add columns to.
  NWCacheStore::migrateTables(db());
  EXPECT_EQ(tables(), (std::vector<std::string>{"DeviceOpHistory", "Gateway", "WifiFan", "battens", "fans",
                                                "sqlite_sequence"}));
  // setupTables then creates the remaining tables in their full layout.
  NWCacheStore::setupTables(db());
  EXPECT_EQ(columns("switchboards").size(), 39u);
  EXPECT_EQ(columns("place").size(), 14u);
}

TEST_F(CacheSchemaTest, AFailingCreatorReportsAndTheSequenceGoesOn) {
  // Only the statement that creates place fails; every other statement runs.
  db().failStatementsForTesting([](std::string_view sql) { return sql.find("TABLE IF NOT EXISTS \"place\"") != sql.npos; });
  NWCacheStore::setupTables(db());
  const auto lines = logLines();
  // There are still eleven lines: place's error line takes the place of its "created" line, and
  // the floors are created after it.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "NWCache - DB Connection Error statement failed (forced by a test)");
  EXPECT_EQ(lines[1], "NWCache - FloorData table created");
  db().failStatementsForTesting(nullptr);
  // place was not created.
  EXPECT_TRUE(columns("place").empty());
}

TEST_F(CacheSchemaTest, EachNamedCreatorMakesItsOwnTableAndLogsItsLine) {
  struct Case {
    // Each creator takes the connection and returns whether its statement succeeded.
    bool (*create)(CacheConnection&);
    const char* table;
    const char* line;
  };
  const Case cases[] = {
      {NWCacheStore::createPlaceTable, "place", "NWCache - PlaceData table created"},
      {NWCacheStore::createFloorTable, "floors", "NWCache - FloorData table created"},
      {NWCacheStore::createRoomTable, "room", "NWCache - RoomData table created"},
      {NWCacheStore::createSwitchboardTable, "switchboards", "NWCache - SwitchBoard table created"},
      {NWCacheStore::createDeviceTable, "devices", "NWCache - DeviceData table created"},
      {NWCacheStore::createPlaceAuthConfigTable, "PlaceAuthConfig", "NWCache - PlaceAuthConfig table created"},
      {NWCacheStore::createGatewayTable, "Gateway", "NWCache - Gateway table created"},
      {NWCacheStore::createWifiFanTable, "WifiFan", "NWCache - Wifi fan table created"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // The log is cleared for each case, so each one must log exactly its own line.
    clearLog();
    // The table must not exist before its creator runs.
    EXPECT_TRUE(columns(c.table).empty());
    EXPECT_TRUE(c.create(db()));
    EXPECT_FALSE(columns(c.table).empty());
    EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(columns("place").size(), 14u);  // with the column step that follows it
  // The switchboard creator alone also gives the full 39 columns.
  EXPECT_EQ(columns("switchboards").size(), 39u);
}

}  // namespace
