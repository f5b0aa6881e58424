#pragma once
// The time model: set and read a device's time interval (0x75, 0x76 ->
// 0x77 with TID) and broadcast the current time to the whole mesh (0x7F to
// destination 0, sent five times with TTL 0, the transport's TTL restored
// afterwards). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class TimeModelApiDelegate {
 public:
  virtual ~TimeModelApiDelegate() = default;
  virtual void didGetTimeState(uint16_t /*deviceId*/, uint16_t /*timeInterval*/, std::optional<int> /*meshRequestId*/) {}
};

class TimeModelApi : public ModelApi<TimeModelApiDelegate> {
 public:
  static constexpr int kMinTimeZone = -48;  // quarter hours: UTC-12:00
  static constexpr int kMaxTimeZone = 56;   // UTC+14:00
  static constexpr int kBroadcastCount = 5;
  using Success = std::function<void(uint16_t, uint16_t timeInterval)>;

  static TimeModelApi& sharedInstance();
  TimeModelApi() : ModelApi("Time", "time") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  // The interval's low 16 bits travel on Bluetooth; the cloud gets it whole.
  std::optional<int> setState(uint16_t deviceId, uint32_t timeInterval, Success success, FailureBlock failure);
  std::optional<int> getState(uint16_t deviceId, Success success, FailureBlock failure);
  // The current time (low 6 bytes) and master flag (low byte) as the caller
  // gives them; absent ones are left out. Nothing is sent for a time zone
  // outside -48 to 56 or on the cloud bearer.
  void broadcastTimeWithCurrentTime(std::optional<uint64_t> currentTime, int timeZone,
                                    std::optional<unsigned> masterFlag);
  void callDelegate(uint16_t deviceId, uint16_t timeInterval, std::optional<int> meshRequestId);

 private:
  std::optional<int> sendRestState(const char* method, uint16_t deviceId, RestOperation op, Success success,
                                   FailureBlock failure);
};
