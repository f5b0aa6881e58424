/*
 * Defines the column layout of every cache table and the SQL fragments built from it. Each table
 * is a function-local static, built on first request and never changed, so record maps can keep
 * references to it. createStatement emits only the first `createdCount` columns, while columnList
 * and indexOf cover all of them, so SELECTs built from columnList need the migration to have added
 * the rest. Value columns are declared BLOB because the row writers bind enciphered bytes;
 * DeviceOpHistory alone uses plain SQL types.
 */
#include "cache/CacheSchema.hpp"

namespace {

// With UNIQUE, an INSERT OR REPLACE replaces the row that already holds the same value. With NOT
// NULL, a row that binds nothing for that column is rejected.
constexpr const char* kBlob = "BLOB";
constexpr const char* kUnique = "BLOB UNIQUE";
constexpr const char* kRequired = "BLOB NOT NULL";
// SQLite assigns this key when an INSERT leaves it out, and AUTOINCREMENT keeps it from reusing
// the id of a deleted row.
constexpr const char* kRowId = "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL";

// A table whose columns are all created at once and none added later.
CacheTable wholeTable(const char* name, std::vector<CacheColumn> columns) {
  // Read before the braced list moves `columns` into the table, since after the move the vector's
  // contents are unspecified.
  const size_t count = columns.size();
  // Both counts equal the column count, so CREATE TABLE holds every column, none counts as late,
  // and the migration has nothing to append.
  return CacheTable{name, std::move(columns), count, count};
}

}  // namespace

std::string CacheSchema::quoted(std::string_view name) {
  std::string text = "\"";
  for (char c : name) {
    // For example, the name a"b becomes "a""b" with its outer quotes, so the result can stand as
    // an SQL identifier.
    if (c == '"') text += '"';  // a quote inside a name is doubled
    text += c;
  }
  return text + "\"";
}

std::string CacheTable::createStatement() const {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + CacheSchema::quoted(name) + " (";
  // For switchboards this stops after index 32, `longitude`, which leaves six columns to be
  // appended once the table exists.
  for (size_t i = 0; i < createdCount; ++i) {
    if (i) sql += ", ";
    sql += CacheSchema::quoted(columns[i].name) + " " + columns[i].declared;
  }
  return sql + ")";
}

// Unlike createStatement, this lists every column, so a SELECT built from it fails on a file that
// has not yet been migrated.
std::string CacheTable::columnList() const {
  std::string list;
  for (const auto& column : columns) {
    if (!list.empty()) list += ", ";
    list += CacheSchema::quoted(column.name);
  }
  return list;
}

// A linear, exact and case-sensitive match. The not-found result, columns.size(), lies past the
// end of a selected row, and CacheRecordMap::fromRow reads it as NULL.
size_t CacheTable::indexOf(std::string_view column) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (column == columns[i].name) return i;
  }
  return columns.size();
}

// createdCount 14 puts `gwEnabled` in the CREATE TABLE of new files, and lateFrom 13 marks that
// same column as the one the migration tests for in older files.
const CacheTable& CacheSchema::place() {
  // `gwEnabled` came later: older files gain it through the migration.
  static const CacheTable table{
      "place",
      {{"id", kBlob}, {"status", kBlob}, {"uuid", kUnique}, {"userUid", kBlob}, {"templateUid", kBlob},
       {"description", kBlob}, {"createdTime", kBlob}, {"modifiedTime", kBlob}, {"name", kBlob},
       {"createdOn", kBlob}, {"modifiedOn", kBlob}, {"createdBy", kBlob}, {"submittedTime", kBlob},
       {"gwEnabled", kBlob}},
      14, 13};
  return table;
}

const CacheTable& CacheSchema::floors() {
  static const CacheTable table = wholeTable(
      "floors", {{"id", kBlob}, {"uuid", kUnique}, {"userUid", kBlob}, {"facilityUid", kBlob}, {"templateUid", kBlob},
                 {"name", kBlob}, {"description", kBlob}, {"createdTime", kBlob}, {"modifiedTime", kBlob},
                 {"createdOn", kBlob}, {"modifiedOn", kBlob}, {"createdBy", kBlob}, {"placeUid", kBlob}});
  return table;
}

const CacheTable& CacheSchema::room() {
  static const CacheTable table = wholeTable(
      "room", {{"id", kBlob}, {"status", kBlob}, {"uuid", kUnique}, {"userUid", kBlob}, {"floorUid", kBlob},
               {"facilityUid", kBlob}, {"name", kBlob}, {"masterCount", kBlob}, {"roomType", kBlob},
               {"isFavourite", kBlob}, {"placeUid", kBlob}});
  return table;
}

// lateFrom 25 is the index of `smartDeviceType`, and createdCount 33 is that of `mobileModel`. The
// UNIQUE column here is `uid`; `uuid` is an ordinary column.
const CacheTable& CacheSchema::switchboards() {
  // Columns from `smartDeviceType` on came in later layouts; the last six are
  // always appended after the CREATE TABLE.
  static const CacheTable table{
      "switchboards",
      {{"id", kBlob},           {"deviceHash", kBlob},      {"isAssociated", kBlob}, {"isFavourite", kBlob},
       {"deviceId", kBlob},     {"name", kBlob},            {"appearance", kBlob},   {"modelHigh", kBlob},
       {"modelLow", kBlob},     {"authCode", kBlob},        {"model", kBlob},        {"placeId", kBlob},
       {"refId", kBlob},        {"numGroups", kBlob},       {"databaseId", kBlob},   {"uuidHigh", kBlob},
       {"uuidLow", kBlob},      {"dmKey", kBlob},           {"strDmKey", kBlob},     {"associated", kBlob},
       {"uid", kUnique},        {"roomUid", kBlob},         {"facilityUid", kBlob},  {"floorUid", kBlob},
       {"placeUid", kBlob},     {"smartDeviceType", kBlob}, {"active", kBlob},       {"uuid", kBlob},
       {"hardwareUid", kBlob},  {"isSynced", kBlob},        {"deviceMetaUid", kBlob}, {"lattitude", kBlob},
       {"longitude", kBlob},    {"mobileModel", kBlob},     {"mobileOsVersion", kBlob}, {"mobileMfr", kBlob},
       {"apmodeStatus", kBlob}, {"rssi", kBlob},            {"wifiConn", kBlob}},
      33, 25};
  return table;
}

const CacheTable& CacheSchema::devices() {
  // `uuid`, at index 11, is the only UNIQUE column.
  static const CacheTable table = wholeTable(
      "devices", {{"id", kBlob}, {"status", kBlob}, {"name", kBlob}, {"deviceId", kBlob}, {"resourceid", kBlob},
                  {"identifier", kBlob}, {"switchboardUid", kBlob}, {"roomUid", kBlob}, {"facilityUid", kBlob},
                  {"floorUid", kBlob}, {"ordinal", kBlob}, {"uuid", kUnique}, {"deviceType", kBlob},
                  {"isFavourite", kBlob}, {"placeUid", kBlob}});
  return table;
}

// No column is UNIQUE, `uuid` included, so INSERT OR REPLACE into this table never displaces an
// existing row.
const CacheTable& CacheSchema::placeAuthConfig() {
  static const CacheTable table = wholeTable(
      "PlaceAuthConfig",
      {{"serialVersionUID", kBlob}, {"id", kBlob}, {"userUid", kBlob}, {"electricianUid", kBlob}, {"uuid", kBlob},
       {"placeUid", kBlob}, {"otp", kBlob}, {"createdTime", kBlob}, {"configStartedTime", kBlob},
       {"configEndedTime", kBlob}, {"createdBy", kBlob}, {"status", kBlob}, {"errorMsg", kBlob}, {"code", kBlob}});
  return table;
}

// `id` is the self-assigned key, the four status flags are NOT NULL, and `smartDeviceUid` is the
// one UNIQUE column.
const CacheTable& CacheSchema::gateway() {
  static const CacheTable table = wholeTable(
      "Gateway",
      {{"id", kRowId},           {"deviceUid", kBlob},        {"deviceName", kBlob},      {"dhmKey", kBlob},
       {"ssid", kBlob},          {"bssid", kBlob},            {"ipaddress", kBlob},       {"isWifiConfigured", kRequired},
       {"isMqttConfigured", kRequired}, {"isTestCompeleted", kRequired}, {"gatewayStatus", kRequired},
       {"deviceId", kBlob},      {"isFavourite", kBlob},      {"placeUid", kBlob},        {"floorUid", kBlob},
       {"roomUid", kBlob},       {"smartDeviceUid", kUnique}, {"userUid", kBlob},         {"uuid", kBlob},
       {"active", kBlob},        {"mqttUrl", kBlob},          {"mqttPassword", kBlob},    {"mqttPort", kBlob},
       {"mqttUserName", kBlob},  {"gatewayMacAddress", kBlob}, {"deviceMetaUid", kBlob},  {"hubDeviceUid", kBlob},
       {"hubName", kBlob},       {"secondaryKey", kBlob}});
  return table;
}

const CacheTable& CacheSchema::wifiFan() {
  // Same key and uniqueness as Gateway, with `wifiFanDeviceStatus` as the only NOT NULL value
  // column.
  static const CacheTable table = wholeTable(
      "WifiFan",
      {{"id", kRowId},          {"url", kBlob},          {"deviceName", kBlob},   {"dhmKey", kBlob},
       {"ssid", kBlob},         {"bssid", kBlob},        {"macAddress", kBlob},   {"ipaddress", kBlob},
       {"wifiFanDeviceStatus", kRequired}, {"deviceId", kBlob}, {"isFavourite", kBlob}, {"placeUid", kBlob},
       {"floorUid", kBlob},     {"roomUid", kBlob},      {"smartDeviceUid", kUnique}, {"userUid", kBlob},
       {"uuid", kBlob},         {"active", kBlob},       {"mqttUrl", kBlob},      {"mqttPassword", kBlob},
       {"mqttPort", kBlob},     {"mqttUserName", kBlob}, {"userSetSpeed", kBlob}, {"speed", kBlob},
       {"recentUpdatedTime", kBlob}, {"isSynced", kBlob}, {"deviceMetaUid", kBlob}, {"hubDeviceUid", kBlob},
       {"hubName", kBlob},      {"secondaryKey", kBlob}});
  return table;
}

const CacheTable& CacheSchema::battens() {
  // The batten's own `uuid` is its identity, so saving a tree again replaces
  // its rows instead of piling up copies.
  static const CacheTable table = wholeTable(
      "battens", {{"id", kBlob}, {"intensity", kBlob}, {"dimming", kBlob}, {"warmWhite", kBlob}, {"coolWhite", kBlob},
                  {"name", kBlob}, {"deviceId", kBlob}, {"isFavourite", kBlob}, {"placeUid", kBlob},
                  {"floorUid", kBlob}, {"roomUid", kBlob}, {"smartDeviceUid", kBlob}, {"userUid", kBlob},
                  {"uuid", kUnique}, {"active", kBlob}});
  return table;
}

const CacheTable& CacheSchema::fans() {
  // As with battens, `uuid` is UNIQUE and `smartDeviceUid` is not.
  static const CacheTable table = wholeTable(
      "fans", {{"id", kBlob}, {"userSetSpeed", kBlob}, {"speed", kBlob}, {"name", kBlob}, {"deviceId", kBlob},
               {"isFavourite", kBlob}, {"placeUid", kBlob}, {"floorUid", kBlob}, {"roomUid", kBlob},
               {"smartDeviceUid", kBlob}, {"userUid", kBlob}, {"uuid", kUnique}, {"active", kBlob}});
  return table;
}

// Without AUTOINCREMENT, this INTEGER PRIMARY KEY may reuse the id of the highest deleted row. The
// other columns use TEXT, INTEGER and REAL instead of BLOB.
const CacheTable& CacheSchema::deviceOpHistory() {
  // The history is kept in plain values (it is uploaded as it stands).
  static const CacheTable table = wholeTable(
      "DeviceOpHistory",
      {{"id", "INTEGER PRIMARY KEY NOT NULL"}, {"deviceUid", "TEXT"}, {"command", "INTEGER"},
       {"currentState", "INTEGER"}, {"userUid", "TEXT"}, {"placeUid", "TEXT"}, {"deviceName", "TEXT"},
       {"placeName", "TEXT"}, {"isSynced", "INTEGER"}, {"type", "INTEGER"}, {"respReceivedState", "INTEGER"},
       {"respReceivedTime", "REAL"}, {"commandSentTime", "REAL"}});
  return table;
}
