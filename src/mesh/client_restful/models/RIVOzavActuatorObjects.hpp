#pragma once
// Message objects of the mesh actuator model on the cloud bearer: the
// requests get_types, get_value_ack and set_value, the reply of get_types
// (one list of actuator types per device) and the reply that get_value_ack
// and set_value share (one acknowledged value per device). Actuator types
// are indices of the sensor-type table.
#include <span>

#include "mesh/client_restful/models/RIVOzavMessageTemplates.hpp"

// actuator / get_types: {"FirstType"}.
class RIVOzavActuatorGetTypesRequest : public RIVOzavMessage<RIVOzavActuatorGetTypesRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavActuatorGetTypesRequest, FirstType, 0)
  // Null when `firstType` lies outside the sensor-type table.
  static std::shared_ptr<RIVOzavActuatorGetTypesRequest> initWithfirstType(int64_t firstType);
  RIVOZAV_ENUM_FIELD(firstType, FirstType, 0)
};

// actuator / get_value_ack: {"Type"}.
class RIVOzavActuatorGetValueAckRequest : public RIVOzavMessage<RIVOzavActuatorGetValueAckRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavActuatorGetValueAckRequest, Type, 0)
  static std::shared_ptr<RIVOzavActuatorGetValueAckRequest> initWithtype(int64_t type);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
};

// actuator / set_value: {"Type", "Value"}; the value's octets, least
// significant first, one number per octet.
class RIVOzavActuatorSetValueRequest : public RIVOzavMessage<RIVOzavActuatorSetValueRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavActuatorSetValueRequest, Type, 0)
  static std::shared_ptr<RIVOzavActuatorSetValueRequest> initWithtype(int64_t type,
                                                                      std::optional<platform::Json> value);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
  RIVOZAV_VALUE_FIELD(value, Value, 1)
};

// One device's acknowledged value: {"Type", "Value", "DeviceID"}; refused
// without a readable "Type".
class RIVOzavActuatorValueAck : public RIVOzavMessage<RIVOzavActuatorValueAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavActuatorValueAck, Type, 0)
  static std::shared_ptr<RIVOzavActuatorValueAck> initWithtype(int64_t type, std::optional<platform::Json> value,
                                                               std::optional<platform::Json> deviceId);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
  RIVOZAV_VALUE_FIELD(value, Value, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// One device's actuator types: {"Types", "DeviceID"}; never refused.
class RIVOzavActuatorTypes : public RIVOzavMessage<RIVOzavActuatorTypes> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_LIST_CONVERTERS(RIVOzavActuatorTypes, Types, 0)
  // The list is kept as given; an index without a name is written as its number.
  static std::shared_ptr<RIVOzavActuatorTypes> initWithtypes(std::vector<int64_t> types,
                                                             std::optional<platform::Json> deviceId);
  RIVOZAV_ENUM_LIST_FIELD(types, Types, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// Reply of get_value_ack and set_value; payload "value_ack".
class RIVOzavActuatorValueAckResponse
    : public RIVOzavTypedEnvelope<RIVOzavActuatorValueAckResponse, RIVOzavActuatorValueAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavActuatorValueAckResponse, Status, 0)
  ElementList valueAck() const { return elements(); }
  void setValueAck(const ElementList& v) { setElements(v); }
};

// Reply of get_types; payload "types".
class RIVOzavActuatorTypesResponse : public RIVOzavTypedEnvelope<RIVOzavActuatorTypesResponse, RIVOzavActuatorTypes> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavActuatorTypesResponse, Status, 0)
  ElementList types() const { return elements(); }
  void setTypes(const ElementList& v) { setElements(v); }
};

// The actuator classes, for the registry.
std::span<const RIVOzavClassDescriptor* const> rivozavActuatorClasses();
