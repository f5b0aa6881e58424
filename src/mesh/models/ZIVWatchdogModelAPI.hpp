#pragma once
// The watchdog model: watchdog messages both ways (0x00: response size and
// random data, no TID) and a device's watchdog interval (0x01 set -> 0x02
// interval, TID last). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class ZIVWatchdogModelAPIDelegate {
 public:
  virtual ~ZIVWatchdogModelAPIDelegate() = default;
  virtual void didGetMessage(uint16_t /*deviceId*/, uint8_t /*rspSize*/, const platform::Bytes& /*randomData*/) {}
  virtual void didGetInterval(uint16_t /*deviceId*/, uint16_t /*interval*/, uint16_t /*activeAfterTime*/,
                              std::optional<int> /*meshRequestId*/) {}
};

class ZIVWatchdogModelAPI : public ModelApi<ZIVWatchdogModelAPIDelegate> {
 public:
  using IntervalSuccess = std::function<void(uint16_t deviceId, uint16_t interval, uint16_t activeAfterTime)>;

  static ZIVWatchdogModelAPI& sharedInstance();
  ZIVWatchdogModelAPI() : ModelApi("Watchdog", "watchdog") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  void setMessage(uint16_t deviceId, uint8_t rspSize, const platform::Bytes& randomData);
  std::optional<int> setInterval(uint16_t deviceId, uint16_t interval, uint16_t activeAfterTime,
                                 IntervalSuccess success, FailureBlock failure);
};
