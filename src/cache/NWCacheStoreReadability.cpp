// Rows that the user's key cannot read, and the file that holds them set
// aside while it is open.
#include <utility>
#include <vector>

#include "cache/CacheLog.hpp"
#include "cache/CacheSchema.hpp"
#include "cache/Cryptogrpahy.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

using TableOf = const CacheTable& (*)();

// The enciphered tables besides the place, each with the column that names
// its rows (never NULL for a row that a writer made).
const std::vector<std::pair<TableOf, const char*>> kIdentities = {
    {CacheSchema::floors, "uuid"},       {CacheSchema::room, "uuid"},
    {CacheSchema::switchboards, "uid"},  {CacheSchema::devices, "uuid"},
    {CacheSchema::gateway, "smartDeviceUid"}, {CacheSchema::wifiFan, "smartDeviceUid"},
    {CacheSchema::battens, "uuid"},      {CacheSchema::fans, "uuid"}};

// Whether every value of the rows that `sql` gives deciphers. One value in
// 256 written under another key still passes the padding check by chance,
// so the place row is read whole: with every value it holds, a row under
// another key does not pass.
bool readable(CacheConnection& connection, const std::string& sql, const Cryptogrpahy& crypto) {
  std::vector<CacheConnection::Row> rows;
  if (!connection.run(sql, {}, &rows)) return true;
  for (const auto& row : rows)
    for (const auto& value : row)
      if (value && !crypto.decrypt(value)) return false;
  return true;
}

}  // namespace

bool NWCacheStore::rowsReadableWith(CacheConnection& connection, const Cryptogrpahy& crypto, std::string* table) {
  const std::string place = CacheSchema::quoted(CacheSchema::place().name);
  if (!readable(connection, "SELECT * FROM " + place, crypto)) {
    if (table) *table = CacheSchema::place().name;
    return false;
  }
  for (const auto& [tableOf, column] : kIdentities) {
    const std::string name = tableOf().name;
    const std::string quotedColumn = CacheSchema::quoted(column);
    if (!readable(connection,
                  "SELECT " + quotedColumn + " FROM " + CacheSchema::quoted(name) + " WHERE " + quotedColumn +
                      " IS NOT NULL",
                  crypto)) {
      if (table) *table = name;
      return false;
    }
  }
  return true;
}

bool NWCacheStore::setAsideUnreadableRows(CacheConnection& connection, const std::string& problem) {
  const std::string path = connection.description();
  std::string error;
  const bool moved =
      connection.reopenAfter([&] { return setAsideLogged(path, kUnreadableRowsLabel, problem).has_value(); }, &error);
  if (!moved) {
    if (!error.empty()) writeCacheLine("NWCache Store - Connection error " + error);
    return false;
  }
  setupTables(connection);
  return true;
}
