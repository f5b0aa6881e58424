// Creating the cache's tables and bringing files of older layouts up to date.
// Nothing records which steps have run: every step looks at the file (CREATE
// TABLE IF NOT EXISTS, PRAGMA table_info) and adds only what is missing, so
// both sequences may run any number of times and in either order. Each
// sequence is one transaction, so a launch pays one commit for it; a failing
// step undoes only its own statement, and the next step runs all the same.
#include <iterator>

#include "cache/CacheLog.hpp"
#include "cache/CacheSchema.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// One table's creation: its log lines and what follows it.
struct TableCreation {
  const CacheTable& (*table)();
  const char* successLine;
  const char* failurePrefix;  // the description follows directly
  void (*then)(CacheConnection&);
};

// In set-up order. The migration creates the tables from `Gateway` on.
const TableCreation kCreations[] = {
    {CacheSchema::place, "NWCache - PlaceData table created", "NWCache - DB Connection Error ",
     NWCacheStore::addPlaceGatewayColumn},
    {CacheSchema::floors, "NWCache - FloorData table created", "NWCache - DB Connection Error Floor ", nullptr},
    {CacheSchema::room, "NWCache - RoomData table created", "NWCache - DB Connection Error Room ", nullptr},
    {CacheSchema::switchboards, "NWCache - SwitchBoard table created", "NWCache - DB Connection Error SwitchBoard ",
     NWCacheStore::addSwitchboardColumns},
    {CacheSchema::devices, "NWCache - DeviceData table created", "NWCache - DB Connection Error Device ", nullptr},
    {CacheSchema::placeAuthConfig, "NWCache - PlaceAuthConfig table created", "NWCache - DB Connection Error ",
     nullptr},
    {CacheSchema::gateway, "NWCache - Gateway table created", "NWCache - DB Connection Error ", nullptr},
    {CacheSchema::wifiFan, "NWCache - Wifi fan table created", "NWCache - DB Connection Error ", nullptr},
    {CacheSchema::battens, "NWCache - Batten table created", "NWCache - DB Connection Error Batten ", nullptr},
    {CacheSchema::fans, "NWCache - Fan table created", "NWCache - DB Connection Error Fan ", nullptr},
    {CacheSchema::deviceOpHistory, "NWCache - DeviceOpHistory table created",
     "NWCache - DB Connection Error DeviceOpHistory ", nullptr},
};
constexpr size_t kFirstMigratedCreation = 6;  // Gateway

// The one index beyond those of the UNIQUE columns and primary keys: a
// room's switch boards. A place page reads the boards room by room, and every
// read of a room would otherwise scan all the place's boards (wide rows of 39
// columns): on a 500-load place the zone's first page takes about 16 ms
// without it, against its 16 ms goal, and about 13 ms with it. Earlier
// versions made it under the same name, so their files keep it.
constexpr const char* kRoomBoardsIndex = "lookup_switchboards_roomUid";

void createRoomBoardsIndex(CacheConnection& connection) {
  connection.run(std::string("CREATE INDEX IF NOT EXISTS ") + CacheSchema::quoted(kRoomBoardsIndex) + " ON " +
                 CacheSchema::quoted(CacheSchema::switchboards().name) + " (\"roomUid\")");
}

// Runs the table's CREATE TABLE IF NOT EXISTS and logs its outcome, then its
// follow-up step whatever the outcome.
bool create(CacheConnection& connection, const TableCreation& creation) {
  std::string error;
  const bool ok = connection.run(creation.table().createStatement(), {}, nullptr, &error);
  writeCacheLine(ok ? std::string(creation.successLine) : creation.failurePrefix + error);
  if (creation.then) creation.then(connection);
  return ok;
}

// Appends each of the table's late columns that the file lacks, as a plain
// BLOB column; failures are dropped.
void addMissingColumns(CacheConnection& connection, const CacheTable& table) {
  for (size_t i = table.lateFrom; i < table.columns.size(); ++i) {
    const CacheColumn& column = table.columns[i];
    if (NWCacheStore::columnExists(connection, column.name, table.name)) continue;
    connection.run("ALTER TABLE " + CacheSchema::quoted(table.name) + " ADD COLUMN " + CacheSchema::quoted(column.name) +
                   " BLOB");
  }
}

}  // namespace

void NWCacheStore::setupTables(CacheConnection& connection) {
  connection.transaction([&] {
    for (const auto& creation : kCreations) create(connection, creation);
    createRoomBoardsIndex(connection);
    return true;
  });
}

void NWCacheStore::migrateTables(CacheConnection& connection) {
  connection.transaction([&] {
    addSwitchboardColumns(connection);
    addPlaceGatewayColumn(connection);
    for (size_t i = kFirstMigratedCreation; i < std::size(kCreations); ++i) create(connection, kCreations[i]);
    createRoomBoardsIndex(connection);  // a file without `switchboards` gets it with the set-up
    return true;
  });
}

void NWCacheStore::dropAddedIndexes(CacheConnection& connection) {
  // SQLite keeps the indexes of UNIQUE columns and primary keys itself and
  // gives them no SQL text; every index with a text was added by a statement.
  std::vector<CacheConnection::Row> rows;
  // (Bindings are BLOBs, which never equal a TEXT name: the kept name is
  // written into the statement.)
  if (!connection.run("SELECT \"name\" FROM \"sqlite_master\" WHERE \"type\" = 'index' AND \"sql\" IS NOT NULL AND "
                      "\"name\" <> '" + std::string(kRoomBoardsIndex) + "'",
                      {}, &rows) ||
      rows.empty())
    return;
  connection.transaction([&] {
    for (const auto& row : rows) {
      if (row.empty() || !row.front()) continue;
      connection.run("DROP INDEX IF EXISTS " + CacheSchema::quoted(platform::stringOf(*row.front())));
    }
    return true;
  });
}

bool NWCacheStore::createTable(CacheConnection& connection, const CacheTable& table) {
  for (const auto& creation : kCreations) {
    if (&creation.table() == &table) return create(connection, creation);
  }
  return false;
}

bool NWCacheStore::createPlaceTable(CacheConnection& connection) { return createTable(connection, CacheSchema::place()); }
bool NWCacheStore::createFloorTable(CacheConnection& connection) { return createTable(connection, CacheSchema::floors()); }
bool NWCacheStore::createRoomTable(CacheConnection& connection) { return createTable(connection, CacheSchema::room()); }
bool NWCacheStore::createSwitchboardTable(CacheConnection& connection) {
  return createTable(connection, CacheSchema::switchboards());
}
bool NWCacheStore::createDeviceTable(CacheConnection& connection) {
  return createTable(connection, CacheSchema::devices());
}
bool NWCacheStore::createPlaceAuthConfigTable(CacheConnection& connection) {
  return createTable(connection, CacheSchema::placeAuthConfig());
}
bool NWCacheStore::createGatewayTable(CacheConnection& connection) {
  return createTable(connection, CacheSchema::gateway());
}
bool NWCacheStore::createWifiFanTable(CacheConnection& connection) {
  return createTable(connection, CacheSchema::wifiFan());
}

void NWCacheStore::addPlaceGatewayColumn(CacheConnection& connection) {
  addMissingColumns(connection, CacheSchema::place());
}

void NWCacheStore::addSwitchboardColumns(CacheConnection& connection) {
  addMissingColumns(connection, CacheSchema::switchboards());
}

bool NWCacheStore::columnExists(CacheConnection& connection, const std::string& column, const std::string& table) {
  // PRAGMA takes no bound parameters: the name is quoted instead.
  std::vector<CacheConnection::Row> rows;
  if (!connection.run("PRAGMA table_info(" + CacheSchema::quoted(table) + ")", {}, &rows)) return false;
  bool found = false;
  for (const auto& row : rows) {
    if (row.size() > 1 && row[1] && platform::stringOf(*row[1]) == column) found = true;
  }
  return found;
}
