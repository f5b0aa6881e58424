#pragma once
// The power model: get, set and toggle a device's or group's power state
// (0 Off, 1 On, 2 Standby, 3 OnFromStandby) and report the states devices
// send back (0x8905, TID last). The acknowledged opcode of a pair is sent
// exactly when a success block is given. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class PowerModelApiDelegate {
 public:
  virtual ~PowerModelApiDelegate() = default;
  virtual void didGetPowerState(uint16_t /*deviceId*/, uint8_t /*state*/, std::optional<int> /*meshRequestId*/) {}
};

class PowerModelApi : public ModelApi<PowerModelApiDelegate> {
 public:
  using Success = std::function<void(uint16_t deviceId, uint8_t state)>;

  static PowerModelApi& sharedInstance();
  PowerModelApi() : ModelApi("Power", "power") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> getState(uint16_t deviceId, Success success, FailureBlock failure);
  // Only the state's low 8 bits travel on Bluetooth; the cloud gets it whole.
  std::optional<int> setPowerState(uint16_t deviceId, unsigned state, Success success, FailureBlock failure);
  std::optional<int> togglePowerState(uint16_t deviceId, Success success, FailureBlock failure);
  void callDelegate(uint16_t deviceId, uint8_t state, std::optional<int> meshRequestId);

  // The forms without blocks. `acknowledged` is not read: without a success
  // block the unacknowledged opcode is sent.
  std::optional<int> getState(uint16_t deviceId) { return getState(deviceId, nullptr, nullptr); }
  std::optional<int> setPowerState(uint16_t deviceId, unsigned state, bool /*acknowledged*/) {
    return setPowerState(deviceId, state, nullptr, nullptr);
  }

 private:
  std::optional<int> sendRestState(const char* operation, uint16_t deviceId, RestOperation op, Success success,
                                   FailureBlock failure);
};
