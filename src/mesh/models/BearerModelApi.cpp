/*
 * Reads and sets a device's three bearer fields over the Bluetooth mesh or, when not on Bluetooth,
 * through a cloud REST call. Each public call picks the transport first. On Bluetooth it registers
 * the caller's blocks under a request id, transmits the model message and returns that id;
 * otherwise it hands a reply parser to sendRest. Both paths end with the caller's success block
 * and then every delegate, through callDelegate.
 */
#include "mesh/models/BearerModelApi.hpp"

#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kBearerSet = 0x8100, kBearerGet = 0x8101;
constexpr size_t kBearerStateLength = 9;  // opcode (2), three fields (2 each), TID
}  // namespace

BearerModelApi& BearerModelApi::sharedInstance() { return platform::ResettableSingleton<BearerModelApi>::get(); }

std::optional<int> BearerModelApi::getState(uint16_t deviceId, Success success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("getState", deviceId, {"get_state", "GET", std::nullopt, nullptr, "state"},
                         std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kBearerGet, deviceId, {}), id, true);
  return id;
}

// On the cloud path the three values go whole as named fields of a set_state POST. On Bluetooth
// they follow the 0x8100 opcode in the model message.
std::optional<int> BearerModelApi::setState(uint16_t deviceId, uint32_t bearerRelayActive, uint32_t bearerEnabled,
                                            uint32_t promiscuous, Success success, FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"BearerRelayActive", bearerRelayActive},
                              {"BearerEnabled", bearerEnabled},
                              {"BearerPromiscuous", promiscuous}};
    return sendRestState("setState", deviceId, {"set_state", "POST", std::nullopt, body, "state"},
                         std::move(success), std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kBearerSet, deviceId, {bearerRelayActive, bearerEnabled, promiscuous}), id,
           true);
  return id;
}

std::optional<int> BearerModelApi::sendRestState(const char* method, uint16_t deviceId, RestOperation op,
                                                 Success success, FailureBlock failure) {
  // Cloud reply: each field is read by name and cast to 16 bits. The caller's block runs before
  // the delegates, which get the REST id as their request id.
  return sendRest(method, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& e, int restId) {
                    auto relay = static_cast<uint16_t>(intField(e, "BearerRelayActive"));
                    auto enabled = static_cast<uint16_t>(intField(e, "BearerEnabled"));
                    auto promiscuous = static_cast<uint16_t>(intField(e, "BearerPromiscuous"));
                    if (success) success(deviceId, relay, enabled, promiscuous);
                    callDelegate(deviceId, relay, enabled, promiscuous, restId);
                  });
}

void BearerModelApi::callDelegate(uint16_t deviceId, uint16_t bearerRelayActive, uint16_t bearerEnabled,
                                  uint16_t promiscuous, std::optional<int> meshRequestId) {
  forEachDelegate([&](BearerModelApiDelegate& d) {
    d.didGetBearerState(deviceId, bearerRelayActive, bearerEnabled, promiscuous, meshRequestId);
  });
}

void BearerModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  // Replies shorter than 9 bytes are dropped, and no request is completed or cleaned.
  if (!longEnough(p, kBearerStateLength)) return;
  // Bytes 0 and 1 are skipped. Each field is little-endian, so bytes 0x01 0x02 give 0x0201.
  auto relay = static_cast<uint16_t>(p[2] | (p[3] << 8));
  auto enabled = static_cast<uint16_t>(p[4] | (p[5] << 8));
  auto promiscuous = static_cast<uint16_t>(p[6] | (p[7] << 8));
  int tid = p.back();
  completeRequest<Success>(tid, deviceId, relay, enabled, promiscuous);
  callDelegate(deviceId, relay, enabled, promiscuous, tid);
  // The stored blocks for this TID are removed only after both the success block and the delegates
  // have run.
  cleanBlocks(tid);
}
