/*
 * Asks a device to find an asset, clears its sighting cache and sets its proximity configuration,
 * over Bluetooth or the cloud. It also decodes the found and report messages devices send. Only
 * findRequest files blocks. The cache and proximity requests go out unacknowledged, without blocks
 * or an id. Sightings from both message kinds become an AssetSighting through trackerSighting and
 * are passed to delegates. Only a long found message also completes a find request under its
 * trailing TID.
 */
#include "mesh/models/TrackerModelApi.hpp"

#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kTrackerFind = 0x44, kTrackerFound = 0x45, kTrackerReport = 0x46, kTrackerClearCache = 0x47, kTrackerSetProximity = 0x48;
constexpr size_t kTrackerShortFoundLength = 5, kTrackerFoundLength = 10, kTrackerReportLength = 9;

// Callers must check the length first: p needs 5 bytes for the short form and 9 when full. The
// full form adds two 16-bit little-endian fields from bytes 5-6 and 7-8, which stay 0 otherwise.
AssetSighting trackerSighting(const platform::Bytes& p, bool full) {
  AssetSighting s{p[3], p[4], 0, 0};
  if (full) {
    s.ageSeconds = static_cast<uint16_t>(p[5] | (p[6] << 8));
    s.sideEffects = static_cast<uint16_t>(p[7] | (p[8] << 8));
  }
  return s;
}
}  // namespace

TrackerModelApi& TrackerModelApi::sharedInstance() { return platform::ResettableSingleton<TrackerModelApi>::get(); }

void TrackerModelApi::findRequest(uint16_t deviceId, uint16_t deviceIdToFind, FindSuccess success,
                                  FailureBlock failure) {
  if (!onBluetooth()) {
    sendRest("findRequest", deviceId,
             {"find", "POST", std::nullopt, platform::Value::Map{{"AssetDeviceID", deviceIdToFind}}, "found"},
             std::move(failure), [success](const platform::Value::Map& e, int) {
               // Without a success block the cloud reply is dropped. Delegates are never called on
               // this path.
               if (!success) return;
               AssetSighting s{static_cast<uint8_t>(intField(e, "RSSI")), static_cast<uint8_t>(intField(e, "Zone")),
                               static_cast<uint16_t>(intField(e, "AgeSeconds")),
                               static_cast<uint16_t>(intField(e, "SideEffects"))};
               // The found device id comes from the reply's DeviceID field, not from
               // deviceIdToFind.
               success(static_cast<uint16_t>(intField(e, "DeviceID")), s);
             });
    return;
  }
  // findRequest returns nothing, so the id lives only in the filed blocks.
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kTrackerFind, deviceId, {deviceIdToFind}), id, true);
}

void TrackerModelApi::clearCacheRequest(uint16_t deviceId) {
  if (!onBluetooth()) {
    // With no failure block and no reply handler, the outcome of the cloud call goes unreported.
    sendRest("clearCacheRequest", deviceId, {"clear_cache", "GET", std::nullopt, nullptr, nullptr}, nullptr, nullptr);
    return;
  }
  transmit(createPacket(deviceId, kTrackerClearCache, 1), std::nullopt, false);
}

void TrackerModelApi::setProximityConfigRequest(uint16_t deviceId, const ProximityConfig& c) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"Zone0RssiThreshold", c.zone0RssiThreshold},
                              {"Zone1RssiThreshold", c.zone1RssiThreshold},
                              {"Zone2RssiThreshold", c.zone2RssiThreshold},
                              {"CacheDeleteInterval", c.cacheDeleteInterval},
                              {"DelayOffset", c.delayOffset},
                              {"DelayFactor", c.delayFactor},
                              {"ReportDest", c.reportDest}};
    sendRest("setProximityConfigRequest", deviceId, {"set_proximity_config", "POST", std::nullopt, body, nullptr},
             nullptr, nullptr);
    return;
  }
  // Thresholds are ints cut to their low byte, so -70 goes out as 186.
  auto byte = [](int v) { return static_cast<uint8_t>(v); };
  transmit(mesh_models::buildModelMessage(kTrackerSetProximity, deviceId,
                                          {byte(c.zone0RssiThreshold), byte(c.zone1RssiThreshold),
                                           byte(c.zone2RssiThreshold), c.cacheDeleteInterval, c.delayOffset,
                                           c.delayFactor, c.reportDest}),
           std::nullopt, false);
}

void TrackerModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  if (p[0] == kTrackerFound) {
    // 7 to 9 bytes cannot hold the long form whole; shorter than 5 not even the short one.
    if (p.size() < kTrackerShortFoundLength || (p.size() > kTrackerShortFoundLength + 1 && p.size() < kTrackerFoundLength)) return;
    const bool full = p.size() >= kTrackerFoundLength;
    auto asset = static_cast<uint16_t>(p[1] | (p[2] << 8));
    AssetSighting s = trackerSighting(p, full);
    // Only the long form carries a TID. A short message notifies delegates but completes no
    // request, and cleanBlocks gets nullopt.
    std::optional<int> tid = full ? std::optional<int>(p.back()) : std::nullopt;
    if (tid) completeRequest<FindSuccess>(*tid, asset, s);
    forEachDelegate([&](TrackerModelApiDelegate& d) { d.didFindAsset(asset, deviceId, s); });
    cleanBlocks(tid);
  } else if (p[0] == kTrackerReport) {
    // Requiring 9 bytes keeps trackerSighting's full read, up to index 8, in range.
    if (!longEnough(p, kTrackerReportLength)) return;
    auto tracker = static_cast<uint16_t>(p[1] | (p[2] << 8));
    AssetSighting s = trackerSighting(p, true);
    // Reports complete and clean no request. The sender comes in as deviceId, and the tracker id
    // comes from bytes 1-2.
    forEachDelegate([&](TrackerModelApiDelegate& d) { d.didGetAssetReport(deviceId, tracker, s); });
  }
}
