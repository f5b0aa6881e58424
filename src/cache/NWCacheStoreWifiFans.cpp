// Wi-Fi fan rows: the `WifiFan` row of each fan and its `switchboards` row,
// whose hardware uid is the fan's MAC address. Live rows have `active` "1";
// a removed fan keeps its rows with "0".
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Log prefix shared by this file's fetch failures and by clearWifiFanUpdateTimes; the error text
// is appended with no separator.
constexpr const char* kFanFetchError = "NWCache - fetch error for gatewayDevice ";
constexpr const char* kFanSpeedError = "NWCache -  error Smart batten ";

// Live fans matching `filter` (to which the live test is added), or nothing
// on a database error, which is logged.
std::optional<NWCacheStore::List<WifiFan>> liveFans(CacheConnection& connection, CacheFilter filter) {
  NWCacheStore::List<WifiFan> fans;
  std::string error;
  // The filter arrives by value, so adding the active = "1" test changes only this copy, and a row
  // with any other active value is never returned.
  if (!filter.value("active", "1").select(connection, CacheRecords::wifiFan(), fans, &error)) {
    writeCacheLine(kFanFetchError + error);
    // Nothing, not an empty list, so a caller can tell a failed query from a fan-less result; the
    // list fetchers below fold both into an empty list.
    return std::nullopt;
  }
  return fans;
}

}  // namespace

// A caller must tell three outcomes apart: nullptr after a database error, a default-built WifiFan
// when the value is empty or no live row matches, and otherwise the last row the query returned.
std::shared_ptr<WifiFan> NWCacheStore::fetchActiveWifiFan(CacheConnection& connection, WifiFanKey key,
                                                          const std::string& value, const Cryptogrpahy& crypto) {
  // Any WifiFanKey other than macAddress selects the deviceMetaUid column.
  const char* column = key == WifiFanKey::macAddress ? "macAddress" : "deviceMetaUid";
  // Without a value nothing is asked: the fan is not found.
  if (value.empty()) {
    // The refusal is logged under the fetch prefix, yet the caller gets an empty fan rather than
    // nullptr, the same answer as for no match.
    writeCacheLine(kFanFetchError + std::string(CacheFilter::kRefused));
    return std::make_shared<WifiFan>();
  }
  auto fans = liveFans(connection, std::move(CacheFilter(crypto).key(column, value)));
  if (!fans) return nullptr;
  // When several live rows match, the last in query order wins; fetchWifiFanByName takes the first
  // instead.
  return fans->empty() ? std::make_shared<WifiFan>() : fans->back();
}

std::shared_ptr<WifiFan> NWCacheStore::fetchWifiFanByDeviceMetaUid(CacheConnection& connection,
                                                                   const std::string& value,
                                                                   const Cryptogrpahy& crypto) {
  return fetchActiveWifiFan(connection, WifiFanKey::deviceMetaUid, value, crypto);
}

std::shared_ptr<WifiFan> NWCacheStore::fetchWifiFanByMacAddress(CacheConnection& connection, const std::string& value,
                                                                const Cryptogrpahy& crypto) {
  return fetchActiveWifiFan(connection, WifiFanKey::macAddress, value, crypto);
}

// Live fans that already have a MAC address; a failed query, logged in liveFans, becomes an empty
// list here and looks the same as having no such fans.
NWCacheStore::List<WifiFan> NWCacheStore::fetchWifiFansWithMac(CacheConnection& connection,
                                                               const Cryptogrpahy& crypto) {
  return liveFans(connection, std::move(CacheFilter(crypto).notNull("macAddress"))).value_or(List<WifiFan>{});
}

// Live fans with no MAC yet but with hub uid, hub name, secondary key and device meta uid all set;
// updateProvisionedWifiFan later finds such a row by deviceMetaUid and writes the MAC into it.
NWCacheStore::List<WifiFan> NWCacheStore::fetchPendingWifiFans(CacheConnection& connection,
                                                               const Cryptogrpahy& crypto) {
  CacheFilter pending(crypto);
  pending.isNull("macAddress")
      .notNull("hubDeviceUid")
      .notNull("hubName")
      .notNull("secondaryKey")
      .notNull("deviceMetaUid");
  return liveFans(connection, std::move(pending)).value_or(List<WifiFan>{});
}

// Unlike fetchActiveWifiFan, a database error and no match both give nullptr, and only live fans
// that have a MAC are considered.
std::shared_ptr<WifiFan> NWCacheStore::fetchWifiFanByName(CacheConnection& connection,
                                                          const std::optional<std::string>& name,
                                                          const Cryptogrpahy& crypto) {
  List<WifiFan> fans;
  std::string error;
  if (!CacheFilter(crypto)
           .value("active", "1")
           .notNull("macAddress")
           .key("deviceName", name)
           .select(connection, CacheRecords::wifiFan(), fans, &error)) {
    writeCacheLine("NWCache - fetch error for wifi fan " + error);
    return nullptr;
  }
  // With duplicate names the first row in query order is returned.
  return fans.empty() ? nullptr : fans.front();
}

// Sets recentUpdatedTime to NULL on every live fan row with one statement; removed rows keep their
// times.
bool NWCacheStore::clearWifiFanUpdateTimes(CacheConnection& connection, const Cryptogrpahy& crypto) {
  std::string error;
  const bool ok = CacheFilter(crypto).value("active", "1").update(connection, CacheSchema::wifiFan(),
                                                                   {{"recentUpdatedTime", std::nullopt}}, &error);
  return logIfFailed(ok, kFanFetchError, error);
}

// Writes the result of provisioning into both rows of the fan: the fan row is found by
// deviceMetaUid, since its macAddress may still be NULL, and the switchboard row by its uid, taken
// from fan.smartDeviceUid.
bool NWCacheStore::updateProvisionedWifiFan(CacheConnection& connection, const WifiFan& fan, const SmartDevice& device,
                                            const Cryptogrpahy& crypto) {
  std::string error;
  // Neither filter tests active, so a removed row with the same key is updated too.
  const CacheFilter byMeta = CacheFilter(crypto).key("deviceMetaUid", fan.deviceMetaUid);
  const CacheFilter byUid = CacheFilter(crypto).key("uid", fan.smartDeviceUid);
  const bool ok = CacheFilter::updateAll(connection,
                                         {{byMeta,
                                           CacheSchema::wifiFan(),
                                           {{"ssid", fan.wifiSsid},
                                            {"bssid", fan.wifiBssid},
                                            {"ipaddress", fan.wifiIpAddress},
                                            {"wifiFanDeviceStatus", CacheValueText::fromInteger(fan.wifiFanStatus)},
                                            {"isSynced", CacheValueText::fromOptionalInteger(fan.isSynced)},
                                            {"macAddress", fan.macAddress},
                                            {"deviceName", fan.name}}},
                                          {byUid,
                                           CacheSchema::switchboards(),
                                           {{"hardwareUid", fan.macAddress},
                                            {"name", fan.name},
                                            {"isSynced", "0"},
                                            {"lattitude", device.latitude},
                                            {"longitude", device.longitude},
                                            {"mobileModel", device.mobileModel},
                                            {"mobileOsVersion", device.mobileOsVersion},
                                            {"mobileMfr", device.mobileMfr},
                                            {"apmodeStatus", CacheValueText::fromOptionalInteger(device.apmodeStatus)},
                                            {"rssi", device.rssi},
                                            {"wifiConn", device.wifiConn}}}},
                                         &error);
  return logIfFailed(ok, "NWCache -  error wifi fan ", error);
}

// Refreshes only the phone and radio columns of one switchboard row, found by uid with no active
// test, and marks it unsynced; name and location are left alone.
bool NWCacheStore::updateSwitchboardDiagnostics(CacheConnection& connection, const SmartDevice& device,
                                                const Cryptogrpahy& crypto) {
  std::string error;
  const bool ok = CacheFilter(crypto).key("uid", device.uid).update(connection, CacheSchema::switchboards(),
                                                                     {{"isSynced", "0"},
                                                                      {"mobileModel", device.mobileModel},
                                                                      {"mobileOsVersion", device.mobileOsVersion},
                                                                      {"mobileMfr", device.mobileMfr},
                                                                      {"apmodeStatus", CacheValueText::fromOptionalInteger(device.apmodeStatus)},
                                                                      {"rssi", device.rssi},
                                                                      {"wifiConn", device.wifiConn}},
                                                                     &error);
  return logIfFailed(ok, "NWCache -  error in smart device update ", error);
}

// Shared body of the two speed setters: the callers pass the column name as a literal and the
// integer is stored as text; only the live row with this MAC is changed, and an unknown MAC
// matches no row.
bool NWCacheStore::updateWifiFanSpeedColumn(CacheConnection& connection, const std::string& macAddress, int64_t value,
                                            const char* column, const Cryptogrpahy& crypto) {
  std::string error;
  const bool ok = CacheFilter(crypto)
                      .key("macAddress", macAddress)
                      .value("active", "1")
                      .update(connection, CacheSchema::wifiFan(), {{column, CacheValueText::fromInteger(value)}},
                              &error);
  return logIfFailed(ok, kFanSpeedError, error);
}

bool NWCacheStore::updateWifiFanUserSetSpeed(CacheConnection& connection, const std::string& macAddress, int64_t value,
                                             const Cryptogrpahy& crypto) {
  return updateWifiFanSpeedColumn(connection, macAddress, value, "userSetSpeed", crypto);
}

bool NWCacheStore::updateWifiFanSpeed(CacheConnection& connection, const std::string& macAddress, int64_t value,
                                      const Cryptogrpahy& crypto) {
  return updateWifiFanSpeedColumn(connection, macAddress, value, "speed", crypto);
}

// Marks a fan removed: the live fan row with this MAC and the live switchboard row whose
// hardwareUid is that MAC both get active "0" and isSynced "0"; a second call matches no live row.
bool NWCacheStore::deactivateWifiFan(CacheConnection& connection, const std::string& macAddress,
                                     const Cryptogrpahy& crypto) {
  std::string error;
  const CacheFilter fanRow = CacheFilter(crypto).key("macAddress", macAddress).value("active", "1");
  const CacheFilter boardRow = CacheFilter(crypto).key("hardwareUid", macAddress).value("active", "1");
  const CacheFilter::Assignments removed{{"active", "0"}, {"isSynced", "0"}};
  const bool ok = CacheFilter::updateAll(
      connection, {{fanRow, CacheSchema::wifiFan(), removed}, {boardRow, CacheSchema::switchboards(), removed}}, &error);
  return logIfFailed(ok, "NWCache -  error wififFan device ", error);
}

// A null fan is refused and logged without any query.
bool NWCacheStore::updateWifiFanNameAndRoom(CacheConnection& connection, const std::shared_ptr<WifiFan>& fan,
                                            const Cryptogrpahy& crypto) {
  if (!fan) return logIfFailed(false, kFanSpeedError, CacheFilter::kRefused);
  std::string error;
  // Only live rows are renamed or moved; the fan row's isSynced is left as it is, while the
  // switchboard row is marked unsynced below.
  const CacheFilter fanRow = CacheFilter(crypto).key("macAddress", fan->macAddress).value("active", "1");
  const CacheFilter boardRow = CacheFilter(crypto).key("hardwareUid", fan->macAddress).value("active", "1");
  const bool ok = CacheFilter::updateAll(
      connection,
      {{fanRow,
        CacheSchema::wifiFan(),
        {{"deviceName", fan->name}, {"floorUid", fan->floorUid}, {"roomUid", fan->roomUid}}},
       {boardRow,
        CacheSchema::switchboards(),
        {{"isSynced", "0"}, {"name", fan->name}, {"roomUid", fan->roomUid}, {"floorUid", fan->floorUid}}}},
      &error);
  return logIfFailed(ok, kFanSpeedError, error);
}
