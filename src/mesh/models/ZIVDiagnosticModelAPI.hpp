#pragma once
// The diagnostic model: a device's diagnostic state (0xEF40, no TID, sent
// over Bluetooth whatever the bearer) and its statistics (0xEF41 -> 0xEF42:
// type, 7 data bytes, TID last). It has no cloud form: a statistics request
// on the cloud bearer is refused (1014). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class ZIVDiagnosticModelAPIDelegate {
 public:
  virtual ~ZIVDiagnosticModelAPIDelegate() = default;
  virtual void didGetStats(uint16_t /*deviceId*/, uint8_t /*type*/, const platform::Bytes& /*data*/,
                           int /*meshRequestId*/) {}
};

class ZIVDiagnosticModelAPI : public ModelApi<ZIVDiagnosticModelAPIDelegate> {
 public:
  using StatsSuccess = std::function<void(uint16_t deviceId, uint8_t type, const platform::Bytes& data)>;

  static ZIVDiagnosticModelAPI& sharedInstance();
  ZIVDiagnosticModelAPI() : ModelApi("Diagnostic", "diagnostic") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> getStats(uint16_t deviceId, uint16_t flag, StatsSuccess success, FailureBlock failure);
  void setState(uint16_t deviceId, uint16_t flag, uint8_t mode, uint8_t rssi, uint8_t rssiBin);
};
