#pragma once
// The bearer model: read and set the three 16-bit bearer bit fields of a
// device (relay active, enabled, promiscuous); both are answered by the
// state 0x8102 (TID last; its opcode is not examined). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class BearerModelApiDelegate {
 public:
  virtual ~BearerModelApiDelegate() = default;
  virtual void didGetBearerState(uint16_t /*deviceId*/, uint16_t /*bearerRelayActive*/, uint16_t /*bearerEnabled*/,
                                 uint16_t /*promiscuous*/, std::optional<int> /*meshRequestId*/) {}
};

class BearerModelApi : public ModelApi<BearerModelApiDelegate> {
 public:
  using Success = std::function<void(uint16_t, uint16_t relayActive, uint16_t enabled, uint16_t promiscuous)>;

  static BearerModelApi& sharedInstance();
  BearerModelApi() : ModelApi("Bearer", "bearer") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> getState(uint16_t deviceId, Success success, FailureBlock failure);
  // Each field's low 16 bits travel on Bluetooth; the cloud gets them whole.
  std::optional<int> setState(uint16_t deviceId, uint32_t bearerRelayActive, uint32_t bearerEnabled,
                              uint32_t promiscuous, Success success, FailureBlock failure);
  std::optional<int> getState(uint16_t deviceId) { return getState(deviceId, nullptr, nullptr); }
  std::optional<int> setState(uint16_t deviceId, uint32_t bearerRelayActive, uint32_t bearerEnabled,
                              uint32_t promiscuous) {
    return setState(deviceId, bearerRelayActive, bearerEnabled, promiscuous, nullptr, nullptr);
  }
  void callDelegate(uint16_t deviceId, uint16_t bearerRelayActive, uint16_t bearerEnabled, uint16_t promiscuous,
                    std::optional<int> meshRequestId);

 private:
  std::optional<int> sendRestState(const char* method, uint16_t deviceId, RestOperation op, Success success,
                                   FailureBlock failure);
};
