/*
 * Encodes and decodes a sensor or actuator value using the type table, and checks the arguments of
 * the action model. getJson converts the device manager's table to JSON and caches it for each
 * thread. findFormat turns a type number into its value format through three sections of that
 * JSON: the type's name from the "sensor_type" enumeration, that name's format name in
 * "sensor_type_formats", and the format object in "sensor_value_formats". Encode and decode both
 * require the format's "length" to be 1 to 4 bytes and apply inRange before they return anything,
 * while sizeForType only reports the length. The action checks do not use the table.
 */
#include "mesh/actions/RangeCheck.hpp"

#include <cmath>

#include "mesh/actions/LittleEndian.hpp"
#include "mesh/actions/NumberValue.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"

using platform::Bytes;
using platform::Json;
using platform::Value;

namespace {

// An action id passes only when its low byte lies in this closed range, so 0 and 33 to 255 fail.
constexpr uint32_t kMinActionId = 1;
constexpr uint32_t kMaxActionId = 32;
// The value is held in a uint32_t, so encode and decode refuse a format "length" above this
// instead of writing or reading it.
constexpr uint32_t kMaxValueLength = 4;  // bytes of a table-encoded value

// A JSON number's unsigned 32-bit value (integers wrap, reals truncate);
// nullopt for anything that is not a number.
std::optional<uint32_t> unsigned32(const Json& j) {
  // Unsigned integers are tested first and cut to their low 32 bits, so 4294967297 becomes 1.
  if (j.is_number_unsigned()) return static_cast<uint32_t>(j.get<uint64_t>());
  // Negative integers wrap, so -1 becomes 4294967295.
  if (j.is_number_integer()) return static_cast<uint32_t>(j.get<int64_t>());
  // Reals take the same conversion that the message dictionaries use: 2.9 gives 2, and -2.9
  // truncates to -2 and wraps to 4294967294.
  if (j.is_number_float()) return mesh_actions::unsignedValue(Value(j.get<double>()));
  return std::nullopt;
}

// Gives nullptr when `object` is not an object or lacks the key. Unlike at(), it never throws on a
// missing key.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The value format of `type`, walking the type names in the table's order.
const Json* findFormat(uint32_t type) {
  // With no table loaded, every type is unknown, so encode, decode and sizeForType all fail or
  // give 0.
  const Json* table = RangeCheck::getJson();
  if (!table) return nullptr;
  const Json* sensorType = member(*table, "sensor_type");
  const Json* names = sensorType ? member(*sensorType, "enumeration") : nullptr;
  const Json* typeFormats = member(*table, "sensor_type_formats");
  const Json* valueFormats = member(*table, "sensor_value_formats");
  if (!names || !names->is_object() || !typeFormats || !typeFormats->is_object() || !valueFormats ||
      !valueFormats->is_object())
    return nullptr;
  // The first enumeration entry whose number matches and whose format chain resolves is used. A
  // matching name with no string format name, or whose format is not an object, is skipped and the
  // search goes on. So when two names share a number, a later name can still supply the format.
  for (auto it = names->begin(); it != names->end(); ++it) {
    // An entry whose value is not a number yields nullopt and never matches.
    if (unsigned32(it.value()) != type) continue;
    const Json* formatName = member(*typeFormats, it.key().c_str());
    if (!formatName || !formatName->is_string()) continue;
    const Json* format = member(*valueFormats, formatName->get_ref<const std::string&>().c_str());
    if (format && format->is_object()) return format;
  }
  return nullptr;
}

// A missing or non-numeric "length" gives 0. Encode and decode refuse 0, and sizeForType reports
// it as unknown.
uint32_t formatLength(const Json& format) {
  const Json* length = member(format, "length");
  return length ? unsigned32(*length).value_or(0) : 0;
}

// "minimum" and "maximum" when both are there, else "enumeration" when it is
// there, else every value passes.
bool inRange(const Json& format, uint32_t value) {
  // Bounds are read as unsigned 32-bit values, so a minimum of -1 becomes 4294967295 and the range
  // test then fails for every value.
  const Json* minimum = member(format, "minimum");
  const Json* maximum = member(format, "maximum");
  auto lo = minimum ? unsigned32(*minimum) : std::nullopt;
  auto hi = maximum ? unsigned32(*maximum) : std::nullopt;
  // The range test needs both bounds. A format with only one of them falls through to the
  // enumeration test, or passes when it has no enumeration.
  if (lo && hi) return *lo <= value && value <= *hi;
  const Json* enumeration = member(format, "enumeration");
  // Only the enumeration's values are compared, not its keys. For example, {"off":0,"on":1}
  // accepts 0 and 1 and refuses 2.
  if (enumeration && enumeration->is_object()) {
    for (const auto& number : *enumeration)
      if (unsigned32(number) == value) return true;
    return false;
  }
  return true;
}

}  // namespace

// Returns nullptr while the manager holds a null table.
const nlohmann::ordered_json* RangeCheck::getJson() {
  // The device manager holds the one parsed table; its JSON form is kept
  // here until the manager's table changes.
  struct Cache {
    Value source;
    std::optional<Json> json;
  };
  // Each thread converts and keeps its own copy. A returned pointer refers to the calling thread's
  // copy.
  static thread_local Cache cache;
  const Value& current = DIZDeviceManager::sharedInstance().sensorActuatorTypes();
  // Conversion runs on the first call and whenever the manager's Value differs from the one last
  // converted. A null table leaves json empty, so the comparison is made again on each call until
  // a table appears.
  if (!cache.json || !(cache.source == current)) {
    cache.source = current;
    cache.json = current.isNull() ? std::optional<Json>() : std::optional<Json>(platform::jsonFromValue(current));
  }
  return cache.json ? &*cache.json : nullptr;
}

// Both arguments pass through unsignedValue. A real type such as 3.7 means type 3, and a null or
// non-numeric argument gives nullopt.
std::optional<Bytes> RangeCheck::encodeSensorActuatorType(const Value& typeNumber, const Value& valueNumber) {
  auto typeValue = mesh_actions::unsignedValue(typeNumber);
  auto value = mesh_actions::unsignedValue(valueNumber);
  if (!typeValue || !value) return std::nullopt;
  // Only the low 16 bits name the type, matching the 2-byte field written below. For example,
  // 65537 looks up type 1.
  auto type = static_cast<uint16_t>(*typeValue);
  const Json* format = findFormat(type);
  if (!format) return std::nullopt;
  uint32_t length = formatLength(*format);
  if (length < 1 || length > kMaxValueLength) return std::nullopt;

  const Json* multiplier = member(*format, "multiplier");
  // A positive numeric "multiplier" divides the value before it is stored, truncated toward zero.
  // Value 2500 with multiplier 100 stores 25, and with 0.5 it stores 5000. A zero, negative or
  // non-numeric multiplier is ignored.
  if (multiplier && multiplier->is_number() && multiplier->get<double>() > 0) {
    double scaled = std::trunc(static_cast<double>(*value) / multiplier->get<double>());
    // A quotient that no 32-bit value holds cannot be stored.
    if (!(scaled <= static_cast<double>(UINT32_MAX))) return std::nullopt;
    *value = static_cast<uint32_t>(scaled);
  }
  Bytes out;
  // The bytes are built before the range check, but nothing is returned unless the check passes.
  // The check sees the scaled value, not the caller's.
  mesh_actions::appendLittleEndian(out, type, 2);
  mesh_actions::appendLittleEndian(out, *value, length);
  if (!inRange(*format, *value)) return std::nullopt;
  return out;
}

std::optional<Bytes> RangeCheck::decodeSensorActuatorType(platform::ByteView data, Value* typeNumber,
                                                          Value* valueNumber, Value* sizeNumber) {
  // At least the 2 type bytes are needed. They are read low byte first, so 0x05 0x00 gives type 5.
  if (data.size() < 2) return std::nullopt;
  auto type = static_cast<uint16_t>(mesh_actions::readLittleEndian(data, 0, 2));
  auto rest = data.subspan(2);
  const Json* format = findFormat(type);
  if (!format) return std::nullopt;
  uint32_t length = formatLength(*format);
  // The value must be there in full; a shorter rest is refused, not over-read.
  if (length < 1 || length > kMaxValueLength || rest.size() < length) return std::nullopt;
  // The value is checked exactly as stored. No multiplier is applied here, unlike in encode.
  uint32_t value = mesh_actions::readLittleEndian(rest, 0, length);
  if (!inRange(*format, value)) return std::nullopt;
  if (typeNumber) *typeNumber = Value(type);
  if (valueNumber) *valueNumber = Value(value);
  if (sizeNumber) *sizeNumber = Value(length);
  // The type bytes are dropped. The result starts with the value and keeps any bytes after it.
  return Bytes(rest.begin(), rest.end());
}

uint32_t RangeCheck::sizeForType(uint16_t type) {
  // Type 0 is answered as unknown without consulting the table.
  if (type == 0) return 0;
  const Json* format = findFormat(type);
  return format ? formatLength(*format) : 0;
}

uint32_t RangeCheck::sizeForNumberType(const Value& typeNumber) {
  auto type = mesh_actions::unsignedValue(typeNumber);
  // The type is truncated to 16 bits, as in the encoder, so 65539 asks for type 3.
  return type ? sizeForType(static_cast<uint16_t>(*type)) : 0;
}

bool RangeCheck::rangecheck_actionId(const Value& actionId) {
  auto id = mesh_actions::unsignedValue(actionId);
  if (!id) return false;
  // Only the low byte counts. 257 (low byte 1) passes, 288 (low byte 32) passes, and 256 (low byte
  // 0) fails.
  uint32_t lowByte = *id & 0xFF;
  return lowByte >= kMinActionId && lowByte <= kMaxActionId;
}

bool RangeCheck::rangecheck_actionIds(const Value& actionIds) {
  const auto* ids = actionIds.asArray();
  // A non-array or an empty array fails. Otherwise every element must pass, and the first failure
  // ends the scan.
  if (!ids || ids->empty()) return false;
  for (const auto& id : *ids)
    if (!rangecheck_actionId(id)) return false;
  return true;
}

bool RangeCheck::rangecheck_absoluteTriggerTime(std::optional<double> date) {
  // The date is compared with the main run loop's current time. A date equal to now passes.
  return !date || *date >= platform::RunLoop::main().now();
}

// Every relative time passes, including null and negative values.
bool RangeCheck::rangecheck_relativeTriggerTime(const Value&) { return true; }

bool RangeCheck::rangecheck_recurringSeconds(const Value& recurringSeconds) {
  // A value that doubleOr cannot read counts as 0 and fails. Only values above zero pass, so 0.5
  // passes and 0 does not.
  return recurringSeconds.doubleOr(0) > 0;
}
