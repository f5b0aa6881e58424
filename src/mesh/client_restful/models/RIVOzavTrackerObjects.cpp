/*
 * Defines the descriptors and factories of the tracker message classes and lists them for the
 * registry. Each RIVOZAV_DESCRIPTOR call names a class and its field entries in order, and that
 * order is the slot index the header's accessors use. Both factories pass every argument through
 * rivozavPlain in the same order before create().
 */
#include "mesh/client_restful/models/RIVOzavTrackerObjects.hpp"

#include <array>

using platform::Json;

RIVOZAV_DESCRIPTOR(RIVOzavTrackerFindRequest, RIVOZAV_VALUE("assetDeviceId", "AssetDeviceID"))

std::shared_ptr<RIVOzavTrackerFindRequest> RIVOzavTrackerFindRequest::initWithassetDeviceId(
    std::optional<Json> assetDeviceId) {
  return create({rivozavPlain(std::move(assetDeviceId))});
}

RIVOZAV_DESCRIPTOR(RIVOzavTrackerSetProximityConfigRequest,
                   RIVOZAV_VALUE("zone0RssiThreshold", "Zone0RssiThreshold"),
                   RIVOZAV_VALUE("zone1RssiThreshold", "Zone1RssiThreshold"),
                   RIVOZAV_VALUE("zone2RssiThreshold", "Zone2RssiThreshold"),
                   RIVOZAV_VALUE("cacheDeleteInterval", "CacheDeleteInterval"),
                   RIVOZAV_VALUE("delayOffset", "DelayOffset"), RIVOZAV_VALUE("delayFactor", "DelayFactor"),
                   RIVOZAV_VALUE("reportDest", "ReportDest"))

std::shared_ptr<RIVOzavTrackerSetProximityConfigRequest>
RIVOzavTrackerSetProximityConfigRequest::initWithzone0RssiThreshold(
    std::optional<Json> zone0RssiThreshold, std::optional<Json> zone1RssiThreshold,
    std::optional<Json> zone2RssiThreshold, std::optional<Json> cacheDeleteInterval, std::optional<Json> delayOffset,
    std::optional<Json> delayFactor, std::optional<Json> reportDest) {
  // Passes seven values, zone0 through reportDest, matching the seven entries of the descriptor
  // above. Reordering either one breaks the mapping of values to slots.
  return create({rivozavPlain(std::move(zone0RssiThreshold)), rivozavPlain(std::move(zone1RssiThreshold)),
                 rivozavPlain(std::move(zone2RssiThreshold)), rivozavPlain(std::move(cacheDeleteInterval)),
                 rivozavPlain(std::move(delayOffset)), rivozavPlain(std::move(delayFactor)),
                 rivozavPlain(std::move(reportDest))});
}

// Has no field entries; the header's initWith() calls create with an empty list.
RIVOZAV_EMPTY_DESCRIPTOR(RIVOzavTrackerClearCacheRequest)

RIVOZAV_DESCRIPTOR(RIVOzavTrackerFound, RIVOZAV_VALUE("assetDeviceId", "AssetDeviceID"), RIVOZAV_VALUE("rssi", "RSSI"),
                   RIVOZAV_VALUE("zone", "Zone"), RIVOZAV_VALUE("ageSeconds", "AgeSeconds"),
                   RIVOZAV_VALUE("sideEffects", "SideEffects"), RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavTrackerFound> RIVOzavTrackerFound::initWithassetDeviceId(
    std::optional<Json> assetDeviceId, std::optional<Json> rssi, std::optional<Json> zone,
    std::optional<Json> ageSeconds, std::optional<Json> sideEffects, std::optional<Json> deviceId) {
  // Passes six values in descriptor order, with deviceId last at slot 5.
  return create({rivozavPlain(std::move(assetDeviceId)), rivozavPlain(std::move(rssi)), rivozavPlain(std::move(zone)),
                 rivozavPlain(std::move(ageSeconds)), rivozavPlain(std::move(sideEffects)),
                 rivozavPlain(std::move(deviceId))});
}

// This is the reply envelope, whose "found" list holds RIVOzavTrackerFound elements.
RIVOZAV_DESCRIPTOR(RIVOzavTrackerFoundResponse, RIVOZAV_ENVELOPE_FIELDS("found", "found", RIVOzavTrackerFound))

std::span<const RIVOzavClassDescriptor* const> rivozavTrackerClasses() {
  // std::array deduces its element type from the descriptor pointers, and because it is static it
  // outlives the returned span. Five classes are listed.
  static const std::array classes = {
      &RIVOzavTrackerFindRequest::descriptor(),   &RIVOzavTrackerSetProximityConfigRequest::descriptor(),
      &RIVOzavTrackerClearCacheRequest::descriptor(), &RIVOzavTrackerFound::descriptor(),
      &RIVOzavTrackerFoundResponse::descriptor(),
  };
  return classes;
}
