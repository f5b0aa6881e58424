#pragma once
// The tuning model: a device's tuning statistics (0xEF02 -> stats 0xEF03,
// neither with a TID) and its tuning configuration (0xEF05 -> ack config
// 0xEF04, TID last). As stats carry no TID, a stats reply completes the
// oldest stats request still waiting for the device that sent it.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "mesh/models/ModelApi.hpp"

struct TuningStats {
  uint8_t partNumber = 0;
  uint16_t neighbourId1 = 0;
  uint8_t neighbourRate1 = 0, neighbourRssi1 = 0;
  uint16_t neighbourId2 = 0;
  uint8_t neighbourRate2 = 0, neighbourRssi2 = 0;
};

struct TuningConfig {
  unsigned numeratorHighTrafficNeighRatio = 0, numeratorNormalTrafficNeighRatio = 0, denominatorTrafficNeighRatio = 0,
           normalGoalValue = 0, highGoalValue = 0, currentScanDutyCycle = 0;  // low 8 bits travel on Bluetooth
};

class TuningModelApiDelegate {
 public:
  virtual ~TuningModelApiDelegate() = default;
  virtual void didGetTuningStats(uint16_t /*deviceId*/, const TuningStats& /*stats*/) {}
  virtual void didGetTuningConfig(uint16_t /*deviceId*/, const TuningConfig& /*config*/, int /*meshRequestId*/) {}
};

class TuningModelApi : public ModelApi<TuningModelApiDelegate> {
 public:
  using StatsSuccess = std::function<void(uint16_t deviceId, const TuningStats& stats)>;
  using ConfigSuccess = std::function<void(uint16_t deviceId, const TuningConfig& config)>;

  static TuningModelApi& sharedInstance();
  TuningModelApi() : ModelApi("Tuning", "tuning") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> tuningStatsRequest(uint16_t deviceId, const platform::Bytes& missingReplyParts,
                                        StatsSuccess success, FailureBlock failure);
  // `ackRequest` 0 or 1; any other value is refused on the cloud bearer,
  // which has no name for it (1014).
  std::optional<int> tuningSetConfig(uint16_t deviceId, const TuningConfig& config, unsigned ackRequest,
                                     ConfigSuccess success, FailureBlock failure);

 private:
  std::map<uint16_t, std::deque<int>> statsRequests_;  // device -> waiting stats requests, oldest first
};
