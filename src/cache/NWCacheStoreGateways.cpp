// Gateway rows: the `Gateway` row of each mesh gateway and its node row in
// `switchboards` under the same mesh device id. Live rows have `active` "1";
// a removed gateway keeps its rows with "0".
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Prefix for fetch error lines; the database description follows it directly.
constexpr const char* kGatewayFetchError = "NWCache - fetch error for gatewayDevice ";

// The live rows of one mesh device id; refused without an id.
CacheFilter liveDevice(const Cryptogrpahy& crypto, std::optional<int64_t> deviceId) {
  CacheFilter filter(crypto);
  if (deviceId) {
    filter.key("deviceId", *deviceId);
  } else {
    // An absent id still goes in as a key, as an empty optional. Otherwise only the active
    // condition would remain, and it would match every live row.
    filter.key("deviceId", std::optional<std::string>());
  }
  // The active condition is added in both branches, after the id.
  filter.value("active", "1");
  return filter;
}

// The fixed success line, or "Update Error" (with the reason when nothing ran).
bool logFixed(bool ok, const char* success, const std::string& error) {
  if (ok) {
    writeCacheLine(success);
  } else {
    // A database error is logged as a bare "Update Error" without its description. Only the
    // refusal reason is appended.
    writeCacheLine(error == CacheFilter::kRefused ? "Update Error " + error : std::string("Update Error"));
  }
  return ok;
}

}  // namespace

int64_t NWCacheStore::countActiveGateways(CacheConnection& connection, const Cryptogrpahy& crypto) {
  // A failed count gives 0, the same as no live gateway.
  return CacheFilter(crypto).value("active", "1").count(connection, CacheSchema::gateway(), nullptr).value_or(0);
}

bool NWCacheStore::deactivateGateway(CacheConnection& connection, int64_t deviceId, const Cryptogrpahy& crypto) {
  std::string error;
  // This filter has no active condition, so rows that are already inactive are matched and written
  // again.
  const CacheFilter byId = CacheFilter(crypto).key("deviceId", deviceId);
  // The gateway row and its node row in `switchboards` are both set to "0" under the same device
  // id, in one `updateAll` call sharing one error string.
  const bool ok = CacheFilter::updateAll(connection,
                                         {{byId, CacheSchema::gateway(), {{"active", "0"}}},
                                          {byId, CacheSchema::switchboards(), {{"active", "0"}}}},
                                         &error);
  return logIfFailed(ok, "NWCache -  error Smart batten ", error);
}

NWCacheStore::List<GatewayDevice> NWCacheStore::fetchActiveGateways(CacheConnection& connection,
                                                                    const Cryptogrpahy& crypto) {
  List<GatewayDevice> gateways;
  std::string error;
  // Every live gateway is returned, with no place condition.
  if (!CacheFilter(crypto).value("active", "1").select(connection, CacheRecords::gateway(), gateways, &error)) {
    writeCacheLine(kGatewayFetchError + error);
    // An error returns an empty list, the same as having no live gateway.
    return {};
  }
  return gateways;
}

std::shared_ptr<GatewayDevice> NWCacheStore::fetchGateway(CacheConnection& connection, std::optional<int64_t> deviceId,
                                                          const Cryptogrpahy& crypto) {
  List<GatewayDevice> gateways;
  std::string error;
  // The error is logged only; the function then goes on as if nothing was found.
  if (!liveDevice(crypto, deviceId).select(connection, CacheRecords::gateway(), gateways, &error))
    writeCacheLine(kGatewayFetchError + error);
  // The last live row is returned; with none, or on an error, a default GatewayDevice is returned,
  // never null.
  return gateways.empty() ? std::make_shared<GatewayDevice>() : gateways.back();
}

bool NWCacheStore::updateGatewayWifi(CacheConnection& connection, const std::string& ssid,
                                     std::optional<int64_t> deviceId, const std::optional<std::string>& macAddress,
                                     const std::optional<std::string>& latitude,
                                     const std::optional<std::string>& longitude, const Cryptogrpahy& crypto) {
  std::string error;
  const CacheFilter live = liveDevice(crypto, deviceId);
  // The node row gets the gateway's MAC address as its `hardwareUid`. Its `isSynced` is set to
  // "0", so `fetchUnsyncedDevices` returns it until `markDeviceSynced` runs.
  const bool ok = CacheFilter::updateAll(
      connection,
      {{live, CacheSchema::gateway(), {{"ssid", ssid}, {"gatewayStatus", "1"}, {"gatewayMacAddress", macAddress}}},
       {live,
        CacheSchema::switchboards(),
        {{"hardwareUid", macAddress}, {"isSynced", "0"}, {"lattitude", latitude}, {"longitude", longitude}}}},
      &error);
  return logFixed(ok, "Updated", error);
}

bool NWCacheStore::updateGatewayTest(CacheConnection& connection, std::optional<int64_t> testResult,
                                     std::optional<int64_t> deviceId, const Cryptogrpahy& crypto) {
  // Both columns are required: without a result there is nothing to store.
  if (!testResult) return false;
  std::string error;
  // After `updateGatewayWifi` sets `gatewayStatus` to 1, a stored test result moves it to 2. Only
  // the `Gateway` row changes; the node row keeps its `isSynced`.
  const bool ok = liveDevice(crypto, deviceId)
                      .update(connection, CacheSchema::gateway(),
                              {{"isTestCompeleted", CacheValueText::fromOptionalInteger(testResult)}, {"gatewayStatus", "2"}}, &error);
  return logFixed(ok, "Updated", error);
}

bool NWCacheStore::updateGatewayHub(CacheConnection& connection, const std::string& deviceMetaUid,
                                    const std::string& hubDeviceUid, const std::string& hubName,
                                    const std::string& secondaryKey, const Cryptogrpahy& crypto) {
  std::string error;
  // The gateway is matched by `deviceMetaUid`, not by device id, and only among live rows.
  const bool ok =
      CacheFilter(crypto)
          .key("deviceMetaUid", deviceMetaUid)
          .value("active", "1")
          .update(connection, CacheSchema::gateway(),
                  {{"hubDeviceUid", hubDeviceUid}, {"hubName", hubName}, {"secondaryKey", secondaryKey}}, &error);
  return logFixed(ok, "Updated HUb uid", error);
}

bool NWCacheStore::updateGatewayName(CacheConnection& connection, const std::shared_ptr<GatewayDevice>& gateway,
                                     const Cryptogrpahy& crypto) {
  constexpr const char* kFailure = "NWCache -  error in updating gateway ";
  // A null gateway is logged with the refusal reason and returns false without any query.
  if (!gateway) return logIfFailed(false, kFailure, CacheFilter::kRefused);
  std::string error;
  const CacheFilter live = liveDevice(crypto, gateway->deviceId);
  // Name, floor and room go into both rows: the `Gateway` column is `deviceName`, the node's is
  // `name`. The node is also marked unsynced.
  const bool ok = CacheFilter::updateAll(
      connection,
      {{live,
        CacheSchema::gateway(),
        {{"deviceName", gateway->name}, {"floorUid", gateway->floorUid}, {"roomUid", gateway->roomUid}}},
       {live,
        CacheSchema::switchboards(),
        {{"isSynced", "0"}, {"name", gateway->name}, {"roomUid", gateway->roomUid}, {"floorUid", gateway->floorUid}}}},
      &error);
  return logIfFailed(ok, kFailure, error);
}
