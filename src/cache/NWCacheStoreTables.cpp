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

// The columns the cache's lookups test, each given an index so a lookup reads
// the rows it wants instead of the whole table: a room's boards and loads, a
// board's loads and gateways, a mesh device's rows by id, a floor's rooms and
// a place's floors. Values are enciphered the same way every time, so an
// index on the enciphered column serves an equality test as well as on plain
// values. Only indexes are added; the tables stay as stored files have them.
struct LookupIndex {
  const char* table;
  const char* column;
};
constexpr LookupIndex kLookupIndexes[] = {
    {"floors", "placeUid"},         {"room", "floorUid"},         {"switchboards", "roomUid"},
    {"switchboards", "deviceId"},   {"devices", "switchboardUid"}, {"devices", "roomUid"},
    {"devices", "deviceId"},        {"Gateway", "deviceId"},       {"battens", "deviceId"},
    {"fans", "deviceId"},           {"WifiFan", "macAddress"},
};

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

// CREATE INDEX IF NOT EXISTS for each lookup whose table is there; a table
// that does not exist yet gets its index with the set-up that creates it.
void createLookupIndexes(CacheConnection& connection) {
  for (const auto& index : kLookupIndexes) {
    const std::string name = std::string("lookup_") + index.table + "_" + index.column;
    connection.run("CREATE INDEX IF NOT EXISTS " + CacheSchema::quoted(name) + " ON " +
                   CacheSchema::quoted(index.table) + " (" + CacheSchema::quoted(index.column) + ")");
  }
}

}  // namespace

void NWCacheStore::setupTables(CacheConnection& connection) {
  connection.transaction([&] {
    for (const auto& creation : kCreations) create(connection, creation);
    createLookupIndexes(connection);
    return true;
  });
}

void NWCacheStore::migrateTables(CacheConnection& connection) {
  connection.transaction([&] {
    addSwitchboardColumns(connection);
    addPlaceGatewayColumn(connection);
    for (size_t i = kFirstMigratedCreation; i < std::size(kCreations); ++i) create(connection, kCreations[i]);
    createLookupIndexes(connection);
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
