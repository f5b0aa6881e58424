// Emptying the cache's place tables before a new place tree is written, and
// every table of the user's data at sign-out. The deletions of one call run
// in one transaction: a failing table leaves every table as it was, so a
// place written next never lands in a half-emptied cache.
#include <vector>

#include "cache/CacheLog.hpp"
#include "cache/CacheSchema.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

using TableOf = const CacheTable& (*)();

// The place tree's tables, in the order they are emptied.
const std::vector<TableOf> kPlaceTables = {CacheSchema::place,        CacheSchema::floors,  CacheSchema::room,
                                           CacheSchema::switchboards, CacheSchema::devices, CacheSchema::gateway,
                                           CacheSchema::wifiFan};

// Every row of each table goes: clearing the cache is meant to match all rows.
bool deleteRows(CacheConnection& connection, bool withHistory) {
  std::vector<TableOf> tables = kPlaceTables;
  if (withHistory) tables.push_back(CacheSchema::deviceOpHistory);
  std::string error;
  const bool ok = connection.transaction(
      [&] {
        for (TableOf table : tables) {
          if (!connection.run("DELETE FROM " + CacheSchema::quoted(table().name), {}, nullptr, &error)) return false;
        }
        return true;
      },
      &error);
  writeCacheLine(ok ? "NWCache - delete successful for Place" : "NWCache - delete error " + error);
  return ok;
}

}  // namespace

bool NWCacheStore::deletePlace(CacheConnection& connection) { return deleteRows(connection, false); }

bool NWCacheStore::deleteAll(CacheConnection& connection) { return deleteRows(connection, true); }
