#pragma once
// Request bodies of the mesh sensor model on the cloud bearer: get_types,
// read_value, write_value, set_state and get_state. Every "Type", "Type2"
// and "FirstType" is an index of the sensor-type table, written as its name
// and read from a name or a number. The sensor model interface hands its
// 16-bit mesh type numbers in unchanged; a number without a name (the typed
// generic types 250 to 252) travels as the number.
#include <span>

#include "mesh/client_restful/models/RIVOzavMessageTemplates.hpp"

// sensor / get_types: {"FirstType"}.
class RIVOzavSensorGetTypesRequest : public RIVOzavMessage<RIVOzavSensorGetTypesRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorGetTypesRequest, FirstType, 0)
  // Null when `firstType` lies outside the sensor-type table.
  static std::shared_ptr<RIVOzavSensorGetTypesRequest> initWithfirstType(int64_t firstType);
  RIVOZAV_ENUM_FIELD(firstType, FirstType, 0)
};

// sensor / read_value: {"Type", "Type2"}; both must read, "Type" first.
class RIVOzavSensorReadValueRequest : public RIVOzavMessage<RIVOzavSensorReadValueRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorReadValueRequest, Type, 0)
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorReadValueRequest, Type2, 1)
  // Null when either index lies outside the sensor-type table.
  static std::shared_ptr<RIVOzavSensorReadValueRequest> initWithtype(int64_t type, int64_t type2);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
  RIVOZAV_ENUM_FIELD(type2, Type2, 1)
};

// sensor / write_value: {"Type", "Value", "Type2", "Value2"}; each value is
// the encoded octets of one reading, one number per octet, kept as given.
class RIVOzavSensorWriteValueRequest : public RIVOzavMessage<RIVOzavSensorWriteValueRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorWriteValueRequest, Type, 0)
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorWriteValueRequest, Type2, 2)
  static std::shared_ptr<RIVOzavSensorWriteValueRequest> initWithtype(int64_t type,
                                                                      std::optional<platform::Json> value,
                                                                      int64_t type2,
                                                                      std::optional<platform::Json> value2);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
  RIVOZAV_VALUE_FIELD(value, Value, 1)
  RIVOZAV_ENUM_FIELD(type2, Type2, 2)
  RIVOZAV_VALUE_FIELD(value2, Value2, 3)
};

// sensor / set_state: {"Type", "RepeatInterval"}.
class RIVOzavSensorSetStateRequest : public RIVOzavMessage<RIVOzavSensorSetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorSetStateRequest, Type, 0)
  static std::shared_ptr<RIVOzavSensorSetStateRequest> initWithtype(int64_t type,
                                                                    std::optional<platform::Json> repeatInterval);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
  RIVOZAV_VALUE_FIELD(repeatInterval, RepeatInterval, 1)
};

// sensor / get_state: {"Type"}.
class RIVOzavSensorGetStateRequest : public RIVOzavMessage<RIVOzavSensorGetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  RIVOZAV_ENUM_CONVERTERS(RIVOzavSensorGetStateRequest, Type, 0)
  static std::shared_ptr<RIVOzavSensorGetStateRequest> initWithtype(int64_t type);
  RIVOZAV_ENUM_FIELD(type, Type, 0)
};

// The sensor request classes, for the registry.
std::span<const RIVOzavClassDescriptor* const> rivozavSensorRequestClasses();
