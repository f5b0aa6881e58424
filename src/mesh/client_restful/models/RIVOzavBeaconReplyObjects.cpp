/*
 * Defines the descriptors and factories of the beacon replies: four per-device element classes and
 * four envelopes that each wrap a list of one of them. Element fields are plain values, except the
 * beacon type or payload type, which maps through kRIVOzavBeaconTypeNames. The factories take that
 * enum field as a bare int64_t and every other field as an optional Json, in the descriptor's
 * order. rivozavBeaconReplyClasses lists all eight descriptors.
 */
#include "mesh/client_restful/models/RIVOzavBeaconReplyObjects.hpp"

#include <array>

using platform::Json;

// BeaconType sits at index 0, the index the header's enum converters and RIVOZAV_ENUM_FIELD use
// for this class; moving it means changing those indices too.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconBeaconStatus, RIVOZAV_ENUM("beaconType", "BeaconType", kRIVOzavBeaconTypeNames),
                   RIVOZAV_VALUE("beaconInterval", "BeaconInterval"), RIVOZAV_VALUE("meshInterval", "MeshInterval"),
                   RIVOZAV_VALUE("meshTime", "MeshTime"), RIVOZAV_VALUE("tXPower", "TXPower"),
                   RIVOZAV_VALUE("batteryLevel", "BatteryLevel"), RIVOZAV_VALUE("payloadId", "PayloadID"),
                   RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavBeaconBeaconStatus> RIVOzavBeaconBeaconStatus::initWithbeaconType(
    int64_t beaconType, std::optional<Json> beaconInterval, std::optional<Json> meshInterval,
    std::optional<Json> meshTime, std::optional<Json> tXPower, std::optional<Json> batteryLevel,
    std::optional<Json> payloadId, std::optional<Json> deviceId) {
  // The enum value goes in as given, without rivozavPlain; the seven remaining arguments go
  // through rivozavPlain in field order.
  return create({beaconType, rivozavPlain(std::move(beaconInterval)), rivozavPlain(std::move(meshInterval)),
                 rivozavPlain(std::move(meshTime)), rivozavPlain(std::move(tXPower)),
                 rivozavPlain(std::move(batteryLevel)), rivozavPlain(std::move(payloadId)),
                 rivozavPlain(std::move(deviceId))});
}

// Here the enum is second, at index 1, so the header's converters for this class pass 1 rather
// than 0.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconSetPayload, RIVOZAV_VALUE("payloadId", "PayloadID"),
                   RIVOZAV_ENUM("beaconType", "BeaconType", kRIVOzavBeaconTypeNames),
                   RIVOZAV_VALUE("payloadOffset", "PayloadOffset"), RIVOZAV_VALUE("payload", "Payload"),
                   RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavBeaconSetPayload> RIVOzavBeaconSetPayload::initWithpayloadId(
    std::optional<Json> payloadId, int64_t beaconType, std::optional<Json> payloadOffset, std::optional<Json> payload,
    std::optional<Json> deviceId) {
  // beaconType is the bare second entry, matching its table position; the other four are wrapped
  // by rivozavPlain.
  return create({rivozavPlain(std::move(payloadId)), beaconType, rivozavPlain(std::move(payloadOffset)),
                 rivozavPlain(std::move(payload)), rivozavPlain(std::move(deviceId))});
}

// PayloadType is read through the same beacon-type table as BeaconType.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconPayloadAck, RIVOZAV_ENUM("payloadType", "PayloadType", kRIVOzavBeaconTypeNames),
                   RIVOZAV_VALUE("ackOrNack", "AckOrNack"), RIVOZAV_VALUE("payloadId", "PayloadID"),
                   RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavBeaconPayloadAck> RIVOzavBeaconPayloadAck::initWithpayloadType(
    int64_t payloadType, std::optional<Json> ackOrNack, std::optional<Json> payloadId, std::optional<Json> deviceId) {
  // payloadType goes in unwrapped at index 0, followed by the three plain values.
  return create({payloadType, rivozavPlain(std::move(ackOrNack)), rivozavPlain(std::move(payloadId)),
                 rivozavPlain(std::move(deviceId))});
}

// Unlike the three classes above, BeaconType here is a plain value with no name table, so it is
// kept and written as the raw number received.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconTypes, RIVOZAV_VALUE("beaconType", "BeaconType"),
                   RIVOZAV_VALUE("batteryLevel", "BatteryLevel"),
                   RIVOZAV_VALUE("timeSinceLastMessage", "TimeSinceLastMessage"), RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavBeaconTypes> RIVOzavBeaconTypes::initWithbeaconType(std::optional<Json> beaconType,
                                                                           std::optional<Json> batteryLevel,
                                                                           std::optional<Json> timeSinceLastMessage,
                                                                           std::optional<Json> deviceId) {
  // All four arguments, beaconType included, go through rivozavPlain.
  return create({rivozavPlain(std::move(beaconType)), rivozavPlain(std::move(batteryLevel)),
                 rivozavPlain(std::move(timeSinceLastMessage)), rivozavPlain(std::move(deviceId))});
}

// The first argument is the accessor-side name and the second the wire key. The get_payload
// reply's key is "set_payload", the same name as its element class; for types both names are
// "types".
RIVOZAV_DESCRIPTOR(RIVOzavBeaconBeaconStatusResponse,
                   RIVOZAV_ENVELOPE_FIELDS("beaconStatus", "beacon_status", RIVOzavBeaconBeaconStatus))
RIVOZAV_DESCRIPTOR(RIVOzavBeaconSetPayloadResponse,
                   RIVOZAV_ENVELOPE_FIELDS("setPayload", "set_payload", RIVOzavBeaconSetPayload))
RIVOZAV_DESCRIPTOR(RIVOzavBeaconPayloadAckResponse,
                   RIVOZAV_ENVELOPE_FIELDS("payloadAck", "payload_ack", RIVOzavBeaconPayloadAck))
RIVOZAV_DESCRIPTOR(RIVOzavBeaconTypesResponse, RIVOZAV_ENVELOPE_FIELDS("types", "types", RIVOzavBeaconTypes))

std::span<const RIVOzavClassDescriptor* const> rivozavBeaconReplyClasses() {
  // Element descriptors are listed first, then the envelopes; the array is static, so the returned
  // span outlives the call.
  static const std::array classes = {
      &RIVOzavBeaconBeaconStatus::descriptor(),       &RIVOzavBeaconSetPayload::descriptor(),
      &RIVOzavBeaconPayloadAck::descriptor(),         &RIVOzavBeaconTypes::descriptor(),
      &RIVOzavBeaconBeaconStatusResponse::descriptor(), &RIVOzavBeaconSetPayloadResponse::descriptor(),
      &RIVOzavBeaconPayloadAckResponse::descriptor(), &RIVOzavBeaconTypesResponse::descriptor(),
  };
  return classes;
}
