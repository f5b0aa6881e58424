#include "cache/NWCacheStore.hpp"

#include <cstdio>

#include "cache/CacheConnection.hpp"
#include "cache/Cryptogrpahy.hpp"

namespace {

// The cache's messages go to the device console (standard output).
void printLine(const std::string& line) { std::printf("%s\n", line.c_str()); }

}  // namespace

bool NWCacheStore::createPlaceTable(CacheConnection& connection) {
  return connection.run(
      "CREATE TABLE IF NOT EXISTS \"place\" (\"id\" BLOB, \"status\" BLOB, \"uuid\" BLOB UNIQUE, \"userUid\" BLOB, "
      "\"templateUid\" BLOB, \"description\" BLOB, \"createdTime\" BLOB, \"modifiedTime\" BLOB, \"name\" BLOB, "
      "\"createdOn\" BLOB, \"modifiedOn\" BLOB, \"createdBy\" BLOB, \"submittedTime\" BLOB, \"gwEnabled\" BLOB)");
}

std::optional<int64_t> NWCacheStore::fetchGatewayEnabled(CacheConnection& connection, const std::string& placeUuid,
                                                         const Cryptogrpahy& crypto) {
  std::vector<CacheConnection::Row> rows;
  const auto uuid = crypto.encrypt(placeUuid);
  const bool ok = uuid ? connection.run("SELECT \"gwEnabled\" FROM \"place\" WHERE \"uuid\" = ?1", {uuid}, &rows)
                       : connection.run("SELECT \"gwEnabled\" FROM \"place\" WHERE \"uuid\" IS NULL", {}, &rows);
  if (!ok || rows.empty() || rows.front().empty()) return std::nullopt;
  return crypto.decryptInt(rows.front().front());
}

void NWCacheStore::updatePlaceGateway(CacheConnection& connection, int64_t gwEnabled, const std::string& placeUuid,
                                      const Cryptogrpahy& crypto) {
  const auto value = crypto.encrypt(std::to_string(gwEnabled));
  const auto uuid = crypto.encrypt(placeUuid);
  std::string error;
  const bool ok = uuid ? connection.run("UPDATE \"place\" SET \"gwEnabled\" = ?1 WHERE \"uuid\" = ?2", {value, uuid},
                                        nullptr, &error)
                       : connection.run("UPDATE \"place\" SET \"gwEnabled\" = ?1 WHERE \"uuid\" IS NULL", {value},
                                        nullptr, &error);
  printLine(ok ? "NWCache - Update successful Place" : "NWCache - Update error Place " + error);
}
