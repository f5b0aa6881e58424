/*
 * Builds sensor-model requests for type lists, a type's repeat interval, and one or two typed
 * values. Each request goes to the cloud through sendRest or to the mesh through assignBlocks and
 * transmit, depending on onBluetooth(). Arguments that cannot be sent are turned away by refuse,
 * which reports an argument error to the failure block and returns no id. The SensorValueWire
 * helpers decode replies from both paths, so type numbers are converted to and from the cloud's
 * index in one place. handleResponse dispatches on the first byte and completes the request filed
 * under the trailing TID. The missing-sensor report only reaches delegates before its TID is
 * cleaned.
 */
#include "mesh/models/SensorModelApi.hpp"

#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "mesh/models/SensorValueWire.hpp"
#include "platform/Singletons.hpp"

namespace {
// These opcodes are single bytes, compared directly with p[0] in handleResponse.
constexpr uint16_t kSensorGetTypes = 0x20, kSensorTypes = 0x21, kSensorSetState = 0x22, kSensorGetState = 0x23, kSensorState = 0x24,
                   kSensorSetValue = 0x25, kSensorSetValueUnacknowledged = 0x26, kSensorGetValue = 0x27, kSensorValue = 0x28,
                   kSensorMissing = 0x29;
constexpr size_t kSensorStateLength = 5;      // opcode, type (2), interval, TID
// Bounds the combined DIZsensorValue payloads that setValue appends after the packet header.
constexpr size_t kSensorMaxValuesLength = 8;  // both payloads together
constexpr const char* kSensorUnused = "sensorType cannot be DIZsensorType_Unused";
}  // namespace

SensorModelApi& SensorModelApi::sharedInstance() { return platform::ResettableSingleton<SensorModelApi>::get(); }

// Files the reason under the method's name with the sensor error code and model name. Without a
// failure block the refusal is silent. Either way nothing is transmitted and no id is returned.
std::optional<int> SensorModelApi::refuse(const char* method, const char* text, const FailureBlock& failure) const {
  if (failure) failure(modelArgumentError(kModelErrorSensor, modelName(), method, {{method, text}}));
  return std::nullopt;
}

std::optional<int> SensorModelApi::getTypes(uint16_t deviceId, uint16_t firstType, TypesSuccess success,
                                            FailureBlock failure) {
  if (!onBluetooth()) {
    // The cloud names types by its own index, so type 250 goes as 65, while ordinary types go
    // unchanged.
    platform::Value::Map body{{"FirstType", mesh_models::restTypeIndex(firstType)}};
    return sendRest("getTypes", deviceId, {"get_types", "POST", std::nullopt, body, "types"}, std::move(failure),
                    [this, deviceId, success](const platform::Value::Map& e, int restId) {
                      auto types = mesh_models::typesFromRest(e, "Types");
                      if (success) success(deviceId, types);
                      forEachDelegate([&](SensorModelApiDelegate& d) { d.didGetSensorTypes(deviceId, types, restId); });
                    });
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // A types request always wants a 0x21 reply, so it is sent acknowledged regardless of blocks.
  transmit(mesh_models::buildModelMessage(kSensorGetTypes, deviceId, {firstType}), id, true);
  return id;
}

std::optional<int> SensorModelApi::setState(uint16_t deviceId, uint16_t sensorType,
                                            std::optional<unsigned> repeatInterval, StateSuccess success,
                                            FailureBlock failure) {
  // Type 0 is refused before a bearer is chosen, so the cloud and Bluetooth paths fail alike.
  if (sensorType == 0) return refuse("setState", kSensorUnused, failure);
  if (!onBluetooth()) {
    // A missing interval is sent as 0 on both paths. The cloud gets the whole unsigned value,
    // widened to long long for the map.
    platform::Value::Map body{{"Type", mesh_models::restTypeIndex(sensorType)},
                              {"RepeatInterval", static_cast<long long>(repeatInterval.value_or(0))}};
    return sendRestState("setState", deviceId, {"set_state", "POST", std::nullopt, body, "state"}, std::move(success),
                         std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // Only the low byte survives, so interval 300 goes out as 44.
  auto interval = static_cast<uint8_t>(repeatInterval.value_or(0));
  transmit(mesh_models::buildModelMessage(kSensorSetState, deviceId, {sensorType, interval}), id, true);
  return id;
}

std::optional<int> SensorModelApi::getState(uint16_t deviceId, uint16_t sensorType, StateSuccess success,
                                            FailureBlock failure) {
  if (sensorType == 0) return refuse("getState", kSensorUnused, failure);
  if (!onBluetooth()) {
    platform::Value::Map body{{"Type", mesh_models::restTypeIndex(sensorType)}};
    return sendRestState("getState", deviceId, {"get_state", "POST", std::nullopt, body, "state"}, std::move(success),
                         std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kSensorGetState, deviceId, {sensorType}), id, true);
  return id;
}

std::optional<int> SensorModelApi::sendRestState(const char* operation, uint16_t deviceId, RestOperation op,
                                                 StateSuccess success, FailureBlock failure) {
  return sendRest(operation, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& e, int restId) {
                    // The cloud index is mapped back, for example 66 to 251, so the success block
                    // and delegates see mesh type numbers on both paths.
                    uint16_t type = mesh_models::typeFromRestIndex(intField(e, "Type"));
                    auto interval = static_cast<unsigned>(intField(e, "RepeatInterval"));
                    if (success) success(deviceId, type, interval);
                    forEachDelegate(
                        [&](SensorModelApiDelegate& d) { d.didGetSensorState(deviceId, type, interval, restId); });
                  });
}

std::optional<int> SensorModelApi::setValue(uint16_t deviceId, const std::optional<DIZsensorValue>& sensor1,
                                            const std::optional<DIZsensorValue>& sensor2, bool acknowledge,
                                            ValueSuccess success, FailureBlock failure) {
  const char* problem = nullptr;
  if (!sensor1 && !sensor2) problem = "sensor1 and sensor2 cannot be nil";
  if (sensor1 && !sensor1->getValue()) problem = "sensor1 is malformed";
  if (sensor2 && !sensor2->getValue()) problem = "sensor2 is malformed";
  // Payloads are joined with sensor1 first. This joined form is what Bluetooth sends, and it is
  // measured against the limit even when the cloud path is taken.
  platform::Bytes payloads;
  if (sensor1) payloads = sensor1->getPayload();
  if (sensor2) {
    platform::Bytes second = sensor2->getPayload();
    payloads.insert(payloads.end(), second.begin(), second.end());
  }
  // The size check only runs when no other reason was found, so a malformed value is reported as
  // malformed. Two 5-byte payloads total 10 and are refused.
  if (!problem && payloads.size() > kSensorMaxValuesLength)
    problem = "sensor1 and sensor2 together exceed the 8 bytes of one message";
  if (problem) return refuse("setValue", problem, failure);
  if (!onBluetooth()) {
    // restValue gives type 0 and a null list for an absent value, so a single value still fills
    // all four fields.
    mesh_models::RestValue first = mesh_models::restValue(sensor1), second = mesh_models::restValue(sensor2);
    platform::Value::Map body{{"Type", first.type}, {"Value", first.value}, {"Type2", second.type},
                              {"Value2", second.value}};
    return sendRestValues("setValue", deviceId, {"write_value", "POST", acknowledge, body, "value"},
                          std::move(success), std::move(failure));
  }
  // Without acknowledgement no blocks are filed and no id is returned, so the given success and
  // failure blocks are dropped on this path.
  auto id = acknowledge ? assignBlocks(std::move(success), std::move(failure)) : std::nullopt;
  // The payloads follow the header from createPacket as DIZsensorValue built them, rather than
  // going through buildModelMessage.
  platform::Bytes message = createPacket(deviceId, acknowledge ? kSensorSetValue : kSensorSetValueUnacknowledged, 1);
  message.insert(message.end(), payloads.begin(), payloads.end());
  transmit(message, id, acknowledge);
  return id;
}

std::optional<int> SensorModelApi::getValue(uint16_t deviceId, uint16_t sensorType1, uint16_t sensorType2,
                                            ValueSuccess success, FailureBlock failure) {
  // Only the first type must be a real type. A second type of 0 asks for a single value.
  if (sensorType1 == 0) return refuse("getValue", "sensor1 cannot be DIZsensorType_Unused", failure);
  if (!onBluetooth()) {
    platform::Value::Map body{{"Type", mesh_models::restTypeIndex(sensorType1)},
                              {"Type2", mesh_models::restTypeIndex(sensorType2)}};
    return sendRestValues("getValue", deviceId, {"read_value", "POST", std::nullopt, body, "value"},
                          std::move(success), std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // A second type of 0 is passed to buildModelMessage as nullopt rather than as a zero field.
  std::optional<uint16_t> second = sensorType2 ? std::optional<uint16_t>(sensorType2) : std::nullopt;
  transmit(mesh_models::buildModelMessage(kSensorGetValue, deviceId, {sensorType1, second}), id, true);
  return id;
}

std::optional<int> SensorModelApi::sendRestValues(const char* operation, uint16_t deviceId, RestOperation op,
                                                  ValueSuccess success, FailureBlock failure) {
  return sendRest(operation, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& e, int restId) {
                    // Each pair is added only when valueFromRest yields a value, so the list holds
                    // zero, one or two values in field order.
                    std::vector<DIZsensorValue> values;
                    if (auto v = mesh_models::valueFromRest(e, "Type", "Value")) values.push_back(*v);
                    if (auto v = mesh_models::valueFromRest(e, "Type2", "Value2")) values.push_back(*v);
                    if (success) success(deviceId, values);
                    forEachDelegate([&](SensorModelApiDelegate& d) { d.didGetSensorValue(deviceId, values, restId); });
                  });
}

void SensorModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  // Two bytes is the least that holds an opcode and a TID, and the last byte is always taken as
  // the TID.
  if (p.size() < 2) return;
  const int tid = p.back();
  const size_t length = p.size();
  switch (p[0]) {
    case kSensorTypes: {
      // The opcode and TID take 2 bytes and each type 2 more, so a 6-byte reply gives (6 - 2) / 2
      // = 2 types. Lengths outside 4 to 11 give none.
      auto types = mesh_models::readTypes(p, length >= 4 && length <= 11 ? (length - 2) / 2 : 0);
      completeRequest<TypesSuccess>(tid, deviceId, types);
      forEachDelegate([&](SensorModelApiDelegate& d) { d.didGetSensorTypes(deviceId, types, tid); });
      break;
    }
    case kSensorState: {
      // The layout is a little-endian type at bytes 1-2, a one-byte interval at 3, and the TID
      // last.
      if (!longEnough(p, kSensorStateLength)) return;
      auto type = static_cast<uint16_t>(p[1] | (p[2] << 8));
      unsigned interval = p[3];
      completeRequest<StateSuccess>(tid, deviceId, type, interval);
      forEachDelegate([&](SensorModelApiDelegate& d) { d.didGetSensorState(deviceId, type, interval, tid); });
      break;
    }
    case kSensorValue: {
      // readValuePairs stops at the TID or at a type of unknown size, so a damaged tail yields
      // fewer values.
      auto values = mesh_models::readValuePairs(p);
      completeRequest<ValueSuccess>(tid, deviceId, values);
      forEachDelegate([&](SensorModelApiDelegate& d) { d.didGetSensorValue(deviceId, values, tid); });
      break;
    }
    case kSensorMissing: {
      // Unlike the types reply, no byte is deducted for a TID. A 7-byte message asks for 3 types,
      // but readTypes stops before the last byte and returns 2.
      auto types = mesh_models::readTypes(p, (length - 1) / 2);
      // No success block is completed here. The delegates alone hear of the missing types, and
      // cleanBlocks then releases whatever is filed under the TID.
      forEachDelegate([&](SensorModelApiDelegate& d) { d.didGetSensorMissing(deviceId, types); });
      break;
    }
    default:
      // Unknown opcodes return before cleanBlocks, leaving any blocks filed under that TID in
      // place.
      return;
  }
  cleanBlocks(tid);
}
