#pragma once
// The tracker model: ask trackers to find an asset (0x44 -> FOUND 0x45),
// clear a tracker's cache (0x47), set its proximity configuration (0x48),
// and pass on the reports trackers send (0x46). A FOUND completes the find
// filed under its TID; one too short to carry a TID reaches the delegates
// only. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

// What a tracker reports of an asset it heard.
struct AssetSighting {
  uint8_t rssi = 0;  // as the byte's unsigned value
  uint8_t zone = 0;
  uint16_t ageSeconds = 0;
  uint16_t sideEffects = 0;
};

struct ProximityConfig {
  int zone0RssiThreshold = 0, zone1RssiThreshold = 0, zone2RssiThreshold = 0;  // low 8 bits travel
  uint16_t cacheDeleteInterval = 0;
  uint8_t delayOffset = 0, delayFactor = 0;
  uint16_t reportDest = 0;
};

class TrackerModelApiDelegate {
 public:
  virtual ~TrackerModelApiDelegate() = default;
  virtual void didFindAsset(uint16_t /*assetDeviceId*/, uint16_t /*trackerId*/, const AssetSighting& /*sighting*/) {}
  // The source first, then the message's own device field as the tracker id.
  virtual void didGetAssetReport(uint16_t /*deviceId*/, uint16_t /*trackerId*/, const AssetSighting& /*sighting*/) {}
};

class TrackerModelApi : public ModelApi<TrackerModelApiDelegate> {
 public:
  // (asset id on Bluetooth, the reply element's DeviceID on the cloud bearer; sighting)
  using FindSuccess = std::function<void(uint16_t deviceId, const AssetSighting& sighting)>;

  static TrackerModelApi& sharedInstance();
  TrackerModelApi() : ModelApi("Tracker", "tracker") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  void findRequest(uint16_t deviceId, uint16_t deviceIdToFind, FindSuccess success, FailureBlock failure);
  void clearCacheRequest(uint16_t deviceId);
  void setProximityConfigRequest(uint16_t deviceId, const ProximityConfig& config);
};
