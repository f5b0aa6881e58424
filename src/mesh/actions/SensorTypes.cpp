/*
 * Holds the built-in type rows in one constant array and finds a type's row by its position in the
 * array rather than by a search. Builder helpers fill the common row shapes. kelvin makes 2-byte
 * Kelvin rows, integer makes bounded unsigned rows with no decode check, and state makes 1-byte
 * LowByte rows whose decoded value must not exceed a limit. Rows that fit none of these shapes are
 * written out in full.
 */
#include "mesh/actions/SensorTypes.hpp"

#include <array>

namespace mesh_actions {

namespace {

using Enc = SensorEncoding;
using Chk = DecodeCheck;

// Every kelvin row is 2 bytes, with no bound, no decode check and the same unit name.
constexpr SensorTypeInfo kelvin(uint16_t type) { return {type, 2, Enc::Kelvin, 0, Chk::None, 0, "temperatureKelvin"}; }
// For example, integer(4, 1, 100, "percentage") stores one byte and accepts 0 to 100 when
// encoding. Decoding checks nothing.
constexpr SensorTypeInfo integer(uint16_t type, uint8_t size, uint32_t bound, const char* units) {
  return {type, size, Enc::Integer, bound, Chk::None, 0, units};
}
// For example, state(9, 3, "windowState") accepts decoded values 0 to 3 and refuses 4.
constexpr SensorTypeInfo state(uint16_t type, uint32_t atMost, const char* units) {
  return {type, 1, Enc::LowByte, 0, Chk::AtMost, atMost, units};
}

// Position is the lookup key. Entries 0 to 63 must hold types 1 to 64 in order, and entries 64 to
// 66 hold types 250 to 252. Inserting or removing a row in the middle would shift every later type
// onto the wrong row.
constexpr std::array<SensorTypeInfo, 67> kTypes{{
    kelvin(1),
    {2, 4, Enc::KelvinRange, 0, Chk::None, 0, "temperatureKelvinRange"},
    kelvin(3),
    integer(4, 1, 100, "percentage"),
    integer(5, 1, 100, "percentage"),
    kelvin(6),
    state(7, 2, "doorState"),
    state(8, 2, "doorState"),
    state(9, 3, "windowState"),
    state(10, 3, "windowState"),
    integer(11, 2, 65535, "wattsPerSquareMetre"),
    integer(12, 2, 65534, "_16BitCounter"),
    kelvin(13), kelvin(14), kelvin(15), kelvin(16), kelvin(17), kelvin(18),
    state(19, 2, "seatState"),
    state(20, 5, "applianceState"),
    state(21, 5, "applianceState"),
    state(22, 5, "applianceState"),
    state(23, 5, "applianceState"),
    {24, 2, Enc::PartsPerMillion, 0, Chk::None, 0, "partsPerMillion"},
    {25, 2, Enc::PartsPerMillion, 0, Chk::None, 0, "partsPerMillion"},
    integer(26, 2, 65535, "microgramsPerCubicMetre"),
    integer(27, 1, 100, "percentage"),
    kelvin(28), kelvin(29), kelvin(30),
    state(31, 10, "cookerHobState"), state(32, 10, "cookerHobState"), state(33, 10, "cookerHobState"),
    state(34, 10, "cookerHobState"), state(35, 10, "cookerHobState"), state(36, 10, "cookerHobState"),
    state(37, 10, "cookerHobState"), state(38, 10, "cookerHobState"), state(39, 10, "cookerHobState"),
    state(40, 10, "cookerHobState"), state(41, 10, "cookerHobState"), state(42, 10, "cookerHobState"),
    integer(43, 2, 1439, "minutesOfTheDay"),
    integer(44, 2, 1439, "minutesOfTheDay"),
    state(45, 1, "movementState"),
    integer(46, 2, 65534, "waterFlowRate"),
    integer(47, 2, 65534, "waterFlowRate"),
    integer(48, 1, 255, "decibel"),
    integer(49, 1, 255, "decibel"),
    integer(50, 1, 100, "percentage"),
    {51, 1, Enc::LowByte, 0, Chk::OneOrTwo, 0, "forwardBackward"},
    {52, 2, Enc::CentimetresPerSecond, 0, Chk::None, 0, "centimetresPerSecond"},
    {53, 2, Enc::CentimetresPerSecond, 0, Chk::None, 0, "centimetresPerSecond"},
    {54, 1, Enc::LowByte, 0, Chk::MultipleOf16, 0, "direction"},
    {55, 1, Enc::LowByte, 0, Chk::MultipleOf16, 0, "direction"},
    integer(56, 2, 65535, "millimetres"),
    integer(57, 2, 65535, "millimetres"),
    integer(58, 2, 65535, "airPressure"),
    kelvin(59),
    integer(60, 1, 100, "percentage"),
    integer(61, 1, 100, "percentage"),
    integer(62, 1, 100, "percentage"),
    integer(63, 1, 255, "generic_1Byte"),
    integer(64, 2, 65535, "generic_2Byte"),
    integer(250, 2, 65535, "generic_1ByteTyped"),
    integer(251, 3, 16777215, "generic_2ByteTyped"),
    integer(252, 4, 4294967295u, "generic_3ByteTyped"),
}};

}  // namespace

const SensorTypeInfo* sensorTypeInfo(uint16_t type) {
  // Type 7 reads kTypes[6] and type 251 reads kTypes[65]. Types 0, 65 to 249 and anything above
  // 252 get nullptr.
  if (type >= 1 && type <= 64) return &kTypes[type - 1];
  if (type >= 250 && type <= 252) return &kTypes[64 + (type - 250)];
  return nullptr;
}

}  // namespace mesh_actions
