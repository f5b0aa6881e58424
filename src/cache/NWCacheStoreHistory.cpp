// The device operation history: the one table kept in plain typed values
// (integers, texts, reals), so nothing here uses the cipher. Each record is
// marked once the cloud has it.
#include "app/model/DeviceOpHistory.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheSchema.hpp"
#include "cache/NWCacheStore.hpp"

namespace {
namespace history_row {

// The table's columns in schema order; readHistoryRow reads them by position.
enum HistoryColumn : size_t {
  kId,
  kDeviceUid,
  kCommand,
  kCurrentState,
  kUserUid,
  kPlaceUid,
  kDeviceName,
  kPlaceName,
  kIsSynced,
  kType,
  kRespReceivedState,
  kRespReceivedTime,
  kCommandSentTime,
  kColumnCount
};

const platform::Value& at(const CacheConnection::PlainRow& row, size_t column) {
  static const platform::Value null;
  return column < row.size() ? row[column] : null;
}

std::optional<int64_t> integer(const CacheConnection::PlainRow& row, size_t column) {
  return at(row, column).asInt();
}

std::optional<double> real(const CacheConnection::PlainRow& row, size_t column) {
  return at(row, column).asDouble();
}

std::optional<std::string> text(const CacheConnection::PlainRow& row, size_t column) {
  const std::string* value = at(row, column).asString();
  return value ? std::optional(*value) : std::nullopt;
}

}  // namespace history_row
}  // namespace

std::shared_ptr<DeviceOpHistory> NWCacheStore::readHistoryRow(const CacheConnection::PlainRow& row) {
  using namespace history_row;
  auto record = std::make_shared<DeviceOpHistory>();
  record->id = integer(row, kId);
  record->command = integer(row, kCommand);
  record->currentState = integer(row, kCurrentState);
  record->deviceUid = text(row, kDeviceUid);
  record->userUid = text(row, kUserUid);
  record->placeUid = text(row, kPlaceUid);
  record->deviceName = text(row, kDeviceName);
  record->placeName = text(row, kPlaceName);
  record->isSynced = integer(row, kIsSynced);
  record->type = integer(row, kType);
  record->respReceivedState = integer(row, kRespReceivedState);
  record->respReceivedTime = real(row, kRespReceivedTime);
  record->commandSentTime = real(row, kCommandSentTime);
  return record;
}

NWCacheStore::List<DeviceOpHistory> NWCacheStore::fetchUnsyncedHistory(CacheConnection& connection) {
  const CacheTable& table = CacheSchema::deviceOpHistory();
  static_assert(history_row::kColumnCount == 13);
  std::vector<CacheConnection::PlainRow> rows;
  if (table.columns.size() != history_row::kColumnCount ||
      !connection.runPlain("SELECT " + table.columnList() + " FROM " + CacheSchema::quoted(table.name) +
                               " WHERE \"isSynced\" = 0",
                           {}, &rows))
    return {};
  List<DeviceOpHistory> records;
  records.reserve(rows.size());
  for (const auto& row : rows) records.push_back(readHistoryRow(row));
  return records;
}

bool NWCacheStore::markHistorySynced(CacheConnection& connection, std::optional<int64_t> id) {
  // Without an id there is no record to mark (the row of id 0 is not it).
  const bool ok = id && connection.runPlain("UPDATE " + CacheSchema::quoted(CacheSchema::deviceOpHistory().name) +
                                                " SET \"isSynced\" = 1 WHERE \"id\" = ?",
                                            {platform::Value(*id)});
  writeCacheLine(ok ? "Updated" : "Update Error");
  return ok;
}
