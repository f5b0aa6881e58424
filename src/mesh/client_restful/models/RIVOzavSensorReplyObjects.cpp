/*
 * Defines the descriptors and factories of the sensor reply records and their envelopes. Each
 * record lists its fields in the order its factory hands them to create, and enumerated type
 * fields use kRIVOzavSensorTypeNames. Every record ends with a device id under the key "DeviceID".
 * Each envelope is declared through RIVOZAV_ENVELOPE_FIELDS with the record class it carries, and
 * rivozavSensorReplyClasses gives the registry each record next to its envelope.
 */
#include "mesh/client_restful/models/RIVOzavSensorReplyObjects.hpp"

#include <array>

#include "mesh/client_restful/models/RIVOzavSensorTypeTable.hpp"

using platform::Json;

RIVOZAV_DESCRIPTOR(RIVOzavSensorValue, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("value", "Value"), RIVOZAV_ENUM("type2", "Type2", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("value2", "Value2"), RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavSensorValue> RIVOzavSensorValue::initWithtype(int64_t type, std::optional<Json> value,
                                                                     int64_t type2, std::optional<Json> value2,
                                                                     std::optional<Json> deviceId) {
  // Five slots in descriptor order: type, value, type2, value2 and device id; only the two type
  // indices bypass rivozavPlain.
  return create({type, rivozavPlain(std::move(value)), type2, rivozavPlain(std::move(value2)),
                 rivozavPlain(std::move(deviceId))});
}

// Types is an enumerated list, so each element is a sensor-type index named through the same
// table.
RIVOZAV_DESCRIPTOR(RIVOzavSensorTypes, RIVOZAV_ENUM_LIST("types", "Types", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavSensorTypes> RIVOzavSensorTypes::initWithtypes(std::vector<int64_t> types,
                                                                      std::optional<Json> deviceId) {
  // The vector parameter is taken by value and moved in, so it is consumed here rather than copied
  // again.
  return create({std::move(types), rivozavPlain(std::move(deviceId))});
}

RIVOZAV_DESCRIPTOR(RIVOzavSensorState, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("repeatInterval", "RepeatInterval"), RIVOZAV_VALUE("deviceId", "DeviceID"))

std::shared_ptr<RIVOzavSensorState> RIVOzavSensorState::initWithtype(int64_t type,
                                                                     std::optional<Json> repeatInterval,
                                                                     std::optional<Json> deviceId) {
  return create({type, rivozavPlain(std::move(repeatInterval)), rivozavPlain(std::move(deviceId))});
}

// The field name and the key both read "value"; the third argument is the record class of the
// envelope's list.
RIVOZAV_DESCRIPTOR(RIVOzavSensorValueResponse, RIVOZAV_ENVELOPE_FIELDS("value", "value", RIVOzavSensorValue))
RIVOZAV_DESCRIPTOR(RIVOzavSensorTypesResponse, RIVOZAV_ENVELOPE_FIELDS("types", "types", RIVOzavSensorTypes))
RIVOZAV_DESCRIPTOR(RIVOzavSensorStateResponse, RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavSensorState))

std::span<const RIVOzavClassDescriptor* const> rivozavSensorReplyClasses() {
  // Built once on the first call and kept for the program's life, so the returned span never
  // dangles.
  static const std::array classes = {
      &RIVOzavSensorValue::descriptor(),         &RIVOzavSensorValueResponse::descriptor(),
      &RIVOzavSensorTypes::descriptor(),         &RIVOzavSensorTypesResponse::descriptor(),
      &RIVOzavSensorState::descriptor(),         &RIVOzavSensorStateResponse::descriptor(),
  };
  return classes;
}
