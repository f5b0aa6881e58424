// Emptying the cache's place tables before a new place tree is written, the
// user's data when it leaves the phone, and every row at the sign-out that
// forgets the user's key, or, when the file could not be opened then, the
// next time it opens. The deletions of one call run in one transaction: a
// failing table leaves every table as it was, so a place written next never
// lands in a half-emptied cache.
#include <algorithm>
#include <string>
#include <vector>

#include "app/model/StoredKeys.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheSchema.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/UserDefaults.hpp"

namespace {

using TableOf = const CacheTable& (*)();

// The place tree's tables, in the order they are emptied.
const std::vector<TableOf> kPlaceTables = {CacheSchema::place,        CacheSchema::floors,  CacheSchema::room,
                                           CacheSchema::switchboards, CacheSchema::devices, CacheSchema::gateway,
                                           CacheSchema::wifiFan};

// The tables whose rows the other deletions keep; the sign-out's takes them
// too, since every value in them is enciphered with the user's key.
const std::vector<TableOf> kKeptTables = {CacheSchema::placeAuthConfig, CacheSchema::battens, CacheSchema::fans};

// The names of the file's tables; nothing when they cannot be read.
std::optional<std::vector<std::string>> tableNames(CacheConnection& connection, std::string* error) {
  std::vector<CacheConnection::Row> rows;
  if (!connection.run("SELECT \"name\" FROM \"sqlite_master\" WHERE \"type\" = 'table'", {}, &rows, error))
    return std::nullopt;
  std::vector<std::string> names;
  for (const auto& row : rows)
    if (!row.empty() && row.front()) names.push_back(platform::stringOf(*row.front()));
  return names;
}

// Every row of each table goes: clearing the cache is meant to match all rows.
// With `onlyExisting`, a table the file lacks is passed over.
bool deleteRows(CacheConnection& connection, const std::vector<TableOf>& tables, bool onlyExisting = false) {
  std::string error;
  const bool ok = connection.transaction(
      [&] {
        std::optional<std::vector<std::string>> existing;
        if (onlyExisting && !(existing = tableNames(connection, &error))) return false;
        for (TableOf table : tables) {
          const std::string name = table().name;
          if (existing && std::find(existing->begin(), existing->end(), name) == existing->end()) continue;
          if (!connection.run("DELETE FROM " + CacheSchema::quoted(name), {}, nullptr, &error)) return false;
        }
        return true;
      },
      &error);
  writeCacheLine(ok ? "NWCache - delete successful for Place" : "NWCache - delete error " + error);
  return ok;
}

std::vector<TableOf> withHistory() {
  std::vector<TableOf> tables = kPlaceTables;
  tables.push_back(CacheSchema::deviceOpHistory);
  return tables;
}

}  // namespace

bool NWCacheStore::deletePlace(CacheConnection& connection) { return deleteRows(connection, kPlaceTables); }

bool NWCacheStore::deleteAll(CacheConnection& connection) { return deleteRows(connection, withHistory()); }

bool NWCacheStore::deleteEveryRow(CacheConnection& connection) {
  std::vector<TableOf> tables = withHistory();
  tables.insert(tables.end(), kKeptTables.begin(), kKeptTables.end());
  return deleteRows(connection, tables, /*onlyExisting=*/true);
}

void NWCacheStore::markRowsOfForgottenKey() {
  platform::UserDefaults::standard().set(user_default::kCacheRowsOfForgottenKey, true);
}

// The mark goes only once the rows are gone: a kill in between leaves it, and
// the next open deletes again what is left (nothing).
bool NWCacheStore::deleteRowsOfForgottenKey(CacheConnection& connection) {
  auto& defaults = platform::UserDefaults::standard();
  if (!defaults.boolean(user_default::kCacheRowsOfForgottenKey)) return true;
  writeCacheLine("NWCache Store - " + connection.description() + ": deleting the rows of a key forgotten at a sign-out");
  if (!deleteEveryRow(connection)) {
    writeCacheLine("NWCache Store - " + connection.description() +
                   ": the rows of a key forgotten at a sign-out could not be deleted; the file is not used");
    return false;
  }
  defaults.remove(user_default::kCacheRowsOfForgottenKey);
  return true;
}
