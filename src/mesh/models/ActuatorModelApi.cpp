/*
 * Sends actuator requests either as REST calls or as mesh packets, depending on onBluetooth(). On
 * the mesh path, assignBlocks stores the callbacks under an id, and handleResponse later matches
 * replies by their trailing TID. A matched reply completes the stored success block, notifies the
 * delegates, then clears the blocks. REST replies are parsed into the same types and reach both
 * the success block and the delegates, but only when a success block was given.
 */
#include "mesh/models/ActuatorModelApi.hpp"

#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "mesh/models/SensorValueWire.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kActuatorGetTypes = 0x30, kActuatorTypes = 0x31, kActuatorSetValueUnacknowledged = 0x32, kActuatorSetValue = 0x33,
                   kActuatorGetValue = 0x34, kActuatorValueAck = 0x35;
// Types replies of 6 to 11 bytes ask readTypes for (length - 2) / 2 types, so 6 bytes asks for 2
// and 11 asks for 4; any other length asks for 0.
constexpr size_t kActuatorMinTypesLength = 6, kActuatorMaxTypesLength = 11;
}  // namespace

ActuatorModelApi& ActuatorModelApi::sharedInstance() { return platform::ResettableSingleton<ActuatorModelApi>::get(); }

// Starts at index 2, so a payload of two bytes or fewer gives an empty list.
platform::Value::Array ActuatorModelApi::encodeActuatorForRest(const platform::Bytes& payload) {
  platform::Value::Array list;
  for (size_t i = 2; i < payload.size(); ++i) list.emplace_back(static_cast<int>(payload[i]));
  return list;
}

std::optional<int> ActuatorModelApi::getTypes(uint16_t deviceId, uint16_t firstType, TypesSuccess success,
                                              FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"FirstType", mesh_models::restTypeIndex(firstType)}};
    return sendRest("getTypes", deviceId, {"get_types", "POST", std::nullopt, body, "types"}, std::move(failure),
                    [this, deviceId, success](const platform::Value::Map& e, int restId) {
                      if (!success) return;
                      auto types = mesh_models::typesFromRest(e, "Types");
                      success(deviceId, types);
                      forEachDelegate(
                          [&](ActuatorModelApiDelegate& d) { d.didGetActuatorTypes(deviceId, types, restId); });
                    });
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kActuatorGetTypes, deviceId, {firstType}), id, true);
  return id;
}

std::optional<int> ActuatorModelApi::setValue(uint16_t deviceId, const DIZsensorValue& value, ValueSuccess success,
                                              FailureBlock failure) {
  platform::Bytes payload = value.getPayload();
  // A type-0 value with no encoded bytes is refused without calling failure.
  if (value.type == 0 && value.encodedValue.empty()) return std::nullopt;
  if (!onBluetooth()) {
    platform::Value::Map body{{"Type", mesh_models::restTypeIndex(value.type)},
                              {"Value", mesh_models::restValue(value).value}};
    // The cloud is asked for an acknowledgement only when there is a success block to receive it.
    bool ack = success != nullptr;
    return sendRestValue("setValue", deviceId, {"set_value", "POST", ack, body, "value_ack"}, std::move(success),
                         std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // When assignBlocks gives an id, the acknowledged opcode goes out and the transmit waits for a
  // reply; otherwise 0x32 is sent and no answer is awaited.
  platform::Bytes message = createPacket(deviceId, id ? kActuatorSetValue : kActuatorSetValueUnacknowledged, 1);
  message.insert(message.end(), payload.begin(), payload.end());
  transmit(message, id, id.has_value());
  return id;
}

std::optional<int> ActuatorModelApi::getValue(uint16_t deviceId, uint16_t actuatorType, ValueSuccess success,
                                              FailureBlock failure) {
  // Type 0 is refused through the failure block before anything is sent, on either bearer.
  if (actuatorType == 0) {
    if (failure)
      failure(modelArgumentError(kModelErrorActuator, modelName(), "getValue",
                                 {{"getValue", "actuatorType cannot be DIZsensorType_Unused"}}));
    return std::nullopt;
  }
  if (!onBluetooth()) {
    platform::Value::Map body{{"Type", mesh_models::restTypeIndex(actuatorType)}};
    return sendRestValue("getValue", deviceId, {"get_value_ack", "POST", std::nullopt, body, "value_ack"},
                         std::move(success), std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kActuatorGetValue, deviceId, {actuatorType}), id, true);
  return id;
}

std::optional<int> ActuatorModelApi::sendRestValue(const char* operation, uint16_t deviceId, RestOperation op,
                                                   ValueSuccess success, FailureBlock failure) {
  return sendRest(operation, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& e, int restId) {
                    if (!success) return;
                    auto value = mesh_models::valueFromRest(e, "Type", "Value");
                    // A reply whose type and value cannot be read is dropped silently, leaving
                    // success and the delegates uncalled.
                    if (!value) return;
                    success(deviceId, *value);
                    forEachDelegate(
                        [&](ActuatorModelApiDelegate& d) { d.didGetActuatorValueAck(deviceId, *value, restId); });
                  });
}

void ActuatorModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  // A reply needs at least the opcode and the TID, which is always its last byte.
  if (p.size() < 2) return;
  const int tid = p.back();
  if (p[0] == kActuatorTypes) {
    size_t length = p.size();
    auto types = mesh_models::readTypes(p, length >= kActuatorMinTypesLength && length <= kActuatorMaxTypesLength ? (length - 2) / 2 : 0);
    completeRequest<TypesSuccess>(tid, deviceId, types);
    forEachDelegate([&](ActuatorModelApiDelegate& d) { d.didGetActuatorTypes(deviceId, types, tid); });
    // The blocks are cleared only after completeRequest has used them and the delegates have been
    // told.
    cleanBlocks(tid);
    return;
  }
  if (p[0] != kActuatorValueAck) return;
  auto values = mesh_models::readValuePairs(p);
  if (values.empty()) return;  // unknown size or too short: left to the time-out
  // Only the first value pair is reported, even if more were read.
  const DIZsensorValue& value = values.front();
  completeRequest<ValueSuccess>(tid, deviceId, value);
  forEachDelegate([&](ActuatorModelApiDelegate& d) { d.didGetActuatorValueAck(deviceId, value, tid); });
  cleanBlocks(tid);
}
