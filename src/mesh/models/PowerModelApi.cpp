/*
 * Sends power get, set and toggle requests either as mesh model messages over Bluetooth or as
 * cloud REST operations. It then turns status replies from either path into success-block calls
 * and delegate notifications. Each request method first checks onBluetooth(). On the cloud path,
 * sendRestState wraps the reply handling. On Bluetooth, assignBlocks files the blocks under a
 * request id that handleResponse later finds by the reply's trailing TID. Both paths end in
 * callDelegate, so delegates hear every decoded state even when the caller gave no blocks.
 */
#include "mesh/models/PowerModelApi.hpp"

#include <cstdio>

#include "mesh/core/MeshLog.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
// Each acknowledged opcode is one above its unacknowledged partner, and 0x8905 is the only reply
// handleResponse accepts.
constexpr uint16_t kPowerSet = 0x8901, kPowerSetUnacknowledged = 0x8900, kPowerToggle = 0x8903,
                   kPowerToggleUnacknowledged = 0x8902, kPowerGet = 0x8904, kPowerStatus = 0x8905;
// handleResponse drops anything shorter, so payload[2] and payload.back() are always in range
// there.
constexpr size_t kPowerStatusLength = 4;  // opcode (2), state, TID
}  // namespace

PowerModelApi& PowerModelApi::sharedInstance() { return platform::ResettableSingleton<PowerModelApi>::get(); }

// A get always wants a status reply, so it is sent acknowledged whether or not blocks were given.
std::optional<int> PowerModelApi::getState(uint16_t deviceId, Success success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("getState", deviceId, {"get_state", "POST", std::nullopt, nullptr, "state"},
                         std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kPowerGet, deviceId, {}), id, true);
  return id;
}

std::optional<int> PowerModelApi::setPowerState(uint16_t deviceId, unsigned state, Success success,
                                                FailureBlock failure) {
  if (!onBluetooth()) {
    char line[80];
    std::snprintf(line, sizeof line, "Set Cloud Power. DeviceId=%04X State = %u", deviceId, state);
    MESH_LOG(line);
    // The cloud body carries the full unsigned state rather than the byte Bluetooth sends.
    platform::Value::Map body{{"State", state}, {"DeviceID", deviceId}};
    // Passing success != nullptr as the acknowledgement flag makes the cloud wait for a reply only
    // when there is a success block, matching the opcode choice on Bluetooth.
    return sendRestState("setPowerState", deviceId, {"set_state", "POST", success != nullptr, body, "state"},
                         success, std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // The opcode and the acknowledged flag passed to transmit both follow whether assignBlocks
  // returned an id.
  uint16_t opcode = id ? kPowerSet : kPowerSetUnacknowledged;
  // The cast keeps the low byte, so state 257 goes out as 1.
  transmit(mesh_models::buildModelMessage(opcode, deviceId, {static_cast<uint8_t>(state)}), id, id.has_value());
  return id;
}

std::optional<int> PowerModelApi::togglePowerState(uint16_t deviceId, Success success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("togglePowerState", deviceId,
                         {"toggle_state", "POST", success != nullptr, nullptr, "state"}, success,
                         std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(id ? kPowerToggle : kPowerToggleUnacknowledged, deviceId, {}), id,
           id.has_value());
  return id;
}

std::optional<int> PowerModelApi::sendRestState(const char* operation, uint16_t deviceId, RestOperation op,
                                                Success success, FailureBlock failure) {
  return sendRest(operation, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& element, int restId) {
                    auto state = static_cast<uint8_t>(intField(element, "State"));
                    if (success) success(deviceId, state);
                    callDelegate(deviceId, state, restId);
                  });
}

void PowerModelApi::callDelegate(uint16_t deviceId, uint8_t state, std::optional<int> meshRequestId) {
  forEachDelegate([&](PowerModelApiDelegate& d) { d.didGetPowerState(deviceId, state, meshRequestId); });
}

void PowerModelApi::handleResponse(const platform::Bytes& payload, uint16_t deviceId) {
  // Other opcodes and short payloads are ignored without touching any pending blocks.
  if (replyOpcode(payload) != kPowerStatus || !longEnough(payload, kPowerStatusLength)) return;
  uint8_t state = payload[2];
  int tid = payload.back();
  // cleanBlocks comes last, so the TID's entry is released only after the success block and the
  // delegates have run.
  completeRequest<Success>(tid, deviceId, state);
  callDelegate(deviceId, state, tid);
  cleanBlocks(tid);
}
