// The shipped type table agrees with the built-in sensor types: the same
// numbers, sizes and accepted values, and the same bytes for what both accept.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "mesh/actions/DIZsensorValue.hpp"
#include "mesh/actions/RangeCheck.hpp"
#include "platform/Json.hpp"
#include "support/AppTest.hpp"

namespace {

class SensorActuatorTypesTest : public razad_test::AppTest {};

using Factory = std::function<std::optional<DIZsensorValue>(int64_t)>;

// Scaled types take the number in their own unit.
template <typename F>
Factory Scaled(F f) {
  // The integer probe is handed over as a double, so a scaled factory receives it in its own unit.
  // For example, 293 is passed as 293 Kelvin, not as a stored count.
  return [f](int64_t v) { return f(static_cast<double>(v)); };
}
template <typename F>
Factory Integer(F f) {
  // The probe is passed as a 64-bit integer, so the factory's own parameter type governs any
  // conversion.
  return [f](int64_t v) { return f(v); };
}
// State types store a low byte unchecked and judge it on decoding; the table
// judges the whole number, so a state is the number itself when it decodes.
template <typename F>
Factory State(F f) {
  return [f](int64_t v) -> std::optional<DIZsensorValue> {
    // State factories keep only the low byte (door 258 is stored as 02), while the table judges
    // the whole number; numbers outside a byte are refused here to match.
    if (v < 0 || v > 0xFF) return std::nullopt;
    auto value = f(static_cast<uint16_t>(v));
    // State factories store any byte, and only getValue rejects an invalid state; a value that
    // fails to decode is therefore treated as refused, as the table's check would.
    if (!value || !value->getValue()) return std::nullopt;
    return value;
  };
}

// The factory of every type with one argument.
const std::map<uint16_t, Factory>& factories() {
  // Built once and shared across tests. Type 2 is absent because its factory takes two bounds and
  // is checked separately at the end of the encoding test.
  static const std::map<uint16_t, Factory> all = {
      {1, Scaled([](auto v) { return DIZsensorValue::initWithInternalAirTemperature(v); })},
      {3, Scaled([](auto v) { return DIZsensorValue::initWithDesiredAirTemperature(v); })},
      {4, Integer([](auto v) { return DIZsensorValue::initWithInternalHumidity(v); })},
      {5, Integer([](auto v) { return DIZsensorValue::initWithExternalHumidity(v); })},
      {6, Scaled([](auto v) { return DIZsensorValue::initWithExternalDewpoint(v); })},
      {7, State([](auto v) { return DIZsensorValue::initWithInternalDoor(v); })},
      {8, State([](auto v) { return DIZsensorValue::initWithExternalDoor(v); })},
      {9, State([](auto v) { return DIZsensorValue::initWithInternalWindow(v); })},
      {10, State([](auto v) { return DIZsensorValue::initWithExternalWindow(v); })},
      {11, Integer([](auto v) { return DIZsensorValue::initWithSolarEnergy(v); })},
      {12, Integer([](auto v) { return DIZsensorValue::initWithNumberOfActivations(v); })},
      {13, Scaled([](auto v) { return DIZsensorValue::initWithFridgeTemperature(v); })},
      {14, Scaled([](auto v) { return DIZsensorValue::initWithDesiredFridgeTemperature(v); })},
      {15, Scaled([](auto v) { return DIZsensorValue::initWithFreezerTemperature(v); })},
      {16, Scaled([](auto v) { return DIZsensorValue::initWithDesiredFreezerTemperature(v); })},
      {17, Scaled([](auto v) { return DIZsensorValue::initWithOvenTemperature(v); })},
      {18, Scaled([](auto v) { return DIZsensorValue::initWithDesiredOvenTemperature(v); })},
      {19, State([](auto v) { return DIZsensorValue::initWithSeatOccupied(v); })},
      {20, State([](auto v) { return DIZsensorValue::initWithWashingMachineState(v); })},
      {21, State([](auto v) { return DIZsensorValue::initWithDishWasherState(v); })},
      {22, State([](auto v) { return DIZsensorValue::initWithClothesDryerState(v); })},
      {23, State([](auto v) { return DIZsensorValue::initWithToasterState(v); })},
      {24, Scaled([](auto v) { return DIZsensorValue::initWithCarbonDioxide(v); })},
      {25, Scaled([](auto v) { return DIZsensorValue::initWithCarbonMonoxide(v); })},
      {26, Integer([](auto v) { return DIZsensorValue::initWithSmoke(v); })},
      {27, Integer([](auto v) { return DIZsensorValue::initWithWaterLevel(v); })},
      {28, Scaled([](auto v) { return DIZsensorValue::initWithHotWaterTemperature(v); })},
      {29, Scaled([](auto v) { return DIZsensorValue::initWithColdWaterTemperature(v); })},
      {30, Scaled([](auto v) { return DIZsensorValue::initWithDesiredWaterTemperature(v); })},
      {31, State([](auto v) { return DIZsensorValue::initWithCookerHobBackLeftState(v); })},
      {32, State([](auto v) { return DIZsensorValue::initWithDesiredCookerHobBackLeftState(v); })},
      {33, State([](auto v) { return DIZsensorValue::initWithCookerHobFrontLeftState(v); })},
      {34, State([](auto v) { return DIZsensorValue::initWithDesiredCookerHobFrontLeftState(v); })},
      {35, State([](auto v) { return DIZsensorValue::initWithCookerHobBackMiddleState(v); })},
      {36, State([](auto v) { return DIZsensorValue::initWithDesiredCookerHobBackMiddleState(v); })},
      {37, State([](auto v) { return DIZsensorValue::initWithCookerHobFrontMiddleState(v); })},
      {38, State([](auto v) { return DIZsensorValue::initWithDesiredCookerHobFrontMiddleState(v); })},
      {39, State([](auto v) { return DIZsensorValue::initWithCookerHobBackRightState(v); })},
      {40, State([](auto v) { return DIZsensorValue::initWithDesiredCookerHobBackRightState(v); })},
      {41, State([](auto v) { return DIZsensorValue::initWithCookerHobFrontRightState(v); })},
      {42, State([](auto v) { return DIZsensorValue::initWithDesiredCookerHobFrontRightState(v); })},
      {43, Integer([](auto v) { return DIZsensorValue::initWithDesiredWakeupAlarmTime(v); })},
      {44, Integer([](auto v) { return DIZsensorValue::initWithDesiredSecondWakeupAlarmTime(v); })},
      {45, State([](auto v) { return DIZsensorValue::initWithPassiveInfraredState(v); })},
      {46, Integer([](auto v) { return DIZsensorValue::initWithWaterFlowing(v); })},
      {47, Integer([](auto v) { return DIZsensorValue::initWithDesiredWaterFlow(v); })},
      {48, Integer([](auto v) { return DIZsensorValue::initWithAudioLevel(v); })},
      {49, Integer([](auto v) { return DIZsensorValue::initWithDesiredAudioLevel(v); })},
      {50, Integer([](auto v) { return DIZsensorValue::initWithFanSpeed(v); })},
      {51, State([](auto v) { return DIZsensorValue::initWithDesiredFanSpeed(v); })},
      {52, Scaled([](auto v) { return DIZsensorValue::initWithWindSpeed(v); })},
      {53, Scaled([](auto v) { return DIZsensorValue::initWithWindSpeedGust(v); })},
      {54, State([](auto v) { return DIZsensorValue::initWithWindDirection(v); })},
      {55, State([](auto v) { return DIZsensorValue::initWithWindDirectionGust(v); })},
      {56, Integer([](auto v) { return DIZsensorValue::initWithRainFallLastHour(v); })},
      {57, Integer([](auto v) { return DIZsensorValue::initWithRainFallToday(v); })},
      {58, Integer([](auto v) { return DIZsensorValue::initWithBarometricPressure(v); })},
      {59, Scaled([](auto v) { return DIZsensorValue::initWithSoilTemperature(v); })},
      {60, Integer([](auto v) { return DIZsensorValue::initWithSoilMoisure(v); })},
      {61, Integer([](auto v) { return DIZsensorValue::initWithWindowCoverPosition(v); })},
      {62, Integer([](auto v) { return DIZsensorValue::initWithDesiredWindowCoverPosition(v); })},
      {63, Integer([](auto v) { return DIZsensorValue::initWithGeneric_1Byte(v); })},
      {64, Integer([](auto v) { return DIZsensorValue::initWithGeneric_2Byte(v); })},
      {250, Integer([](auto v) { return DIZsensorValue::initWithGeneric_1ByteTyped(v); })},
      {251, Integer([](auto v) { return DIZsensorValue::initWithGeneric_2ByteTyped(v); })},
      {252, Integer([](auto v) { return DIZsensorValue::initWithGeneric_3ByteTyped(v); })},
  };
  return all;
}

// Every number in the shipped enumeration must be unique, known to DIZsensorValue, and given the
// same size by both sides.
TEST_F(SensorActuatorTypesTest, TableCoversEveryBuiltInType) {
  const platform::Json* table = RangeCheck::getJson();
  ASSERT_NE(table, nullptr) << "resources/SensorActuatorTypes.json is missing or not JSON";
  std::set<int> numbers;
  for (const auto& [name, number] : (*table)["sensor_type"]["enumeration"].items()) {
    int type = number.get<int>();
    // insert reports false for a number already seen, which marks a name sharing its number with
    // an earlier one.
    EXPECT_TRUE(numbers.insert(type).second) << name << " repeats " << type;
    auto size = DIZsensorValue::getValueSizeByType(static_cast<uint16_t>(type));
    ASSERT_TRUE(size) << name;
    EXPECT_EQ(RangeCheck::sizeForType(static_cast<uint16_t>(type)), *size) << name;
  }
  // 67 is the 66 single-argument types plus type 2.
  EXPECT_EQ(numbers.size(), 67u);
}

TEST_F(SensorActuatorTypesTest, EncodingAgreesWithTheFactories) {
  // The 66 factories are 1, then 3 to 64, then 250 to 252.
  ASSERT_EQ(factories().size(), 66u);  // and type 2, below
  // Probe values around every bound of the table.
  const int64_t probes[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 16, 17, 100, 101, 240, 241, 255, 256, 655, 656, 1439, 1440,
                            2047, 2048, 65534, 65535, 65536, 16777215, 16777216, 4294967295LL};
  for (const auto& [type, factory] : factories()) {
    for (int64_t probe : probes) {
      // Table encoding takes whole numbers; the scaled factories are fed the
      // same whole numbers in their own unit.
      auto fromTable = RangeCheck::encodeSensorActuatorType(type, probe);
      auto fromFactory = factory(probe);
      SCOPED_TRACE(testing::Message() << "type " << type << " value " << probe);
      // Both sides must agree on acceptance before bytes are compared; ASSERT stops at the first
      // disagreement.
      ASSERT_EQ(fromTable.has_value(), fromFactory.has_value());
      if (!fromTable) continue;
      EXPECT_EQ(*fromTable, fromFactory->getPayload());
      // Decoding the table's own output must accept it and return exactly the factory's value
      // bytes, so the decode range check never rejects what encoding produced.
      auto rest = RangeCheck::decodeSensorActuatorType(*fromTable);
      ASSERT_TRUE(rest);
      EXPECT_EQ(*rest, fromFactory->encodedValue);
    }
  }
  auto range = DIZsensorValue::initWithExternalAirTemperature(293, 300);
  ASSERT_TRUE(range);
  // The table treats type 2 as one 4-byte number. The upper bound 300 × 32 = 9600 goes in the high
  // half and 293 × 32 = 9376 in the low half, so the little-endian bytes list the lower bound
  // first, as the factory does.
  uint32_t packed = (300u * 32) << 16 | (293u * 32);
  EXPECT_EQ(RangeCheck::encodeSensorActuatorType(2, packed), range->getPayload());
}

}  // namespace
