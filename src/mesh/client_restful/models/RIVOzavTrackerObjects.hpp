#pragma once
// Message objects of the mesh tracker model on the cloud bearer: the
// requests find, set_proximity_config and clear_cache, and the reply of find
// (one sighting of the asset per answering device). Every field is a plain
// number, kept and written as received, its units the tracker model's.
#include <span>

#include "mesh/client_restful/models/RIVOzavMessageTemplates.hpp"

// tracker / find: {"AssetDeviceID"}.
class RIVOzavTrackerFindRequest : public RIVOzavMessage<RIVOzavTrackerFindRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTrackerFindRequest> initWithassetDeviceId(std::optional<platform::Json> assetDeviceId);
  RIVOZAV_VALUE_FIELD(assetDeviceId, AssetDeviceId, 0)
};

// tracker / set_proximity_config: the three zone thresholds, the cache
// interval, the delay offset and factor and the report destination.
class RIVOzavTrackerSetProximityConfigRequest : public RIVOzavMessage<RIVOzavTrackerSetProximityConfigRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTrackerSetProximityConfigRequest> initWithzone0RssiThreshold(
      std::optional<platform::Json> zone0RssiThreshold, std::optional<platform::Json> zone1RssiThreshold,
      std::optional<platform::Json> zone2RssiThreshold, std::optional<platform::Json> cacheDeleteInterval,
      std::optional<platform::Json> delayOffset, std::optional<platform::Json> delayFactor,
      std::optional<platform::Json> reportDest);
  RIVOZAV_VALUE_FIELD(zone0RssiThreshold, Zone0RssiThreshold, 0)
  RIVOZAV_VALUE_FIELD(zone1RssiThreshold, Zone1RssiThreshold, 1)
  RIVOZAV_VALUE_FIELD(zone2RssiThreshold, Zone2RssiThreshold, 2)
  RIVOZAV_VALUE_FIELD(cacheDeleteInterval, CacheDeleteInterval, 3)
  RIVOZAV_VALUE_FIELD(delayOffset, DelayOffset, 4)
  RIVOZAV_VALUE_FIELD(delayFactor, DelayFactor, 5)
  RIVOZAV_VALUE_FIELD(reportDest, ReportDest, 6)
};

// tracker / clear_cache: no fields; reads nothing.
class RIVOzavTrackerClearCacheRequest : public RIVOzavMessage<RIVOzavTrackerClearCacheRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTrackerClearCacheRequest> initWith() { return create({}); }
};

// One sighting: {"AssetDeviceID", "RSSI", "Zone", "AgeSeconds",
// "SideEffects", "DeviceID"}.
class RIVOzavTrackerFound : public RIVOzavMessage<RIVOzavTrackerFound> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTrackerFound> initWithassetDeviceId(
      std::optional<platform::Json> assetDeviceId, std::optional<platform::Json> rssi,
      std::optional<platform::Json> zone, std::optional<platform::Json> ageSeconds,
      std::optional<platform::Json> sideEffects, std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(assetDeviceId, AssetDeviceId, 0)
  RIVOZAV_VALUE_FIELD(rssi, Rssi, 1)
  RIVOZAV_VALUE_FIELD(zone, Zone, 2)
  RIVOZAV_VALUE_FIELD(ageSeconds, AgeSeconds, 3)
  RIVOZAV_VALUE_FIELD(sideEffects, SideEffects, 4)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 5)
};

// Reply of find; payload "found".
class RIVOzavTrackerFoundResponse : public RIVOzavTypedEnvelope<RIVOzavTrackerFoundResponse, RIVOzavTrackerFound> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavTrackerFoundResponse, Status, 0)
  ElementList found() const { return elements(); }
  void setFound(const ElementList& v) { setElements(v); }
};

// The tracker classes, for the registry.
std::span<const RIVOzavClassDescriptor* const> rivozavTrackerClasses();
