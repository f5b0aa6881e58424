// A smart device with the Wi-Fi fans and gateways attached to it, and a load,
// each found by its own identity.
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

// When several rows share the identity, the first row the select gives is the device used.
std::shared_ptr<SmartDevice> NWCacheStore::fetchSmartDevice(CacheConnection& connection,
                                                            const std::optional<std::string>& hardwareUid,
                                                            std::optional<int64_t> deviceId,
                                                            const Cryptogrpahy& crypto) {
  constexpr const char* kFailure = "Filed to get smart device";
  // The hardware uid wins when there is one; removed devices are found too.
  CacheFilter board(crypto);
  if (hardwareUid && !hardwareUid->empty()) {
    board.key("hardwareUid", hardwareUid);
  } else if (deviceId) {
    board.key("deviceId", *deviceId);
  } else {
    // With neither identity given, the refusal reason is logged and null is returned before any
    // query runs.
    writeCacheLine(std::string(kFailure) + ": " + CacheFilter::kRefused);
    return nullptr;
  }
  List<SmartDevice> boards;
  if (!board.select(connection, CacheRecords::switchboard(), boards, nullptr)) {
    writeCacheLine(kFailure);
    return nullptr;
  }
  // No matching row also returns null, but without a log line.
  if (boards.empty()) return nullptr;
  std::shared_ptr<SmartDevice> device = boards.front();
  // A device without a uid has no key for its fans and gateways, so it is returned as read.
  if (!device->uid || device->uid->empty()) return device;

  List<WifiFan> fans;
  List<GatewayDevice> gateways;
  // One filter serves both tables, because fans and gateways both name their device in
  // `smartDeviceUid`.
  const CacheFilter attached = CacheFilter(crypto).key("smartDeviceUid", device->uid);
  // If either read fails, the whole lookup returns null even though the device was found.
  if (!attached.select(connection, CacheRecords::wifiFan(), fans, nullptr) ||
      !attached.select(connection, CacheRecords::gateway(), gateways, nullptr)) {
    writeCacheLine(kFailure);
    return nullptr;
  }
  // Both lists are assigned even when empty.
  device->wifiFans = std::move(fans);
  device->smartGateways = std::move(gateways);
  return device;
}

std::shared_ptr<::Device> NWCacheStore::fetchDeviceByUuid(CacheConnection& connection,
                                                          const std::optional<std::string>& uuid,
                                                          const Cryptogrpahy& crypto) {
  List<::Device> loads;
  // The select's result is not checked, so an error and no match both end in a default Device.
  CacheFilter(crypto).key("uuid", uuid).select(connection, CacheRecords::device(), loads, nullptr);
  // The last matching row is returned; the result is never null.
  return loads.empty() ? std::make_shared<::Device>() : loads.back();
}
