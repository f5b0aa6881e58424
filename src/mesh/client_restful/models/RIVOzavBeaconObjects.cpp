/*
 * Defines the descriptors and designated initialisers of the six beacon request classes through
 * the RIVOZAV_DESCRIPTOR macros, then lists them for the registry. Each macro's field list sets
 * the slot indexes that the header's field macros and converters use, so the two must change
 * together. Both enumerated field kinds, BeaconType and PayloadType, use the one beacon-type
 * table. Each initialiser passes its arguments to create in field order.
 */
#include "mesh/client_restful/models/RIVOzavBeaconObjects.hpp"

#include <array>

using platform::Json;

RIVOZAV_DESCRIPTOR(RIVOzavBeaconGetBeaconStatusRequest,
                   RIVOZAV_ENUM("beaconType", "BeaconType", kRIVOzavBeaconTypeNames))

std::shared_ptr<RIVOzavBeaconGetBeaconStatusRequest> RIVOzavBeaconGetBeaconStatusRequest::initWithbeaconType(
    int64_t beaconType) {
  return create({beaconType});
}

// BeaconType is field 0 and the four values follow at 1 to 4; the initialiser's create list must
// keep this order.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconSetStatusRequest, RIVOZAV_ENUM("beaconType", "BeaconType", kRIVOzavBeaconTypeNames),
                   RIVOZAV_VALUE("beaconInterval", "BeaconInterval"), RIVOZAV_VALUE("meshInterval", "MeshInterval"),
                   RIVOZAV_VALUE("meshTime", "MeshTime"), RIVOZAV_VALUE("tXPower", "TXPower"))

std::shared_ptr<RIVOzavBeaconSetStatusRequest> RIVOzavBeaconSetStatusRequest::initWithbeaconType(
    int64_t beaconType, std::optional<Json> beaconInterval, std::optional<Json> meshInterval,
    std::optional<Json> meshTime, std::optional<Json> tXPower) {
  return create({beaconType, rivozavPlain(std::move(beaconInterval)), rivozavPlain(std::move(meshInterval)),
                 rivozavPlain(std::move(meshTime)), rivozavPlain(std::move(tXPower))});
}

// Here BeaconType is field 1, after PayloadID, which is why the header's converters and enum field
// use index 1.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconSetPayloadRequest, RIVOZAV_VALUE("payloadId", "PayloadID"),
                   RIVOZAV_ENUM("beaconType", "BeaconType", kRIVOzavBeaconTypeNames),
                   RIVOZAV_VALUE("payloadOffset", "PayloadOffset"), RIVOZAV_VALUE("payload", "Payload"))

std::shared_ptr<RIVOzavBeaconSetPayloadRequest> RIVOzavBeaconSetPayloadRequest::initWithpayloadId(
    std::optional<Json> payloadId, int64_t beaconType, std::optional<Json> payloadOffset,
    std::optional<Json> payload) {
  // create returns null when beaconType lies outside the beacon-type table.
  return create({rivozavPlain(std::move(payloadId)), beaconType, rivozavPlain(std::move(payloadOffset)),
                 rivozavPlain(std::move(payload))});
}

// PayloadType reads and writes through the same beacon-type table as BeaconType.
RIVOZAV_DESCRIPTOR(RIVOzavBeaconPayloadAckRequest,
                   RIVOZAV_ENUM("payloadType", "PayloadType", kRIVOzavBeaconTypeNames),
                   RIVOZAV_VALUE("ackOrNack", "AckOrNack"), RIVOZAV_VALUE("payloadId", "PayloadID"))

std::shared_ptr<RIVOzavBeaconPayloadAckRequest> RIVOzavBeaconPayloadAckRequest::initWithpayloadType(
    int64_t payloadType, std::optional<Json> ackOrNack, std::optional<Json> payloadId) {
  return create({payloadType, rivozavPlain(std::move(ackOrNack)), rivozavPlain(std::move(payloadId))});
}

RIVOZAV_DESCRIPTOR(RIVOzavBeaconGetPayloadRequest,
                   RIVOZAV_ENUM("payloadType", "PayloadType", kRIVOzavBeaconTypeNames))

std::shared_ptr<RIVOzavBeaconGetPayloadRequest> RIVOzavBeaconGetPayloadRequest::initWithpayloadType(
    int64_t payloadType) {
  return create({payloadType});
}

// No fields: initWith calls create with an empty list, and any JSON value builds an object.
RIVOZAV_EMPTY_DESCRIPTOR(RIVOzavBeaconGetTypesRequest)

std::span<const RIVOzavClassDescriptor* const> rivozavBeaconRequestClasses() {
  // std::array deduces both the element type, a descriptor pointer, and the count of six from the
  // list. Being static, it outlives the span returned below.
  static const std::array classes = {
      &RIVOzavBeaconGetBeaconStatusRequest::descriptor(), &RIVOzavBeaconSetStatusRequest::descriptor(),
      &RIVOzavBeaconSetPayloadRequest::descriptor(),      &RIVOzavBeaconPayloadAckRequest::descriptor(),
      &RIVOzavBeaconGetPayloadRequest::descriptor(),      &RIVOzavBeaconGetTypesRequest::descriptor(),
  };
  return classes;
}
