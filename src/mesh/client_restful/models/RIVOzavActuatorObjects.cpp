/*
 * Each actuator message gets a descriptor that pairs each field's property name with its wire key,
 * and enumerated fields use the sensor-type name table. Each message also gets a designated
 * initialiser that passes its slots to create in the same order as the descriptor's fields.
 * rivozavActuatorClasses collects the seven descriptors for the registry.
 */
#include "mesh/client_restful/models/RIVOzavActuatorObjects.hpp"

#include <array>

#include "mesh/client_restful/models/RIVOzavSensorTypeTable.hpp"

using platform::Json;

RIVOZAV_DESCRIPTOR(RIVOzavActuatorGetTypesRequest, RIVOZAV_ENUM("firstType", "FirstType", kRIVOzavSensorTypeNames))

std::shared_ptr<RIVOzavActuatorGetTypesRequest> RIVOzavActuatorGetTypesRequest::initWithfirstType(int64_t firstType) {
  // The single slot holds the type as a plain ordinal, in the position of the enumerated field
  // declared first.
  return create({firstType});
}

RIVOZAV_DESCRIPTOR(RIVOzavActuatorGetValueAckRequest, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames))

std::shared_ptr<RIVOzavActuatorGetValueAckRequest> RIVOzavActuatorGetValueAckRequest::initWithtype(int64_t type) {
  return create({type});
}

RIVOZAV_DESCRIPTOR(RIVOzavActuatorSetValueRequest, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("value", "Value"))

std::shared_ptr<RIVOzavActuatorSetValueRequest> RIVOzavActuatorSetValueRequest::initWithtype(
    int64_t type, std::optional<Json> value) {
  // Slots are positional: the ordinal at 0 and the value at 1. The value goes through rivozavPlain
  // before it is stored.
  return create({type, rivozavPlain(std::move(value))});
}

RIVOZAV_DESCRIPTOR(RIVOzavActuatorValueAck, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("value", "Value"), RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavActuatorValueAck> RIVOzavActuatorValueAck::initWithtype(int64_t type,
                                                                               std::optional<Json> value,
                                                                               std::optional<Json> deviceId) {
  // The argument order type, value, deviceId must match the descriptor's field order, because the
  // accessors read slots 0, 1 and 2.
  return create({type, rivozavPlain(std::move(value)), rivozavPlain(std::move(deviceId))});
}

RIVOZAV_DESCRIPTOR(RIVOzavActuatorTypes, RIVOZAV_ENUM_LIST("types", "Types", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavActuatorTypes> RIVOzavActuatorTypes::initWithtypes(std::vector<int64_t> types,
                                                                          std::optional<Json> deviceId) {
  // Slot 0 holds the whole vector of ordinals for the enumerated-list field, and deviceId takes
  // slot 1.
  return create({std::move(types), rivozavPlain(std::move(deviceId))});
}

// Both replies take their fields from RIVOZAV_ENVELOPE_FIELDS, given the payload key and the
// element class that list entries are built as.
RIVOZAV_DESCRIPTOR(RIVOzavActuatorValueAckResponse,
                   RIVOZAV_ENVELOPE_FIELDS("valueAck", "value_ack", RIVOzavActuatorValueAck))
RIVOZAV_DESCRIPTOR(RIVOzavActuatorTypesResponse, RIVOZAV_ENVELOPE_FIELDS("types", "types", RIVOzavActuatorTypes))

std::span<const RIVOzavClassDescriptor* const> rivozavActuatorClasses() {
  // The array is built once, on the first call. The returned span refers to it, so the span stays
  // valid for the rest of the program.
  static const std::array classes = {
      &RIVOzavActuatorGetTypesRequest::descriptor(),  &RIVOzavActuatorGetValueAckRequest::descriptor(),
      &RIVOzavActuatorSetValueRequest::descriptor(),  &RIVOzavActuatorValueAck::descriptor(),
      &RIVOzavActuatorTypes::descriptor(),            &RIVOzavActuatorValueAckResponse::descriptor(),
      &RIVOzavActuatorTypesResponse::descriptor(),
  };
  return classes;
}
