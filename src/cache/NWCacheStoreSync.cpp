// Devices changed on the phone: switch boards whose `isSynced` holds "0"
// until the cloud has accepted them, and marking them synced.
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

constexpr const char* kFetchError = "NWCache - Update error Place ";

}  // namespace

NWCacheStore::List<SmartDevice> NWCacheStore::fetchUnsyncedDevices(CacheConnection& connection,
                                                                   const std::string& placeUid,
                                                                   const Cryptogrpahy& crypto) {
  List<SmartDevice> devices;
  std::string error;
  if (!CacheFilter(crypto)
           .value("isSynced", "0")
           .key("placeUid", placeUid)
           .select(connection, CacheRecords::switchboard(), devices, &error)) {
    writeCacheLine(kFetchError + error);
    return {};
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    SmartDevice& device = *devices[i];
    // A board without uid has no gateways or fans of its own.
    if (!device.uid || device.uid->empty()) continue;
    List<GatewayDevice> gateways;
    List<WifiFan> fans;
    const bool read =
        CacheFilter(crypto)
            .key("smartDeviceUid", device.uid)
            .key("placeUid", placeUid)
            .select(connection, CacheRecords::gateway(), gateways, &error) &&
        CacheFilter(crypto).key("smartDeviceUid", device.uid).select(connection, CacheRecords::wifiFan(), fans, &error);
    if (!gateways.empty()) device.smartGateways = gateways;
    if (!fans.empty()) device.wifiFans = fans;
    if (!read) {
      // The list ends with the device being completed.
      writeCacheLine(kFetchError + error);
      devices.resize(i + 1);
      return devices;
    }
  }
  return devices;
}

bool NWCacheStore::markDeviceSynced(CacheConnection& connection, const SmartDevice& device,
                                    const Cryptogrpahy& crypto) {
  std::string error;
  const bool ok = CacheFilter(crypto)
                      .key("uid", device.uid)
                      .update(connection, CacheSchema::switchboards(), {{"isSynced", "1"}}, &error);
  if (!ok) writeCacheLine(error);
  return ok;
}
