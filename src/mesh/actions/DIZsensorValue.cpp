/*
 * Encodes and decodes typed sensor values. Three private encoders look the type up in the sensor
 * type table and write little-endian bytes: scaled values rounded to 2 bytes, range-checked
 * integers of the type's size, or a state's low byte. getValue reverses the scaling and applies
 * the type's check. initWithPayload splits a payload of one or two type-and-value pairs, and
 * getPayload writes that form back. toValue and fromValue carry the type and raw bytes through a
 * value map without checking them against the type.
 */
#include "mesh/actions/DIZsensorValue.hpp"

#include <cfloat>
#include <cmath>

#include "mesh/actions/LittleEndian.hpp"
#include "mesh/actions/SensorTypes.hpp"

using mesh_actions::SensorEncoding;
using mesh_actions::sensorTypeInfo;

namespace {

constexpr uint32_t kMaxScaled = 65535;  // a scaled value is stored in 2 bytes

// Rounds a product to the nearest integer in single precision, halves away
// from zero, as the devices expect; nullopt outside 0 to 65535 (and for NaN
// or infinity).
std::optional<uint16_t> roundScaled(float product) {
  if (!std::isfinite(product)) return std::nullopt;
  // std::round takes halves away from zero, so 9600.5 becomes 9601; -0.4 becomes -0, which is not
  // below 0.0f and is stored as 0.
  float rounded = std::round(product);
  if (rounded < 0.0f || rounded > static_cast<float>(kMaxScaled)) return std::nullopt;
  return static_cast<uint16_t>(rounded);
}

// The double-precision product taken to single precision; nullopt where no
// float holds it.
std::optional<uint16_t> roundScaled(double product) {
  // Written as a negated comparison so NaN, which fails every comparison, is rejected too; 1e39
  // exceeds FLT_MAX and gives nullopt instead of an infinite float.
  if (!(std::fabs(product) <= static_cast<double>(FLT_MAX))) return std::nullopt;
  return roundScaled(static_cast<float>(product));
}

}  // namespace

std::optional<DIZsensorValue> DIZsensorValue::encodeScaled(uint16_t type, double value) {
  const auto* info = sensorTypeInfo(type);
  double product = 0;
  switch (info->encoding) {
    case SensorEncoding::Kelvin: product = value * 32.0; break;
    case SensorEncoding::PartsPerMillion: product = value / 0.000001; break;
    case SensorEncoding::CentimetresPerSecond: product = value / 0.01; break;
    default: return std::nullopt;
  }
  auto raw = roundScaled(product);
  if (!raw) return std::nullopt;
  DIZsensorValue v;
  v.type = type;
  mesh_actions::appendLittleEndian(v.encodedValue, *raw, 2);
  return v;
}

std::optional<DIZsensorValue> DIZsensorValue::encodeInteger(uint16_t type, int64_t value) {
  const auto* info = sensorTypeInfo(type);
  // A negative value is rejected before the unsigned cast, so -1 cannot wrap past the bound.
  if (value < 0 || static_cast<uint64_t>(value) > info->bound) return std::nullopt;
  DIZsensorValue v;
  v.type = type;
  mesh_actions::appendLittleEndian(v.encodedValue, static_cast<uint32_t>(value), info->size);
  return v;
}

std::optional<DIZsensorValue> DIZsensorValue::encodeLowByte(uint16_t type, uint16_t state) {
  DIZsensorValue v;
  v.type = type;
  v.encodedValue.push_back(static_cast<uint8_t>(state & 0xFF));
  return v;
}

std::optional<DIZsensorValue> DIZsensorValue::initWithExternalAirTemperature(double lowerKelvin,
                                                                             double upperTemperatureKelvin) {
  // Each bound is taken in single precision and scaled in single precision.
  DIZsensorValue v;
  v.type = 2;
  for (double kelvin : {lowerKelvin, upperTemperatureKelvin}) {
    if (!(std::fabs(kelvin) <= static_cast<double>(FLT_MAX))) return std::nullopt;
    // Unlike encodeScaled, each bound is narrowed to float and multiplied in float: 273.15 K gives
    // about 8740.8, rounded to 8741.
    auto raw = roundScaled(static_cast<float>(kelvin) * 32.0f);
    if (!raw) return std::nullopt;
    mesh_actions::appendLittleEndian(v.encodedValue, *raw, 2);
  }
  return v;
}

std::optional<uint32_t> DIZsensorValue::getValueSizeByType(uint16_t type) {
  const auto* info = sensorTypeInfo(type);
  if (!info) return std::nullopt;
  return info->size;
}

DIZsensorValue DIZsensorValue::initWithEncodedValue(uint16_t type, platform::ByteView encodedValue) {
  DIZsensorValue v;
  v.type = type;
  v.encodedValue.assign(encodedValue.begin(), encodedValue.end());
  return v;
}

std::optional<DIZsensorValue> DIZsensorValue::initWithTypeAndValue(uint16_t type, uint32_t value) {
  // Types 0 and above 252 are refused; a type of unknown size gets no bytes, and 0x12345678 with a
  // 2-byte type stores 0x78 0x56.
  if (type < 1 || type > 252) return std::nullopt;
  DIZsensorValue v;
  v.type = type;
  mesh_actions::appendLittleEndian(v.encodedValue, value, getValueSizeByType(type).value_or(0));
  return v;
}

void DIZsensorValue::initWithPayload(platform::ByteView payload, std::optional<DIZsensorValue>& sensor1,
                                     std::optional<DIZsensorValue>& sensor2) {
  if (payload.size() < 2) return;
  // Both slots are cleared only once the payload holds at least 2 bytes; a failed read below then
  // leaves a slot empty, not stale.
  sensor1.reset();
  sensor2.reset();
  // Reads one value at `offset`; moves past its bytes only when it was read.
  auto readValue = [&](uint16_t type, size_t& offset) -> std::optional<DIZsensorValue> {
    auto size = getValueSizeByType(type);
    // The subtraction cannot wrap: offset starts at 2, no more than the size, and only grows after
    // this check passes.
    if (!size || payload.size() - offset < *size) return std::nullopt;
    uint32_t raw = mesh_actions::readLittleEndian(payload, offset, *size);
    offset += *size;
    return initWithTypeAndValue(type, raw);
  };
  size_t offset = 2;
  // If the first type is unknown or its bytes are short, offset stays at 2 and the second type is
  // read from the bytes right after the first type.
  sensor1 = readValue(static_cast<uint16_t>(mesh_actions::readLittleEndian(payload, 0, 2)), offset);
  if (payload.size() - offset < 2) return;
  auto type2 = static_cast<uint16_t>(mesh_actions::readLittleEndian(payload, offset, 2));
  offset += 2;
  sensor2 = readValue(type2, offset);
}

std::optional<platform::Value::Map> DIZsensorValue::getValue() const {
  const auto* info = sensorTypeInfo(type);
  // A value shorter than its type's size is not a reading of that type.
  if (!info || encodedValue.size() < info->size) return std::nullopt;
  // Multiplies in float, then widens, so 9600 times 0.03125 (one 32nd) gives 300.0, reversing the
  // Kelvin encoding.
  auto scaled = [](uint32_t raw, float factor) { return static_cast<double>(static_cast<float>(raw) * factor); };
  if (info->encoding == SensorEncoding::KelvinRange) {
    return platform::Value::Map{
        {"value1", scaled(mesh_actions::readLittleEndian(encodedValue, 0, 2), 0.03125f)},
        {"units1", info->units},
        {"value2", scaled(mesh_actions::readLittleEndian(encodedValue, 2, 2), 0.03125f)},
        {"units2", info->units},
    };
  }
  uint32_t raw = mesh_actions::readLittleEndian(encodedValue, 0, info->size);
  platform::Value value;
  switch (info->encoding) {
    case SensorEncoding::Kelvin: value = scaled(raw, 0.03125f); break;
    case SensorEncoding::PartsPerMillion: value = scaled(raw, 0.000001f); break;
    case SensorEncoding::CentimetresPerSecond: value = scaled(raw, 0.01f); break;
    default: value = platform::Value(raw); break;
  }
  switch (info->check) {
    case mesh_actions::DecodeCheck::None: break;
    case mesh_actions::DecodeCheck::AtMost:
      if (raw > info->checkValue) return std::nullopt;
      break;
    case mesh_actions::DecodeCheck::OneOrTwo:
      if (raw != 1 && raw != 2) return std::nullopt;
      break;
    case mesh_actions::DecodeCheck::MultipleOf16:
      if (raw % 16 != 0) return std::nullopt;
      break;
  }
  return platform::Value::Map{{"value", std::move(value)}, {"units", info->units}};
}

platform::Bytes DIZsensorValue::getPayload() const {
  platform::Bytes payload;
  payload.reserve(2 + encodedValue.size());
  mesh_actions::appendLittleEndian(payload, type, 2);
  payload.insert(payload.end(), encodedValue.begin(), encodedValue.end());
  return payload;
}

platform::Value DIZsensorValue::toValue() const {
  return platform::Value::Map{{"type", static_cast<int>(type)}, {"encodedValue", encodedValue}};
}

std::optional<DIZsensorValue> DIZsensorValue::fromValue(const platform::Value& value) {
  auto type = value["type"].asInt();
  const auto* bytes = value["encodedValue"].asBytes();
  // Any type number from 0 to 0xFFFF is kept, whether or not the type table knows it, and the
  // bytes are not checked against its size.
  if (!value.isMap() || !type || *type < 0 || *type > 0xFFFF || !bytes) return std::nullopt;
  return initWithEncodedValue(static_cast<uint16_t>(*type), *bytes);
}
