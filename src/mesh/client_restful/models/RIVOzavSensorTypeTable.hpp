#pragma once
// The sensor-type table: the 68 names under which the sensor and actuator
// messages of the cloud bearer carry a sensor type, index 0 "unknown" to 67
// "generic_3_byte_typed" (index 60 is spelled "soil_moisure" on the wire).
// Every sensor-type field of those messages converts by this one table.
//
// The mesh numbers its sensor types 1 to 64 like the table and the three
// typed generic types 250 to 252, which the table holds at 65 to 67; the
// conversions between the two numberings live beside the table. Constant;
// safe from any thread.
#include <cstdint>
#include <optional>
#include <string_view>

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"

inline constexpr std::string_view kRIVOzavSensorTypeNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_SENSOR_TYPE_NAMES);

class RIVOzavSensorTypeTable {
 public:
  static constexpr int64_t kCount = 68;
  // The table index of a mesh sensor type: 0 to 64 unchanged, 250 to 252
  // as 65 to 67; none for any other number.
  static std::optional<int64_t> indexForMeshType(uint32_t meshType);
  // The mesh sensor type of a table index: 0 to 64 unchanged, 65 to 67 as
  // 250 to 252; none outside the table.
  static std::optional<uint16_t> meshTypeForIndex(int64_t index);
};
