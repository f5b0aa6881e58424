#pragma once
// Request bodies of the mesh beacon model on the cloud bearer:
// get_beacon_status, set_status, set_payload, payload_ack, get_payload and
// get_types. A beacon or payload type is an index of the beacon-type table,
// written as its name and read from a name (exact case) or a number.
#include <span>

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageTemplates.hpp"

// The beacon-type table; the index is the beacon type code of the mesh
// beacon messages.
inline constexpr std::string_view kRIVOzavBeaconTypeNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_BEACON_TYPE_NAMES);

// beacon / get_beacon_status: {"BeaconType"}.
class RIVOzavBeaconGetBeaconStatusRequest : public RIVOzavMessage<RIVOzavBeaconGetBeaconStatusRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconGetBeaconStatusRequest, BeaconType, 0)
  // Null when `beaconType` lies outside the beacon-type table.
  static std::shared_ptr<RIVOzavBeaconGetBeaconStatusRequest> initWithbeaconType(int64_t beaconType);
  RIVOZAV_ENUM_FIELD(beaconType, BeaconType, 0)
};

// beacon / set_status: {"BeaconType", "BeaconInterval", "MeshInterval",
// "MeshTime", "TXPower"}.
class RIVOzavBeaconSetStatusRequest : public RIVOzavMessage<RIVOzavBeaconSetStatusRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconSetStatusRequest, BeaconType, 0)
  static std::shared_ptr<RIVOzavBeaconSetStatusRequest> initWithbeaconType(
      int64_t beaconType, std::optional<platform::Json> beaconInterval, std::optional<platform::Json> meshInterval,
      std::optional<platform::Json> meshTime, std::optional<platform::Json> tXPower);
  RIVOZAV_ENUM_FIELD(beaconType, BeaconType, 0)
  RIVOZAV_VALUE_FIELD(beaconInterval, BeaconInterval, 1)
  RIVOZAV_VALUE_FIELD(meshInterval, MeshInterval, 2)
  RIVOZAV_VALUE_FIELD(meshTime, MeshTime, 3)
  RIVOZAV_VALUE_FIELD(tXPower, TXPower, 4)
};

// beacon / set_payload: {"PayloadID", "BeaconType", "PayloadOffset",
// "Payload"}; the payload's octets, one number per octet, kept as given.
class RIVOzavBeaconSetPayloadRequest : public RIVOzavMessage<RIVOzavBeaconSetPayloadRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconSetPayloadRequest, BeaconType, 1)
  static std::shared_ptr<RIVOzavBeaconSetPayloadRequest> initWithpayloadId(std::optional<platform::Json> payloadId,
                                                                           int64_t beaconType,
                                                                           std::optional<platform::Json> payloadOffset,
                                                                           std::optional<platform::Json> payload);
  RIVOZAV_VALUE_FIELD(payloadId, PayloadId, 0)
  RIVOZAV_ENUM_FIELD(beaconType, BeaconType, 1)
  RIVOZAV_VALUE_FIELD(payloadOffset, PayloadOffset, 2)
  RIVOZAV_VALUE_FIELD(payload, Payload, 3)
};

// beacon / payload_ack: {"PayloadType", "AckOrNack", "PayloadID"}.
class RIVOzavBeaconPayloadAckRequest : public RIVOzavMessage<RIVOzavBeaconPayloadAckRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconPayloadAckRequest, PayloadType, 0)
  static std::shared_ptr<RIVOzavBeaconPayloadAckRequest> initWithpayloadType(
      int64_t payloadType, std::optional<platform::Json> ackOrNack, std::optional<platform::Json> payloadId);
  RIVOZAV_ENUM_FIELD(payloadType, PayloadType, 0)
  RIVOZAV_VALUE_FIELD(ackOrNack, AckOrNack, 1)
  RIVOZAV_VALUE_FIELD(payloadId, PayloadId, 2)
};

// beacon / get_payload: {"PayloadType"}.
class RIVOzavBeaconGetPayloadRequest : public RIVOzavMessage<RIVOzavBeaconGetPayloadRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconGetPayloadRequest, PayloadType, 0)
  static std::shared_ptr<RIVOzavBeaconGetPayloadRequest> initWithpayloadType(int64_t payloadType);
  RIVOZAV_ENUM_FIELD(payloadType, PayloadType, 0)
};

// beacon / get_types: no fields; reads nothing.
class RIVOzavBeaconGetTypesRequest : public RIVOzavMessage<RIVOzavBeaconGetTypesRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBeaconGetTypesRequest> initWith() { return create({}); }
};

// The beacon request classes, for the registry.
std::span<const RIVOzavClassDescriptor* const> rivozavBeaconRequestClasses();
