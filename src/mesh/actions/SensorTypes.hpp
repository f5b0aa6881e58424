#pragma once
// The built-in sensor and actuator types: for each type number its encoded
// size, how a plain number is checked and encoded, when a decoded value is
// valid, and the name of its unit.
#include <cstdint>

namespace mesh_actions {

enum class SensorEncoding : uint8_t {
  Kelvin,        // kelvin x 32, rounded, 0 to 65535 (2 bytes)
  KelvinRange,   // two kelvin values x 32 (type 2, 4 bytes)
  PartsPerMillion,       // value / 0.000001, rounded, 0 to 65535
  CentimetresPerSecond,  // value / 0.01, rounded, 0 to 65535
  Integer,       // the unsigned value, 0 to `bound`
  LowByte,       // the low byte of a 16-bit state, unchecked
};

enum class DecodeCheck : uint8_t {
  None,
  AtMost,        // raw <= checkValue
  OneOrTwo,      // raw is 1 or 2
  MultipleOf16,  // raw is 0, 16, ..., 240
};

struct SensorTypeInfo {
  uint16_t type;
  uint8_t size;
  SensorEncoding encoding;
  uint32_t bound;  // Integer: the largest accepted value
  DecodeCheck check;
  uint32_t checkValue;
  const char* units;
};

// The type's row, or nullptr for a type the library does not know.
const SensorTypeInfo* sensorTypeInfo(uint16_t type);

}  // namespace mesh_actions
