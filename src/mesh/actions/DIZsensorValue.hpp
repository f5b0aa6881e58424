#pragma once
// A typed sensor or actuator reading as the mesh sensor and actuator models
// carry it: a 16-bit type number and the value's encoded bytes. Its payload,
// the form that travels inside model messages, is the type (2 bytes LE)
// followed by the encoded bytes. Every operation is a pure function; a value
// that fails its type's check gives no object.
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

class DIZsensorValue {
 public:
  // An empty value: type 0, no encoded bytes.
  DIZsensorValue() = default;

  uint16_t type = 0;
  platform::Bytes encodedValue;

  // One factory per sensor type; each checks and encodes its argument.
  // Temperatures are in kelvin; states take a 16-bit number of which the low
  // byte is stored.
  static std::optional<DIZsensorValue> initWithInternalAirTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithExternalAirTemperature(double lowerKelvin, double upperTemperatureKelvin);
  static std::optional<DIZsensorValue> initWithDesiredAirTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithInternalHumidity(int64_t value);
  static std::optional<DIZsensorValue> initWithExternalHumidity(int64_t value);
  static std::optional<DIZsensorValue> initWithExternalDewpoint(double kelvin);
  static std::optional<DIZsensorValue> initWithInternalDoor(uint16_t state);
  static std::optional<DIZsensorValue> initWithExternalDoor(uint16_t state);
  static std::optional<DIZsensorValue> initWithInternalWindow(uint16_t state);
  static std::optional<DIZsensorValue> initWithExternalWindow(uint16_t state);
  static std::optional<DIZsensorValue> initWithSolarEnergy(int64_t value);
  static std::optional<DIZsensorValue> initWithNumberOfActivations(int64_t value);
  static std::optional<DIZsensorValue> initWithFridgeTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithDesiredFridgeTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithFreezerTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithDesiredFreezerTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithOvenTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithDesiredOvenTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithSeatOccupied(uint16_t state);
  static std::optional<DIZsensorValue> initWithWashingMachineState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDishWasherState(uint16_t state);
  static std::optional<DIZsensorValue> initWithClothesDryerState(uint16_t state);
  static std::optional<DIZsensorValue> initWithToasterState(uint16_t state);
  static std::optional<DIZsensorValue> initWithCarbonDioxide(double value);
  static std::optional<DIZsensorValue> initWithCarbonMonoxide(double value);
  static std::optional<DIZsensorValue> initWithSmoke(int64_t value);
  static std::optional<DIZsensorValue> initWithWaterLevel(int64_t value);
  static std::optional<DIZsensorValue> initWithHotWaterTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithColdWaterTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithDesiredWaterTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithCookerHobBackLeftState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDesiredCookerHobBackLeftState(uint16_t state);
  static std::optional<DIZsensorValue> initWithCookerHobFrontLeftState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDesiredCookerHobFrontLeftState(uint16_t state);
  static std::optional<DIZsensorValue> initWithCookerHobBackMiddleState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDesiredCookerHobBackMiddleState(uint16_t state);
  static std::optional<DIZsensorValue> initWithCookerHobFrontMiddleState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDesiredCookerHobFrontMiddleState(uint16_t state);
  static std::optional<DIZsensorValue> initWithCookerHobBackRightState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDesiredCookerHobBackRightState(uint16_t state);
  static std::optional<DIZsensorValue> initWithCookerHobFrontRightState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDesiredCookerHobFrontRightState(uint16_t state);
  static std::optional<DIZsensorValue> initWithDesiredWakeupAlarmTime(int64_t value);
  static std::optional<DIZsensorValue> initWithDesiredSecondWakeupAlarmTime(int64_t value);
  static std::optional<DIZsensorValue> initWithPassiveInfraredState(uint16_t state);
  static std::optional<DIZsensorValue> initWithWaterFlowing(int64_t value);
  static std::optional<DIZsensorValue> initWithDesiredWaterFlow(int64_t value);
  static std::optional<DIZsensorValue> initWithAudioLevel(int64_t value);
  static std::optional<DIZsensorValue> initWithDesiredAudioLevel(int64_t value);
  static std::optional<DIZsensorValue> initWithFanSpeed(int64_t value);
  static std::optional<DIZsensorValue> initWithDesiredFanSpeed(uint16_t state);
  static std::optional<DIZsensorValue> initWithWindSpeed(double value);
  static std::optional<DIZsensorValue> initWithWindSpeedGust(double value);
  static std::optional<DIZsensorValue> initWithWindDirection(uint16_t state);
  static std::optional<DIZsensorValue> initWithWindDirectionGust(uint16_t state);
  static std::optional<DIZsensorValue> initWithRainFallLastHour(int64_t value);
  static std::optional<DIZsensorValue> initWithRainFallToday(int64_t value);
  static std::optional<DIZsensorValue> initWithBarometricPressure(int64_t value);
  static std::optional<DIZsensorValue> initWithSoilTemperature(double kelvin);
  static std::optional<DIZsensorValue> initWithSoilMoisure(int64_t value);
  static std::optional<DIZsensorValue> initWithWindowCoverPosition(int64_t value);
  static std::optional<DIZsensorValue> initWithDesiredWindowCoverPosition(int64_t value);
  static std::optional<DIZsensorValue> initWithGeneric_1Byte(int64_t value);
  static std::optional<DIZsensorValue> initWithGeneric_2Byte(int64_t value);
  static std::optional<DIZsensorValue> initWithGeneric_1ByteTyped(int64_t value);
  static std::optional<DIZsensorValue> initWithGeneric_2ByteTyped(int64_t value);
  static std::optional<DIZsensorValue> initWithGeneric_3ByteTyped(int64_t value);

  // The size in bytes of a type's encoded value, or nullopt for an unknown type.
  static std::optional<uint32_t> getValueSizeByType(uint16_t type);
  // The type and a copy of the bytes, unchecked.
  static DIZsensorValue initWithEncodedValue(uint16_t type, platform::ByteView encodedValue);
  // A value of a type 1 to 252 whose encoded bytes are the low bytes of
  // `value` (as many as the type's size, none for a type of unknown size).
  static std::optional<DIZsensorValue> initWithTypeAndValue(uint16_t type, uint32_t value);
  // Reads up to two values from a payload into the two slots. A payload of
  // fewer than 2 bytes leaves both slots as they were; otherwise a slot whose
  // type is unknown or whose bytes are missing is left empty. Bytes after the
  // second value are ignored.
  static void initWithPayload(platform::ByteView payload, std::optional<DIZsensorValue>& sensor1,
                              std::optional<DIZsensorValue>& sensor2);

  // The decoded reading: "value" and "units" ("value1", "units1", "value2",
  // "units2" for type 2); nullopt for an unknown type, encoded bytes shorter
  // than the type's size, or a state outside its range.
  std::optional<platform::Value::Map> getValue() const;
  // The type, 2 bytes little-endian, then the encoded bytes.
  platform::Bytes getPayload() const;
  uint16_t getType() const { return type; }

  // The form kept in a model message dictionary: a map of "type" (integer)
  // and "encodedValue" (bytes).
  platform::Value toValue() const;
  // Reads that form back; nullopt for anything else.
  static std::optional<DIZsensorValue> fromValue(const platform::Value& value);

  bool operator==(const DIZsensorValue&) const = default;

 private:
  static std::optional<DIZsensorValue> encodeScaled(uint16_t type, double value);
  static std::optional<DIZsensorValue> encodeInteger(uint16_t type, int64_t value);
  static std::optional<DIZsensorValue> encodeLowByte(uint16_t type, uint16_t state);
};
