#pragma once
// Replies of the mesh beacon model on the cloud bearer: the beacon-status
// reply of get_beacon_status and set_status, the payload reply of
// get_payload, the acknowledgement reply of set_payload and the types reply
// of get_types, each an envelope of "status", "status_url" and one payload
// list with one element per answering device.
#include <span>

#include "mesh/client_restful/models/RIVOzavBeaconObjects.hpp"

// One device's beacon settings: {"BeaconType", "BeaconInterval",
// "MeshInterval", "MeshTime", "TXPower", "BatteryLevel", "PayloadID",
// "DeviceID"}.
class RIVOzavBeaconBeaconStatus : public RIVOzavMessage<RIVOzavBeaconBeaconStatus> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconBeaconStatus, BeaconType, 0)
  static std::shared_ptr<RIVOzavBeaconBeaconStatus> initWithbeaconType(
      int64_t beaconType, std::optional<platform::Json> beaconInterval, std::optional<platform::Json> meshInterval,
      std::optional<platform::Json> meshTime, std::optional<platform::Json> tXPower,
      std::optional<platform::Json> batteryLevel, std::optional<platform::Json> payloadId,
      std::optional<platform::Json> deviceId);
  RIVOZAV_ENUM_FIELD(beaconType, BeaconType, 0)
  RIVOZAV_VALUE_FIELD(beaconInterval, BeaconInterval, 1)
  RIVOZAV_VALUE_FIELD(meshInterval, MeshInterval, 2)
  RIVOZAV_VALUE_FIELD(meshTime, MeshTime, 3)
  RIVOZAV_VALUE_FIELD(tXPower, TXPower, 4)
  RIVOZAV_VALUE_FIELD(batteryLevel, BatteryLevel, 5)
  RIVOZAV_VALUE_FIELD(payloadId, PayloadId, 6)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 7)
};

// One device's beacon payload: {"PayloadID", "BeaconType", "PayloadOffset",
// "Payload", "DeviceID"}.
class RIVOzavBeaconSetPayload : public RIVOzavMessage<RIVOzavBeaconSetPayload> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconSetPayload, BeaconType, 1)
  static std::shared_ptr<RIVOzavBeaconSetPayload> initWithpayloadId(std::optional<platform::Json> payloadId,
                                                                    int64_t beaconType,
                                                                    std::optional<platform::Json> payloadOffset,
                                                                    std::optional<platform::Json> payload,
                                                                    std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(payloadId, PayloadId, 0)
  RIVOZAV_ENUM_FIELD(beaconType, BeaconType, 1)
  RIVOZAV_VALUE_FIELD(payloadOffset, PayloadOffset, 2)
  RIVOZAV_VALUE_FIELD(payload, Payload, 3)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 4)
};

// One device's payload acknowledgement: {"PayloadType", "AckOrNack",
// "PayloadID", "DeviceID"}; 0 in "AckOrNack" acknowledges.
class RIVOzavBeaconPayloadAck : public RIVOzavMessage<RIVOzavBeaconPayloadAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconPayloadAck, PayloadType, 0)
  static std::shared_ptr<RIVOzavBeaconPayloadAck> initWithpayloadType(int64_t payloadType,
                                                                      std::optional<platform::Json> ackOrNack,
                                                                      std::optional<platform::Json> payloadId,
                                                                      std::optional<platform::Json> deviceId);
  RIVOZAV_ENUM_FIELD(payloadType, PayloadType, 0)
  RIVOZAV_VALUE_FIELD(ackOrNack, AckOrNack, 1)
  RIVOZAV_VALUE_FIELD(payloadId, PayloadId, 2)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 3)
};

// One device's beacon kind and health: {"BeaconType", "BatteryLevel",
// "TimeSinceLastMessage", "DeviceID"}, all plain numbers ("BeaconType" is
// no index of the beacon-type table here).
class RIVOzavBeaconTypes : public RIVOzavMessage<RIVOzavBeaconTypes> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBeaconTypes> initWithbeaconType(std::optional<platform::Json> beaconType,
                                                                std::optional<platform::Json> batteryLevel,
                                                                std::optional<platform::Json> timeSinceLastMessage,
                                                                std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(beaconType, BeaconType, 0)
  RIVOZAV_VALUE_FIELD(batteryLevel, BatteryLevel, 1)
  RIVOZAV_VALUE_FIELD(timeSinceLastMessage, TimeSinceLastMessage, 2)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 3)
};

// Reply of get_beacon_status and set_status; payload "beacon_status".
class RIVOzavBeaconBeaconStatusResponse
    : public RIVOzavTypedEnvelope<RIVOzavBeaconBeaconStatusResponse, RIVOzavBeaconBeaconStatus> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconBeaconStatusResponse, Status, 0)
  ElementList beaconStatus() const { return elements(); }
  void setBeaconStatus(const ElementList& v) { setElements(v); }
};

// Reply of get_payload; payload "set_payload".
class RIVOzavBeaconSetPayloadResponse
    : public RIVOzavTypedEnvelope<RIVOzavBeaconSetPayloadResponse, RIVOzavBeaconSetPayload> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconSetPayloadResponse, Status, 0)
  ElementList setPayload() const { return elements(); }
  void setSetPayload(const ElementList& v) { setElements(v); }
};

// Reply of set_payload; payload "payload_ack".
class RIVOzavBeaconPayloadAckResponse
    : public RIVOzavTypedEnvelope<RIVOzavBeaconPayloadAckResponse, RIVOzavBeaconPayloadAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconPayloadAckResponse, Status, 0)
  ElementList payloadAck() const { return elements(); }
  void setPayloadAck(const ElementList& v) { setElements(v); }
};

// Reply of get_types; payload "types".
class RIVOzavBeaconTypesResponse : public RIVOzavTypedEnvelope<RIVOzavBeaconTypesResponse, RIVOzavBeaconTypes> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavBeaconTypesResponse, Status, 0)
  ElementList types() const { return elements(); }
  void setTypes(const ElementList& v) { setElements(v); }
};

// The beacon reply classes, for the registry.
std::span<const RIVOzavClassDescriptor* const> rivozavBeaconReplyClasses();
