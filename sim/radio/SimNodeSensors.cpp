/*
 * Keeps the sensor and actuator values of a simulated node and answers their messages through the
 * caller's Reply callback. Values sit in a map ordered by type, so type lists come out ascending.
 * The length of a write's value is the length already stored for that type, which is why the
 * constructor seeds three types. store walks a write's (type, value) pairs, and answerValues
 * builds the value list or the missing list. Each read and each acknowledged write ends with the
 * TID found after the fields it consumed.
 */
#include "sim/radio/SimNodeSensors.hpp"

namespace sim {

namespace {
enum : uint32_t {
  kSensorGetTypes = 0x20, kSensorTypes = 0x21, kSensorSetState = 0x22, kSensorGetState = 0x23, kSensorState = 0x24,
  kSensorSetValue = 0x25, kSensorSetValueUnack = 0x26, kSensorGetValue = 0x27, kSensorValue = 0x28,
  kSensorMissing = 0x29, kActuatorGetTypes = 0x30, kActuatorTypes = 0x31, kActuatorSetUnack = 0x32,
  kActuatorSet = 0x33, kActuatorGet = 0x34, kActuatorValueAck = 0x35,
};
// A types reply lists at most four types, 8 bytes before the TID.
constexpr size_t kMaxTypesListed = 4;

uint16_t sensorLe16(const platform::Bytes& a, size_t at) { return static_cast<uint16_t>(a[at] | (a[at + 1] << 8)); }
void sensorPut16(platform::Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
uint8_t sensorTid(const platform::Bytes& a, size_t fields) { return a.size() > fields ? a[fields] : 0; }
}  // namespace

SimNodeSensors::SimNodeSensors() {
  // These seeded lengths fix how many bytes a write consumes: 2 for types 1 and 3, and 1 for type
  // 4.
  values_[1] = {0x2A, 0x49};  // internal air temperature, 293.3 K
  values_[3] = {0x2A, 0x49};  // desired air temperature
  values_[4] = {45};          // internal humidity, 45 %
}

std::optional<platform::Bytes> SimNodeSensors::value(uint16_t type) const {
  auto it = values_.find(type);
  return it == values_.end() ? std::nullopt : std::optional<platform::Bytes>(it->second);
}

uint8_t SimNodeSensors::repeatInterval(uint16_t type) const {
  auto it = intervals_.find(type);
  return it == intervals_.end() ? 0 : it->second;
}

platform::Bytes SimNodeSensors::typesFrom(uint16_t first) const {
  platform::Bytes types;
  // Starts at the first type not below first, so a sender can page through the types. With the
  // seeds, asking from 0 gives [1,0, 3,0, 4,0].
  for (auto it = values_.lower_bound(first); it != values_.end() && types.size() < 2 * kMaxTypesListed; ++it)
    sensorPut16(types, it->first);
  return types;
}

std::vector<uint16_t> SimNodeSensors::store(const platform::Bytes& a, size_t& end) {
  std::vector<uint16_t> types;
  end = 0;
  while (end + 2 <= a.size()) {
    uint16_t type = sensorLe16(a, end);
    auto it = values_.find(type);
    // Stops at an unknown type or a value cut short, and whatever lies from end on is read as the
    // TID. Example: [0x04, 0x00, 0x32, 0x07] stores 0x32 for type 4 and leaves end at 3, so the
    // TID is 0x07.
    if (it == values_.end() || end + 2 + it->second.size() > a.size()) break;
    it->second.assign(a.begin() + static_cast<long>(end + 2), a.begin() + static_cast<long>(end + 2 + it->second.size()));
    // writes_ keeps the whole pair, type included.
    writes_.emplace_back(a.begin() + static_cast<long>(end), a.begin() + static_cast<long>(end + 2 + it->second.size()));
    types.push_back(type);
    end += 2 + it->second.size();
  }
  return types;
}

void SimNodeSensors::answerValues(uint16_t source, const std::vector<uint16_t>& types, uint8_t tid,
                                  uint32_t valueOpcode, const Reply& reply) const {
  platform::Bytes pairs, missing;
  for (uint16_t type : types) {
    auto v = value(type);
    platform::Bytes& into = v ? pairs : missing;
    sensorPut16(into, type);
    if (v) into.insert(into.end(), v->begin(), v->end());
  }
  // For a sensor read, one missing type turns the whole answer into the missing list, even when
  // other types were found. Actuator answers list only the types found. Nothing is sent when both
  // lists are empty.
  if (!missing.empty() && valueOpcode == kSensorValue) {
    missing.push_back(tid);
    reply(source, kSensorMissing, missing);
  } else if (!pairs.empty()) {
    pairs.push_back(tid);
    reply(source, valueOpcode, pairs);
  }
}

bool SimNodeSensors::handle(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply) {
  switch (opcode) {
    case kSensorGetTypes:
    case kActuatorGetTypes: {
      // The request names the first type to list, and the TID follows at index 2.
      if (a.size() < 2) return true;
      platform::Bytes types = typesFrom(sensorLe16(a, 0));
      types.push_back(sensorTid(a, 2));
      reply(source, opcode == kSensorGetTypes ? kSensorTypes : kActuatorTypes, types);
      return true;
    }
    case kSensorSetState:
    case kSensorGetState: {
      size_t fields = opcode == kSensorSetState ? 3 : 2;
      if (a.size() < fields) return true;
      uint16_t type = sensorLe16(a, 0);
      // Only a set changes the interval; a type never set reports 0.
      if (opcode == kSensorSetState) intervals_[type] = a[2];
      platform::Bytes state;
      sensorPut16(state, type);
      state.push_back(repeatInterval(type));
      state.push_back(sensorTid(a, fields));
      reply(source, kSensorState, state);
      return true;
    }
    case kSensorSetValue:
    case kSensorSetValueUnack:
    case kActuatorSet:
    case kActuatorSetUnack: {
      size_t end = 0;
      std::vector<uint16_t> types = store(a, end);
      // An acknowledged write answers only the types it stored, so a write with no known type
      // sends nothing.
      if (opcode == kSensorSetValue || opcode == kActuatorSet)
        answerValues(source, types, sensorTid(a, end), opcode == kSensorSetValue ? kSensorValue : kActuatorValueAck,
                     reply);
      return true;
    }
    case kSensorGetValue: {
      if (a.size() < 2) return true;
      // first type, then a second type and the TID when present
      std::vector<uint16_t> types = {sensorLe16(a, 0)};
      size_t fields = 2;
      // A three-byte request counts as one type followed by its TID.
      if (a.size() >= 4) {
        types.push_back(sensorLe16(a, 2));
        fields = 4;
      }
      answerValues(source, types, sensorTid(a, fields), kSensorValue, reply);
      return true;
    }
    case kActuatorGet:
      if (a.size() >= 2) answerValues(source, {sensorLe16(a, 0)}, sensorTid(a, 2), kActuatorValueAck, reply);
      return true;
    default:
      return false;
  }
}

}  // namespace sim
