#pragma once
// The battery model: ask a device for its battery level and state (0x8300)
// and report the state it sends back (0x8301, TID last; its opcode is not
// examined). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class BatteryModelApiDelegate {
 public:
  virtual ~BatteryModelApiDelegate() = default;
  virtual void didGetBatteryState(uint16_t /*deviceId*/, uint8_t /*batteryLevel*/, uint8_t /*batteryState*/,
                                  std::optional<int> /*meshRequestId*/) {}
};

class BatteryModelApi : public ModelApi<BatteryModelApiDelegate> {
 public:
  using Success = std::function<void(uint16_t, uint8_t batteryLevel, uint8_t batteryState)>;

  static BatteryModelApi& sharedInstance();
  BatteryModelApi() : ModelApi("Battery", "battery") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> getState(uint16_t deviceId, Success success, FailureBlock failure);
  std::optional<int> getState(uint16_t deviceId) { return getState(deviceId, nullptr, nullptr); }
  void callDelegate(uint16_t deviceId, uint8_t batteryLevel, uint8_t batteryState, std::optional<int> meshRequestId);
};
