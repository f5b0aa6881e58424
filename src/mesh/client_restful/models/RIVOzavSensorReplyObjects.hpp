#pragma once
// Replies of the mesh sensor model on the cloud bearer: the value reply of
// read_value and write_value, the types reply of get_types and the state
// reply of set_state and get_state, each an envelope of "status",
// "status_url" and one payload list with one element per answering device.
// Sensor types are indices of the sensor-type table; a value element needs
// both "Type" and "Type2", a types element is never refused (a name outside
// the table reads as -1 in its list).
#include <span>

#include "mesh/client_restful/models/RIVOzavMessageTemplates.hpp"

// One device's readings: {"Type", "Value", "Type2", "Value2", "DeviceID"}.
class RIVOzavSensorValue : public RIVOzavMessage<RIVOzavSensorValue> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorValue, Type, 0)
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorValue, Type2, 2)
  static std::shared_ptr<RIVOzavSensorValue> initWithtype(int64_t type, std::optional<platform::Json> value,
                                                          int64_t type2, std::optional<platform::Json> value2,
                                                          std::optional<platform::Json> deviceId);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
  RIVOZAV_VALUE_FIELD(value, Value, 1)
  RIVOZAV_ENUM_FIELD(type2, Type2, 2)
  RIVOZAV_VALUE_FIELD(value2, Value2, 3)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 4)
};

// One device's sensor types: {"Types", "DeviceID"}.
class RIVOzavSensorTypes : public RIVOzavMessage<RIVOzavSensorTypes> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_LIST_CONVERTERS(RIVOzavSensorTypes, Types, 0)
  // The list is kept as given; an index without a name is written as its number.
  static std::shared_ptr<RIVOzavSensorTypes> initWithtypes(std::vector<int64_t> types,
                                                           std::optional<platform::Json> deviceId);
  RIVOZAV_ENUM_LIST_FIELD(types, Types, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// One device's sensor state: {"Type", "RepeatInterval", "DeviceID"}.
class RIVOzavSensorState : public RIVOzavMessage<RIVOzavSensorState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorState, Type, 0)
  static std::shared_ptr<RIVOzavSensorState> initWithtype(int64_t type, std::optional<platform::Json> repeatInterval,
                                                          std::optional<platform::Json> deviceId);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
  RIVOZAV_VALUE_FIELD(repeatInterval, RepeatInterval, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// Reply of read_value and write_value; payload "value".
class RIVOzavSensorValueResponse : public RIVOzavTypedEnvelope<RIVOzavSensorValueResponse, RIVOzavSensorValue> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorValueResponse, Status, 0)
  ElementList value() const { return elements(); }
  void setValue(const ElementList& v) { setElements(v); }
};

// Reply of get_types; payload "types".
class RIVOzavSensorTypesResponse : public RIVOzavTypedEnvelope<RIVOzavSensorTypesResponse, RIVOzavSensorTypes> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorTypesResponse, Status, 0)
  ElementList types() const { return elements(); }
  void setTypes(const ElementList& v) { setElements(v); }
};

// Reply of set_state and get_state; payload "state".
class RIVOzavSensorStateResponse : public RIVOzavTypedEnvelope<RIVOzavSensorStateResponse, RIVOzavSensorState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorStateResponse, Status, 0)
  ElementList state() const { return elements(); }
  void setState(const ElementList& v) { setElements(v); }
};

// The sensor reply classes, for the registry.
std::span<const RIVOzavClassDescriptor* const> rivozavSensorReplyClasses();
