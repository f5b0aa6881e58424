#pragma once
// The configuration model: a device's identity information, its radio and
// message parameters, the device hash behind a device id (discover), a new
// device id, and the reset that removes a device from the network, signed
// with the device's DHM key. Replies: parameters 0x08, device identifier
// 0x0A, info 0x0C, message parameters 0x14 (each with TID), and resets 0x04
// heard from the mesh. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class ConfigModelApiDelegate {
 public:
  virtual ~ConfigModelApiDelegate() = default;
  virtual void didGetDeviceInfo(uint16_t /*deviceId*/, uint8_t /*infoType*/, const platform::Bytes& /*information*/,
                                std::optional<int> /*meshRequestId*/) {}
  // Declared for callers; the model never calls it.
  virtual void didResetDevice(uint16_t /*deviceId*/, const platform::Bytes& /*deviceHash*/) {}
  virtual void didDiscoverDevice(uint16_t /*deviceId*/, const platform::Bytes& /*deviceHash*/) {}
  virtual void didGetParameters(uint16_t /*deviceId*/, uint16_t /*txInterval*/, uint16_t /*txDuration*/,
                                uint8_t /*rxDutyCycle*/, int8_t /*txPower*/, uint8_t /*timeToLive*/,
                                std::optional<int> /*meshRequestId*/) {}
  virtual void didGetMessageParameters(uint16_t /*deviceId*/, uint8_t /*txQueueSize*/, uint8_t /*relayRepeatCount*/,
                                       uint8_t /*deviceRepeatCount*/, std::optional<int> /*meshRequestId*/) {}
  virtual void didGetResetDevice(uint16_t /*deviceId*/, const platform::Bytes& /*signature*/) {}
};

class ConfigModelApi : public ModelApi<ConfigModelApiDelegate> {
 public:
  using InfoSuccess = std::function<void(uint16_t, uint8_t infoType, const platform::Bytes& information)>;
  using ParametersSuccess = std::function<void(uint16_t, uint16_t txInterval, uint16_t txDuration, uint8_t rxDutyCycle,
                                               int8_t txPower, uint8_t timeToLive)>;
  using DiscoverSuccess = std::function<void(uint16_t, const platform::Bytes& deviceHash)>;
  using MessageParametersSuccess =
      std::function<void(uint16_t, uint8_t txQueueSize, uint8_t relayRepeatCount, uint8_t deviceRepeatCount)>;

  static ConfigModelApi& sharedInstance();
  ConfigModelApi() : ModelApi("Config", "config") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  // Info types 0 to 8 (taken as an unsigned byte) are accepted.
  std::optional<int> getInfo(uint16_t deviceId, unsigned infoType, InfoSuccess success, FailureBlock failure);
  std::optional<int> getInfo(uint16_t deviceId, unsigned infoType) { return getInfo(deviceId, infoType, nullptr, nullptr); }
  std::optional<int> getParameters(uint16_t deviceId, ParametersSuccess success, FailureBlock failure);
  std::optional<int> setParameters(uint16_t deviceId, uint32_t txInterval, uint32_t txDuration, unsigned rxDutyCycle,
                                   int txPower, unsigned timeToLive, ParametersSuccess success, FailureBlock failure);
  std::optional<int> discoverDevice(uint16_t deviceId, DiscoverSuccess success, FailureBlock failure);
  std::optional<int> getMessageParameters(uint16_t deviceId, MessageParametersSuccess success, FailureBlock failure);
  std::optional<int> setMessageParameters(uint16_t deviceId, unsigned txQueueSize, unsigned relayRepeatCount,
                                          unsigned deviceRepeatCount, MessageParametersSuccess success,
                                          FailureBlock failure);
  // Gives the device with this 4-byte hash a new id; no reply is awaited.
  std::optional<int> setDeviceId(uint16_t deviceId, const platform::Bytes& deviceHash, uint16_t newDeviceId,
                                 FailureBlock failure);
  // Removes a device from the network with a reset signed by its DHM key
  // (1 to 24 bytes) over its 8-byte hash.
  void resetDevice(uint16_t deviceId, const platform::Bytes& deviceHash, const std::optional<platform::Bytes>& dhmKey,
                   FailureBlock failure);
  // The 8-byte reset signature: the last 8 bytes of HMAC-SHA256 keyed with
  // the reversed key over the reversed hash, byte 31 first.
  std::optional<platform::Bytes> computeResetDeviceSignature(const platform::Bytes& deviceHash,
                                                             const std::optional<platform::Bytes>& dhmKey,
                                                             FailureBlock failure);
  // {"DIZ_UUID_LOW" ... "DIZ_LAST_ETAG": information} for types 0 to 6.
  static std::optional<platform::Value::Map> infoDictionary(const platform::Bytes& information, int type);

  void callDelegate(uint16_t deviceId, uint8_t infoType, const platform::Bytes& information,
                    std::optional<int> meshRequestId);

 private:
  std::optional<platform::Bytes> signature(const platform::Bytes& deviceHash,
                                           const std::optional<platform::Bytes>& dhmKey, const char* method,
                                           const FailureBlock& failure);
  template <typename Success>
  std::optional<int> request(const platform::Bytes& message, Success success, FailureBlock failure);
  void handleParameters(const platform::Bytes& p, uint16_t deviceId);
  void handleInfo(const platform::Bytes& p, uint16_t deviceId);
};
