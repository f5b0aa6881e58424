/*
 * Sends the attention set message to a device and turns the state the device reports back into
 * calls of the request's success block and of every delegate. Off Bluetooth the request goes to
 * the cloud as a POST and the result arrives in the sendRest callback. On Bluetooth, assignBlocks
 * stores the blocks under an id, and handleResponse later finds that id again through the last
 * byte of the reply.
 */
#include "mesh/models/AttentionModelApi.hpp"

#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kAttentionSet = 0x8400;
constexpr size_t kAttentionStateLength = 6;  // opcode (2), attract, duration (2), TID
}  // namespace

AttentionModelApi& AttentionModelApi::sharedInstance() {
  return platform::ResettableSingleton<AttentionModelApi>::get();
}

std::optional<int> AttentionModelApi::setState(uint16_t deviceId, bool attractAttention, uint32_t duration,
                                               Success success, FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"AttractAttention", attractAttention ? 1 : 0}, {"Duration", duration}};
    return sendRest("setState", deviceId, {"set_state", "POST", std::nullopt, body, "state"}, std::move(failure),
                    [this, deviceId, success](const platform::Value::Map& e, int restId) {
                      // Cloud values are narrowed here, so an AttractAttention of 256 would reach
                      // success and the delegates as 0.
                      auto attract = static_cast<uint8_t>(intField(e, "AttractAttention"));
                      auto time = static_cast<uint16_t>(intField(e, "Duration"));
                      if (success) success(deviceId, attract, time);
                      callDelegate(deviceId, attract, time, restId);
                    });
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kAttentionSet, deviceId, {attractAttention ? 1 : 0, duration}), id, true);
  return id;
}

void AttentionModelApi::callDelegate(uint16_t deviceId, uint8_t attractAttention, uint16_t duration,
                                     std::optional<int> meshRequestId) {
  forEachDelegate(
      [&](AttentionModelApiDelegate& d) { d.didGetState(deviceId, attractAttention != 0, duration, meshRequestId); });
}

void AttentionModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (!longEnough(p, kAttentionStateLength)) return;
  uint8_t attract = p[2];
  // The duration is little-endian: bytes 0x2C then 0x01 give 300.
  auto duration = static_cast<uint16_t>(p[3] | (p[4] << 8));
  int tid = p.back();
  // The TID is the id that assignBlocks returned in setState. The success block runs first, then
  // the delegates, and only then are the request's blocks dropped.
  completeRequest<Success>(tid, deviceId, attract, duration);
  callDelegate(deviceId, attract, duration, tid);
  cleanBlocks(tid);
}
