/*
 * Writes and reads device operation history rows and looks up a cached device by uuid. Each value
 * is bound as a marked byte string and cast back in the SQL. Values are read back as text and
 * parsed into integers or doubles, so an absent field stays NULL both ways. Callers fetch the
 * unsynced rows, then mark each synced by its id; errors go to the cache log channel.
 */
#include "connectivity/HistoryRows.hpp"

#include <charconv>
#include <cstdio>

#include "app/model/Device.hpp"
#include "cache/CacheConnection.hpp"
#include "cache/CacheFilter.hpp"
#include "cache/CacheRecords.hpp"
#include "platform/Log.hpp"

namespace {

constexpr const char* kHistoryLogChannel = "NWCache";

using Blob = CacheConnection::Blob;

// Values are bound as bytes and cast to their column's type in the SQL. An
// empty byte string would bind as NULL, so every bound value carries one
// leading marker byte that the SQL strips (substr(..., 2)).
Blob textBlob(const std::optional<std::string>& value) {
  // E.g. "abc" binds as "=abc" and substr(?, 2) restores "abc"; an absent value binds as NULL and
  // stays NULL after the cast.
  return value ? Blob(platform::bytesOf("=" + *value)) : std::nullopt;
}
// Integers travel as decimal text: 42 binds as "=42", and CAST(... AS INTEGER) restores 42.
Blob integerBlob(std::optional<int64_t> value) {
  return value ? textBlob(std::to_string(*value)) : std::nullopt;
}
Blob realBlob(std::optional<double> value) {
  if (!value) return std::nullopt;
  char text[40];
  // %.17g gives enough significant digits for a double to come back unchanged from its text, and
  // the 40-byte buffer holds the longest such output.
  std::snprintf(text, sizeof text, "%.17g", *value);
  return textBlob(std::string(text));
}

std::optional<std::string> textOf(const Blob& blob) {
  return blob ? std::optional<std::string>(platform::stringOf(*blob)) : std::nullopt;
}
std::optional<int64_t> integerOf(const Blob& blob) {
  auto text = textOf(blob);
  int64_t value = 0;
  // Text that does not begin with a number gives nothing rather than 0.
  if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) return std::nullopt;
  return value;
}
std::optional<double> realOf(const Blob& blob) {
  auto text = textOf(blob);
  if (!text) return std::nullopt;
  // stod throws on text it cannot parse or on values out of range; both cases give nothing.
  try {
    return std::stod(*text);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

namespace HistoryRows {

std::shared_ptr<::Device> fetchDeviceByUuid(CacheConnection& connection, const std::string& uuid,
                                            const Cryptogrpahy& crypto) {
  std::vector<std::shared_ptr<::Device>> found;
  std::string error;
  // An error is logged and then treated like no match, so the caller gets a new default Device
  // rather than null; when several rows share the uuid, the first is returned.
  if (!CacheFilter(crypto).key("uuid", std::optional<std::string>(uuid))
           .select(connection, CacheRecords::device(), found, &error))
    platform::Log::write(kHistoryLogChannel, "NWCache - fetch error device by uuid " + error);
  return found.empty() ? std::make_shared<::Device>() : found.front();
}

bool insertHistory(CacheConnection& connection, const DeviceOpHistory& r) {
  std::string error;
  // The parameters ?1 to ?12 follow this column list, not the struct: deviceUid is bound first
  // here but read fourth by the fetch.
  const bool ok = connection.run(
      "INSERT INTO DeviceOpHistory (deviceUid, command, currentState, userUid, placeUid, deviceName, placeName, "
      "isSynced, type, respReceivedState, respReceivedTime, commandSentTime) VALUES (CAST(substr(?1, 2) AS TEXT), "
      "CAST(substr(?2, 2) AS INTEGER), CAST(substr(?3, 2) AS INTEGER), CAST(substr(?4, 2) AS TEXT), CAST(substr(?5, 2) AS TEXT), CAST(substr(?6, 2) AS TEXT), "
      "CAST(substr(?7, 2) AS TEXT), CAST(substr(?8, 2) AS INTEGER), CAST(substr(?9, 2) AS INTEGER), CAST(substr(?10, 2) AS INTEGER), CAST(substr(?11, 2) AS REAL), "
      "CAST(substr(?12, 2) AS REAL))",
      {textBlob(r.deviceUid), integerBlob(r.command), integerBlob(r.currentState), textBlob(r.userUid),
       textBlob(r.placeUid), textBlob(r.deviceName), textBlob(r.placeName), integerBlob(r.isSynced),
       integerBlob(r.type), integerBlob(r.respReceivedState), realBlob(r.respReceivedTime),
       realBlob(r.commandSentTime)},
      nullptr, &error);
  if (!ok) platform::Log::write(kHistoryLogChannel, "NWCache - insert error DeviceOpHistory " + error);
  return ok;
}

std::vector<std::shared_ptr<DeviceOpHistory>> fetchUnsyncedHistory(CacheConnection& connection) {
  std::vector<CacheConnection::Row> rows;
  std::vector<std::shared_ptr<DeviceOpHistory>> out;
  // A failed query returns an empty list without logging. Times come back as %.17g text, so realOf
  // rebuilds the stored double exactly.
  if (!connection.run("SELECT id, command, currentState, deviceUid, userUid, placeUid, deviceName, placeName, "
                      "isSynced, type, respReceivedState, "
                      "CASE WHEN respReceivedTime IS NULL THEN NULL ELSE printf('%.17g', respReceivedTime) END, "
                      "CASE WHEN commandSentTime IS NULL THEN NULL ELSE printf('%.17g', commandSentTime) END FROM DeviceOpHistory WHERE isSynced = 0",
                      {}, &rows))
    return out;
  for (const auto& row : rows) {
    // A row without the 13 selected columns is skipped rather than half filled.
    if (row.size() != 13) continue;
    auto r = std::make_shared<DeviceOpHistory>();
    r->id = integerOf(row[0]);
    r->command = integerOf(row[1]);
    r->currentState = integerOf(row[2]);
    r->deviceUid = textOf(row[3]);
    r->userUid = textOf(row[4]);
    r->placeUid = textOf(row[5]);
    r->deviceName = textOf(row[6]);
    r->placeName = textOf(row[7]);
    r->isSynced = integerOf(row[8]);
    r->type = integerOf(row[9]);
    r->respReceivedState = integerOf(row[10]);
    r->respReceivedTime = realOf(row[11]);
    r->commandSentTime = realOf(row[12]);
    out.push_back(std::move(r));
  }
  return out;
}

bool markHistorySynced(CacheConnection& connection, std::optional<int64_t> id) {
  const bool ok =
      connection.run("UPDATE DeviceOpHistory SET isSynced = 1 WHERE id = CAST(substr(?1, 2) AS INTEGER)", {integerBlob(id.value_or(0))});
  // The log line tells only success or failure, not which id.
  platform::Log::write(kHistoryLogChannel, ok ? "Updated" : "Update Error");
  return ok;
}

}  // namespace HistoryRows
