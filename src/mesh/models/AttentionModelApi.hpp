#pragma once
// The attention model: tell an associated device to start or stop
// attracting attention for a while (0x8400, always the one opcode) and
// report the state it sends back (0x8401, TID last; its opcode is not
// examined). It also serves the mesh core's attention pass-through.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

class AttentionModelApiDelegate {
 public:
  virtual ~AttentionModelApiDelegate() = default;
  virtual void didGetState(uint16_t /*deviceId*/, bool /*state*/, uint16_t /*duration*/,
                           std::optional<int> /*meshRequestId*/) {}
};

class AttentionModelApi : public ModelApi<AttentionModelApiDelegate> {
 public:
  // (device id, attract attention as received, duration)
  using Success = std::function<void(uint16_t, uint8_t, uint16_t)>;

  static AttentionModelApi& sharedInstance();
  AttentionModelApi() : ModelApi("Attention", "attention") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  // The duration's low 16 bits travel on Bluetooth; the cloud gets it whole.
  std::optional<int> setState(uint16_t deviceId, bool attractAttention, uint32_t duration, Success success,
                              FailureBlock failure);
  std::optional<int> setState(uint16_t deviceId, bool attractAttention, uint32_t duration) {
    return setState(deviceId, attractAttention, duration, nullptr, nullptr);
  }
  // Delegates get the attract value as a boolean (non-zero is yes).
  void callDelegate(uint16_t deviceId, uint8_t attractAttention, uint16_t duration, std::optional<int> meshRequestId);
};
