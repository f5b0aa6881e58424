/*
 * Converts sensor type lists and typed values between Bluetooth reply bytes, cloud reply maps and
 * cloud request fields. The byte readers take 16-bit little-endian types from offset 1 and stop
 * before the message's last byte, the TID. The cloud helpers rely on DIZsensorValue for each
 * type's value size. They map types to and from the cloud's index through restTypeIndex and
 * typeFromRestIndex.
 */
#include "mesh/models/SensorValueWire.hpp"

namespace mesh_models {

namespace {
// These are the only types whose cloud index differs from the type itself, and they map to 65, 66
// and 67.
constexpr uint16_t kWireFirstGenericTyped = 250, kWireLastGenericTyped = 252;
constexpr int kWireFirstGenericTypedIndex = 65;

uint16_t wireLe16(const platform::Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
}  // namespace

std::vector<uint16_t> readTypes(const platform::Bytes& reply, size_t count) {
  std::vector<uint16_t> types;
  // The condition offset + 2 < size keeps both bytes of a type before the final byte. A 6-byte
  // reply yields types at offsets 1 and 3 and never reads the TID at 5.
  for (size_t offset = 1; types.size() < count && offset + 2 < reply.size(); offset += 2)
    types.push_back(wireLe16(reply, offset));
  return types;
}

std::vector<DIZsensorValue> readValuePairs(const platform::Bytes& reply) {
  std::vector<DIZsensorValue> values;
  if (reply.size() < 4) return values;
  const size_t tid = reply.size() - 1;
  for (size_t offset = 1; offset + 2 <= tid;) {
    uint16_t type = wireLe16(reply, offset);
    auto size = DIZsensorValue::getValueSizeByType(type);
    // A type of unknown size cannot be stepped over, and a value reaching into the TID is
    // incomplete, so either ends the list.
    if (!size || offset + 2 + *size > tid) break;
    values.push_back(
        DIZsensorValue::initWithEncodedValue(type, platform::ByteView(reply).subspan(offset + 2, *size)));
    offset += 2 + *size;
  }
  return values;
}

int restTypeIndex(uint16_t type) {
  // For example, 251 gives 65 + 251 - 250 = 66.
  if (type >= kWireFirstGenericTyped && type <= kWireLastGenericTyped) return kWireFirstGenericTypedIndex + type - kWireFirstGenericTyped;
  return type;
}

uint16_t typeFromRestIndex(long long index) {
  // Indexes 65 to 67 go back to 250 to 252. Any other index is taken as the type itself, truncated
  // to 16 bits.
  if (index >= kWireFirstGenericTypedIndex && index < kWireFirstGenericTypedIndex + 3)
    return static_cast<uint16_t>(kWireFirstGenericTyped + index - kWireFirstGenericTypedIndex);
  return static_cast<uint16_t>(index);
}

RestValue restValue(const std::optional<DIZsensorValue>& value) {
  if (!value) return {};
  platform::Bytes payload = value->getPayload();
  // The first 2 payload bytes are the type, so 3 to 6 bytes means 1 to 4 value bytes. Only those
  // value bytes go into the list.
  if (payload.size() < 3 || payload.size() > 6) return {};
  platform::Value::Array bytes;
  for (size_t i = 2; i < payload.size(); ++i) bytes.emplace_back(static_cast<int>(payload[i]));
  return {restTypeIndex(wireLe16(payload, 0)), std::move(bytes)};
}

std::optional<DIZsensorValue> valueFromRest(const platform::Value::Map& element, const char* typeKey,
                                            const char* valueKey) {
  auto typeIt = element.find(typeKey);
  auto valueIt = element.find(valueKey);
  if (typeIt == element.end() || valueIt == element.end() || !valueIt->second.isArray()) return std::nullopt;
  auto index = typeIt->second.asInt();
  // A field that is not a number and an index of 0 both mean there is no value in this slot.
  if (!index || *index == 0) return std::nullopt;
  uint16_t type = typeFromRestIndex(*index);
  auto size = DIZsensorValue::getValueSizeByType(type);
  if (!size) return std::nullopt;
  const platform::Value::Array& list = *valueIt->second.asArray();
  // The buffer has the type's exact size. A short list is padded with 0, extra numbers are
  // ignored, and each number keeps its low byte.
  platform::Bytes encoded(*size, 0);
  for (size_t i = 0; i < encoded.size() && i < list.size(); ++i)
    if (auto n = list[i].asInt()) encoded[i] = static_cast<uint8_t>(*n);
  return DIZsensorValue::initWithEncodedValue(type, encoded);
}

std::vector<uint16_t> typesFromRest(const platform::Value::Map& element, const char* key) {
  std::vector<uint16_t> types;
  auto it = element.find(key);
  if (it == element.end() || !it->second.isArray()) return types;
  for (const platform::Value& v : *it->second.asArray())
    if (auto n = v.asInt()) types.push_back(typeFromRestIndex(*n));
  return types;
}

}  // namespace mesh_models
