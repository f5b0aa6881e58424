// The gateway's MAC address and a Wi-Fi fan's live status, read and written
// on their callers' thread (the connection serialises them).
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

std::optional<std::string> NWCacheStore::fetchGatewayMac(CacheConnection& connection, std::optional<int64_t> deviceId,
                                                         const Cryptogrpahy& crypto) {
  // With no id, the result is empty and no query or log line happens.
  if (!deviceId) return std::nullopt;
  List<GatewayDevice> gateways;
  std::string error;
  if (!CacheFilter(crypto).key("deviceId", *deviceId).select(connection, CacheRecords::gateway(), gateways, &error)) {
    writeCacheLine("NWCache - fetch error for gatewayDevice " + error);
    return std::nullopt;
  }
  if (gateways.empty()) return std::nullopt;
  // The first gateway row is used; its `macAddress` may itself be empty.
  return gateways.front()->macAddress;
}

int64_t NWCacheStore::fetchWifiFanStatus(CacheConnection& connection, const std::optional<std::string>& macAddress,
                                         const Cryptogrpahy& crypto) {
  List<WifiFan> fans;
  std::string error;
  // Only active fan rows with this MAC address are counted.
  if (!CacheFilter(crypto)
           .value("active", "1")
           .key("macAddress", macAddress)
           .select(connection, CacheRecords::wifiFan(), fans, &error)) {
    writeCacheLine("NWCache - fetch error for wifiFan " + error);
    // An error gives 0, the same value as no fan.
    return 0;
  }
  // When several active rows share the MAC address, the last one's status is returned.
  return fans.empty() ? 0 : fans.back()->wifiFanStatus;
}

bool NWCacheStore::updateWifiFanStatus(CacheConnection& connection, std::optional<double> time,
                                       const std::optional<std::string>& macAddress,
                                       const std::optional<std::string>& uuid, const Cryptogrpahy& crypto) {
  // A non-empty MAC address wins; otherwise the fan is matched by uuid.
  const bool byMac = macAddress && !macAddress->empty();
  CacheFilter target(crypto);
  if (byMac) {
    target.key("macAddress", macAddress);
  } else {
    target.key("uuid", uuid);
  }
  // The error starts as the refusal reason, so an unusable filter still logs why nothing was
  // written.
  std::string error = CacheFilter::kRefused;
  bool ok = false;
  if (target.usable()) {
    // `recentUpdatedTime` gets the time as real text, or no value when no time is given.
    CacheFilter::Assignments assignments{
        {"recentUpdatedTime", time ? std::optional(CacheValueText::fromReal(*time)) : std::nullopt}};
    // A fan found by uuid has no MAC address to read its status by: it counts as 0.
    if (!byMac || fetchWifiFanStatus(connection, macAddress, crypto) != 2)
      assignments.push_back({"wifiFanDeviceStatus", "2"});
    ok = target.update(connection, CacheSchema::wifiFan(), assignments, &error);
  }
  if (!ok) writeCacheLine("NWCache -  error wifi fan " + error);
  return ok;
}
