/*
 * Defines the descriptors and factories of the sensor request classes. Each RIVOZAV_DESCRIPTOR
 * lists the fields in slot order, and each factory passes its arguments to create in that same
 * order, so the two lists must change together. Enumerated fields name kRIVOzavSensorTypeNames as
 * their table, and optional JSON values pass through rivozavPlain first.
 */
#include "mesh/client_restful/models/RIVOzavSensorObjects.hpp"

#include <array>

#include "mesh/client_restful/models/RIVOzavSensorTypeTable.hpp"

using platform::Json;

RIVOZAV_DESCRIPTOR(RIVOzavSensorGetTypesRequest, RIVOZAV_ENUM("firstType", "FirstType", kRIVOzavSensorTypeNames))

std::shared_ptr<RIVOzavSensorGetTypesRequest> RIVOzavSensorGetTypesRequest::initWithfirstType(int64_t firstType) {
  // Passes the raw index to create, which is where an index outside the sensor-type table yields
  // the null result.
  return create({firstType});
}

RIVOZAV_DESCRIPTOR(RIVOzavSensorReadValueRequest, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames),
                   RIVOZAV_ENUM("type2", "Type2", kRIVOzavSensorTypeNames))

std::shared_ptr<RIVOzavSensorReadValueRequest> RIVOzavSensorReadValueRequest::initWithtype(int64_t type,
                                                                                           int64_t type2) {
  return create({type, type2});
}

RIVOZAV_DESCRIPTOR(RIVOzavSensorWriteValueRequest, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("value", "Value"), RIVOZAV_ENUM("type2", "Type2", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("value2", "Value2"))

std::shared_ptr<RIVOzavSensorWriteValueRequest> RIVOzavSensorWriteValueRequest::initWithtype(
    int64_t type, std::optional<Json> value, int64_t type2, std::optional<Json> value2) {
  // The order type, value, type2, value2 follows the descriptor; the enum indices go in as given
  // and each octet list goes through rivozavPlain.
  return create({type, rivozavPlain(std::move(value)), type2, rivozavPlain(std::move(value2))});
}

RIVOZAV_DESCRIPTOR(RIVOzavSensorSetStateRequest, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames),
                   RIVOZAV_VALUE("repeatInterval", "RepeatInterval"))

std::shared_ptr<RIVOzavSensorSetStateRequest> RIVOzavSensorSetStateRequest::initWithtype(
    int64_t type, std::optional<Json> repeatInterval) {
  return create({type, rivozavPlain(std::move(repeatInterval))});
}

RIVOZAV_DESCRIPTOR(RIVOzavSensorGetStateRequest, RIVOZAV_ENUM("type", "Type", kRIVOzavSensorTypeNames))

std::shared_ptr<RIVOzavSensorGetStateRequest> RIVOzavSensorGetStateRequest::initWithtype(int64_t type) {
  return create({type});
}

std::span<const RIVOzavClassDescriptor* const> rivozavSensorRequestClasses() {
  // A function-local static, built once on the first call. C++ makes that first initialisation
  // thread-safe, and the returned span stays valid for the program's life because it views static
  // storage.
  static const std::array classes = {
      &RIVOzavSensorGetTypesRequest::descriptor(), &RIVOzavSensorReadValueRequest::descriptor(),
      &RIVOzavSensorWriteValueRequest::descriptor(), &RIVOzavSensorSetStateRequest::descriptor(),
      &RIVOzavSensorGetStateRequest::descriptor(),
  };
  return classes;
}
