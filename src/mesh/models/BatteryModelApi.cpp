/*
 * Asks a device for its battery level and state and hands the two values to the request's success
 * block and to every delegate. Off Bluetooth this is a cloud GET. On Bluetooth it is an empty
 * model message whose reply is matched to the request by the TID in its last byte.
 */
#include "mesh/models/BatteryModelApi.hpp"

#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kBatteryGet = 0x8300;
constexpr size_t kBatteryStateLength = 5;  // opcode (2), level, state, TID
}  // namespace

BatteryModelApi& BatteryModelApi::sharedInstance() { return platform::ResettableSingleton<BatteryModelApi>::get(); }

std::optional<int> BatteryModelApi::getState(uint16_t deviceId, Success success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRest("getState", deviceId, {"get_state", "GET", std::nullopt, nullptr, "state"}, std::move(failure),
                    [this, deviceId, success](const platform::Value::Map& e, int restId) {
                      // Both cloud values are narrowed to a byte, so only the low eight bits of
                      // each survive.
                      auto level = static_cast<uint8_t>(intField(e, "BatteryLevel"));
                      auto state = static_cast<uint8_t>(intField(e, "BatteryState"));
                      if (success) success(deviceId, level, state);
                      callDelegate(deviceId, level, state, restId);
                    });
  auto id = assignBlocks(std::move(success), std::move(failure));
  // No parameters follow the opcode; only the request id ties the reply to this call.
  transmit(mesh_models::buildModelMessage(kBatteryGet, deviceId, {}), id, true);
  return id;
}

void BatteryModelApi::callDelegate(uint16_t deviceId, uint8_t batteryLevel, uint8_t batteryState,
                                   std::optional<int> meshRequestId) {
  forEachDelegate([&](BatteryModelApiDelegate& d) {
    d.didGetBatteryState(deviceId, batteryLevel, batteryState, meshRequestId);
  });
}

void BatteryModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (!longEnough(p, kBatteryStateLength)) return;
  int tid = p.back();
  // Byte 2 is the level and byte 3 is the state. For the payload {op, op, 80, 1, 7}, request 7
  // gets level 80 and state 1.
  completeRequest<Success>(tid, deviceId, p[2], p[3]);
  callDelegate(deviceId, p[2], p[3], tid);
  cleanBlocks(tid);
}
