/*
 * Builds and parses the configuration model's messages for one device at a time, using the
 * Bluetooth mesh when onBluetooth() holds and the cloud REST interface otherwise. Requests that
 * expect a reply store the caller's blocks under a request id (the private request helper on
 * Bluetooth, sendRest on the cloud). handleResponse later matches a reply by the TID in its last
 * byte, runs the success block and then the delegates, and cleans the blocks. setDeviceId and
 * resetDevice register no blocks. The reset signature is computed locally from the device hash and
 * DHM key before either transport is used.
 */
#include "mesh/models/ConfigModelApi.hpp"

#include <array>

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/ReversedHmacTail.hpp"
#include "mesh/models/ModelError.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kConfigReset = 0x04, kConfigSetDeviceId = 0x05, kConfigSetParameters = 0x06,
                   kConfigGetParameters = 0x07, kConfigParameters = 0x08, kConfigDiscover = 0x09,
                   kConfigDeviceIdentifier = 0x0A, kConfigGetInfo = 0x0B, kConfigInfo = 0x0C,
                   kConfigSetMessageParams = 0x12, kConfigGetMessageParams = 0x13, kConfigMessageParams = 0x14;
// Lengths from the opcode on, TID included where the reply has one.
constexpr size_t kResetLength = 9, kParametersLength = 9, kIdentifierLength = 10, kInfoLength = 3,
                 kMessageParamsLength = 5;
// Lengths in bytes of the reset signature, the hash it signs, the hash that setDeviceId takes, and
// the largest accepted DHM key.
constexpr size_t kSignatureLength = 8, kResetHashLength = 8, kDeviceIdHashLength = 4, kMaxDhmKeyLength = 24;
constexpr unsigned kInfoTypeCount = 9;   // 0 to 8 go to a device
constexpr unsigned kNamedInfoTypes = 7;  // 0 to 6 have names (dictionary keys, cloud names)
constexpr std::array<const char*, kNamedInfoTypes> kInfoKeys = {
    "DIZ_UUID_LOW", "DIZ_UUID_HIGH", "DIZ_MODEL_LOW", "DIZ_MODEL_HIGH", "DIZ_PRODUCT_IDENTIFIER", "DIZ_APPEARANCE",
    "DIZ_LAST_ETAG"};

// Wraps every argument check of this file in one model error, keyed by argument name, so one
// failure can report several bad arguments.
platform::Error configError(const char* method, platform::Value::Map checks) {
  return modelArgumentError(kModelErrorConfig, "Config", method, std::move(checks));
}

using E = platform::Value::Map;
long long field(const E& e, const char* key) { return ModelFrame::intField(e, key); }

// Cloud values arrive as wide integers and are cast to the callback's types, so a TxPower of -10
// stays -10 as an int8_t.
void deliverParameters(const ConfigModelApi::ParametersSuccess& success, uint16_t deviceId, const E& e) {
  if (success)
    success(deviceId, static_cast<uint16_t>(field(e, "TxInterval")), static_cast<uint16_t>(field(e, "TxDuration")),
            static_cast<uint8_t>(field(e, "RxDutyCycle")), static_cast<int8_t>(field(e, "TxPower")),
            static_cast<uint8_t>(field(e, "TTL")));
}

void deliverMessageParameters(const ConfigModelApi::MessageParametersSuccess& success, uint16_t deviceId, const E& e) {
  if (success)
    success(deviceId, static_cast<uint8_t>(field(e, "TxQueueSize")), static_cast<uint8_t>(field(e, "RelayRepeatCount")),
            static_cast<uint8_t>(field(e, "DeviceRepeatCount")));
}
}  // namespace

ConfigModelApi& ConfigModelApi::sharedInstance() { return platform::ResettableSingleton<ConfigModelApi>::get(); }

// Shared Bluetooth path for calls that await a reply: the blocks are stored before transmitting,
// so a reply can never arrive for an id that has no blocks.
template <typename Success>
std::optional<int> ConfigModelApi::request(const platform::Bytes& message, Success success, FailureBlock failure) {
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(message, id, true);
  return id;
}

std::optional<int> ConfigModelApi::getInfo(uint16_t deviceId, unsigned infoType, InfoSuccess success,
                                           FailureBlock failure) {
  // The range check runs on the low byte of infoType only.
  auto type = static_cast<uint8_t>(infoType);
  if (type >= kInfoTypeCount) {
    if (failure) failure(configError("getInfo", {{"infoType", "infoType must be in the range 0 to 8"}}));
    return std::nullopt;
  }
  if (!onBluetooth()) {
    // The cloud names only types 0 to 6; 7 and 8 are refused here rather
    // than sent as a request the cloud cannot read.
    if (type >= kNamedInfoTypes) {
      if (failure) failure(configError("getInfo", {{"infoType", "infoType 7 and 8 cannot be sent over the cloud"}}));
      return std::nullopt;
    }
    return sendRest("getInfo", deviceId, {"get_info", "POST", std::nullopt, E{{"Info", infoType}}, "info"},
                    std::move(failure), [this, deviceId, success](const E& e, int restId) {
                      auto info = static_cast<uint8_t>(field(e, "Info"));
                      platform::Bytes information = bytesField(e, "Information");
                      if (success) success(deviceId, info, information);
                      callDelegate(deviceId, info, information, restId);
                    });
  }
  // On Bluetooth the single type byte follows the 0x0B opcode, and the reply is handled by
  // handleInfo.
  return request(mesh_models::buildModelMessage(kConfigGetInfo, deviceId, {type}), std::move(success),
                 std::move(failure));
}

std::optional<int> ConfigModelApi::getParameters(uint16_t deviceId, ParametersSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRest("getParameters", deviceId, {"get_parameters", "GET", std::nullopt, nullptr, "parameters"},
                    std::move(failure),
                    [deviceId, success](const E& e, int) { deliverParameters(success, deviceId, e); });
  return request(mesh_models::buildModelMessage(kConfigGetParameters, deviceId, {}), std::move(success),
                 std::move(failure));
}

// Both paths carry the same five values. The success block gets the parameters as the device
// reports them back, not the values sent.
std::optional<int> ConfigModelApi::setParameters(uint16_t deviceId, uint32_t txInterval, uint32_t txDuration,
                                                 unsigned rxDutyCycle, int txPower, unsigned timeToLive,
                                                 ParametersSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    E body{{"TxInterval", txInterval}, {"TxDuration", txDuration}, {"RxDutyCycle", rxDutyCycle},
           {"TxPower", txPower},       {"TimeToLive", timeToLive}};
    return sendRest("setParameters", deviceId, {"set_parameters", "POST", std::nullopt, body, "parameters"},
                    std::move(failure),
                    [deviceId, success](const E& e, int) { deliverParameters(success, deviceId, e); });
  }
  return request(mesh_models::buildModelMessage(kConfigSetParameters, deviceId,
                                                {txInterval, txDuration, rxDutyCycle, txPower, timeToLive}),
                 std::move(success), std::move(failure));
}

// Only the Bluetooth path notifies didDiscoverDevice. The cloud path gives DeviceHash to the
// caller's block alone.
std::optional<int> ConfigModelApi::discoverDevice(uint16_t deviceId, DiscoverSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRest("discoverDevice", deviceId,
                    {"discover_device", "GET", std::nullopt, nullptr, "device_identifier"}, std::move(failure),
                    [deviceId, success](const E& e, int) {
                      if (success) success(deviceId, bytesField(e, "DeviceHash"));
                    });
  return request(mesh_models::buildModelMessage(kConfigDiscover, deviceId, {}), std::move(success),
                 std::move(failure));
}

std::optional<int> ConfigModelApi::getMessageParameters(uint16_t deviceId, MessageParametersSuccess success,
                                                        FailureBlock failure) {
  if (!onBluetooth())
    return sendRest("getMessageParameters", deviceId,
                    {"get_message_params", "GET", std::nullopt, nullptr, "message_params"}, std::move(failure),
                    [deviceId, success](const E& e, int) { deliverMessageParameters(success, deviceId, e); });
  return request(mesh_models::buildModelMessage(kConfigGetMessageParams, deviceId, {}), std::move(success),
                 std::move(failure));
}

// Same pattern as setParameters: the reply to either path delivers the three counts through
// deliverMessageParameters or the 0x14 handler.
std::optional<int> ConfigModelApi::setMessageParameters(uint16_t deviceId, unsigned txQueueSize,
                                                        unsigned relayRepeatCount, unsigned deviceRepeatCount,
                                                        MessageParametersSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    E body{{"TxQueueSize", txQueueSize}, {"RelayRepeatCount", relayRepeatCount},
           {"DeviceRepeatCount", deviceRepeatCount}};
    return sendRest("setMessageParameters", deviceId,
                    {"set_message_params", "POST", std::nullopt, body, "message_params"}, std::move(failure),
                    [deviceId, success](const E& e, int) { deliverMessageParameters(success, deviceId, e); });
  }
  return request(mesh_models::buildModelMessage(kConfigSetMessageParams, deviceId,
                                                {txQueueSize, relayRepeatCount, deviceRepeatCount}),
                 std::move(success), std::move(failure));
}

// Any hash that is not exactly 4 bytes fails before either transport is used, and nothing is sent.
std::optional<int> ConfigModelApi::setDeviceId(uint16_t deviceId, const platform::Bytes& deviceHash,
                                               uint16_t newDeviceId, FailureBlock failure) {
  if (deviceHash.size() != kDeviceIdHashLength) {
    if (failure) failure(configError("resetDevice", {{"deviceHash", "deviceHash should be 4 bytes"}}));
    return std::nullopt;
  }
  if (!onBluetooth()) {
    E body{{"DeviceID", newDeviceId}, {"DeviceHash", numberArray(deviceHash)}};
    return sendRest("setDeviceId", deviceId, {"set_device_identifier", "POST", std::nullopt, body, nullptr},
                    std::move(failure), nullptr);
  }
  // The hash is byte-reversed before it goes into the message. Because no blocks are stored and no
  // id is returned, the Bluetooth path always yields nullopt.
  transmit(mesh_models::buildModelMessage(kConfigSetDeviceId, deviceId, {DIZUtils::reverseData(deviceHash), newDeviceId}),
           std::nullopt, false);
  return std::nullopt;
}

// Both inputs are reversed first, and a missing key counts as empty. Every check is collected
// before failing, so a 30-byte key with a 7-byte hash reports both dhmKey and deviceHash in one
// error.
std::optional<platform::Bytes> ConfigModelApi::signature(const platform::Bytes& deviceHash,
                                                         const std::optional<platform::Bytes>& dhmKey,
                                                         const char* method, const FailureBlock& failure) {
  platform::Bytes hash = DIZUtils::reverseData(deviceHash);
  platform::Bytes key = DIZUtils::reverseData(dhmKey.value_or(platform::Bytes{}));
  E checks;
  if (key.empty() || key.size() > kMaxDhmKeyLength) checks["dhmKey"] = "dhmKey length should be 24";
  if (hash.size() != kResetHashLength) checks["deviceHash"] = "deviceHash should be 8 bytes";
  if (!checks.empty()) {
    if (failure) failure(configError(method, std::move(checks)));
    return std::nullopt;
  }
  // The 8 signature bytes come from reversedHmacTail over the reversed key and hash.
  platform::Bytes signature = reversedHmacTail(key, hash, kSignatureLength);
  // The DHM key is a secret of the device: it never reaches the log.
  MESH_LOG("deviceHash=" + platform::toHex(hash) + ", hashMac=" + platform::toHex(signature));
  return signature;
}

// Same checks and result as resetDevice, but nothing is sent. Errors name this method.
std::optional<platform::Bytes> ConfigModelApi::computeResetDeviceSignature(const platform::Bytes& deviceHash,
                                                                           const std::optional<platform::Bytes>& dhmKey,
                                                                           FailureBlock failure) {
  return signature(deviceHash, dhmKey, "computeResetDeviceSignature", failure);
}

void ConfigModelApi::resetDevice(uint16_t deviceId, const platform::Bytes& deviceHash,
                                 const std::optional<platform::Bytes>& dhmKey, FailureBlock failure) {
  // Signing comes first, so a bad hash or key reaches the failure block before any transport is
  // chosen.
  auto signed_ = signature(deviceHash, dhmKey, "resetDevice", failure);
  if (!signed_) return;
  if (!onBluetooth()) {
    // The cloud gets the signature as a number array, and no success handler is attached.
    sendRest("resetDevice", deviceId,
             {"reset_device", "POST", std::nullopt, E{{"Signature", numberArray(*signed_)}}, nullptr},
             std::move(failure), nullptr);
    return;
  }
  // Resent under a request id of its own until the retries run out: the
  // device leaves the network without answering.
  int id = DIZDeviceManager::sharedInstance().getMeshRequestId();
  transmit(mesh_models::buildModelMessage(kConfigReset, deviceId, {*signed_}), id, false);
}

std::optional<platform::Value::Map> ConfigModelApi::infoDictionary(const platform::Bytes& information, int type) {
  // Types 7 and 8 and negative types give nullopt. For example, type 2 gives {"DIZ_MODEL_LOW":
  // information}.
  if (type < 0 || type >= static_cast<int>(kNamedInfoTypes)) return std::nullopt;
  return E{{kInfoKeys[static_cast<size_t>(type)], information}};
}

void ConfigModelApi::callDelegate(uint16_t deviceId, uint8_t infoType, const platform::Bytes& information,
                                  std::optional<int> meshRequestId) {
  forEachDelegate([&](ConfigModelApiDelegate& d) { d.didGetDeviceInfo(deviceId, infoType, information, meshRequestId); });
}

// Dispatch is on the one-byte opcode at index 0. Empty payloads and unknown opcodes are ignored.
void ConfigModelApi::handleResponse(const platform::Bytes& p, uint16_t deviceId) {
  if (p.empty()) return;
  switch (p[0]) {
    case kConfigReset: {
      // A heard reset carries an 8-byte signature in bytes 1 to 8 and no TID, so it completes no
      // request and only reaches didGetResetDevice.
      if (!longEnough(p, kResetLength)) return;
      platform::Bytes signature(p.begin() + 1, p.begin() + 1 + kSignatureLength);
      forEachDelegate([&](ConfigModelApiDelegate& d) { d.didGetResetDevice(deviceId, signature); });
      return;
    }
    case kConfigParameters:
      return handleParameters(p, deviceId);
    case kConfigDeviceIdentifier: {
      if (!longEnough(p, kIdentifierLength)) return;
      // Bytes 1 to 8 are reversed back, the same reversal setDeviceId applies on the way out. The
      // TID is byte 9.
      platform::Bytes hash = DIZUtils::reverseData(platform::Bytes(p.begin() + 1, p.begin() + 9));
      int tid = p.back();
      completeRequest<DiscoverSuccess>(tid, deviceId, hash);
      forEachDelegate([&](ConfigModelApiDelegate& d) { d.didDiscoverDevice(deviceId, hash); });
      cleanBlocks(tid);
      return;
    }
    case kConfigInfo:
      return handleInfo(p, deviceId);
    case kConfigMessageParams: {
      if (!longEnough(p, kMessageParamsLength)) return;
      int tid = p.back();
      // Bytes 1 to 3 are the queue size and the two repeat counts. Byte 4 is the TID.
      completeRequest<MessageParametersSuccess>(tid, deviceId, p[1], p[2], p[3]);
      forEachDelegate([&](ConfigModelApiDelegate& d) { d.didGetMessageParameters(deviceId, p[1], p[2], p[3], tid); });
      cleanBlocks(tid);
      return;
    }
    default:
      return;
  }
}

void ConfigModelApi::handleParameters(const platform::Bytes& p, uint16_t deviceId) {
  if (!longEnough(p, kParametersLength)) return;
  // Layout: bytes 1-2 are txInterval and 3-4 are txDuration, both little-endian. Byte 5 is the RX
  // duty cycle, byte 6 the TX power, byte 7 the TTL and byte 8 the TID.
  auto txInterval = static_cast<uint16_t>(p[1] | (p[2] << 8));
  auto txDuration = static_cast<uint16_t>(p[3] | (p[4] << 8));
  uint8_t rxDutyCycle = p[5], ttl = p[7];
  // TX power is signed, so 0xF6 reads as -10.
  auto txPower = static_cast<int8_t>(p[6]);
  int tid = p.back();
  completeRequest<ParametersSuccess>(tid, deviceId, txInterval, txDuration, rxDutyCycle, txPower, ttl);
  forEachDelegate([&](ConfigModelApiDelegate& d) {
    d.didGetParameters(deviceId, txInterval, txDuration, rxDutyCycle, txPower, ttl, tid);
  });
  cleanBlocks(tid);
}

void ConfigModelApi::handleInfo(const platform::Bytes& p, uint16_t deviceId) {
  if (!longEnough(p, kInfoLength)) return;
  uint8_t type = p[1];
  // The information is every byte between the type and the TID. For example, 0C 01 AA BB 05 gives
  // type 1, information AA BB and TID 5. A 3-byte reply gives empty information.
  platform::Bytes information(p.begin() + 2, p.end() - 1);
  int tid = p.back();
  completeRequest<InfoSuccess>(tid, deviceId, type, information);
  callDelegate(deviceId, type, information, tid);
  cleanBlocks(tid);
}
