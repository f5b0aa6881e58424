#pragma once
// The asset model: write and read an asset's state (0x40 set, 0x41 get ->
// STATE 0x42, TID last) and pass on its announcements (0x43). The side
// effects an asset would like observed are bits 0-4 (Light, Audio,
// Movement, Stationary, Human); a state without any of them is refused
// (1008). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/ModelApi.hpp"

struct AssetState {
  uint16_t interval = 0;
  uint16_t sideEffects = 0;
  uint16_t toDestinationId = 0;
  int8_t txPower = 0;
  uint8_t numAnnounces = 0;
  uint8_t announceInterval = 0;
};

class AssetModelApiDelegate {
 public:
  virtual ~AssetModelApiDelegate() = default;
  virtual void didGetAssetState(uint16_t /*deviceId*/, const AssetState& /*state*/) {}
  virtual void didGetAssetAnnounce(uint16_t /*deviceId*/, int8_t /*txPower*/, uint16_t /*frequency*/,
                                   uint16_t /*sideEffects*/) {}
};

class AssetModelApi : public ModelApi<AssetModelApiDelegate> {
 public:
  using Success = std::function<void(uint16_t deviceId, const AssetState& state)>;

  static AssetModelApi& sharedInstance();
  AssetModelApi() : ModelApi("Asset", "asset") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  void setStateRequest(uint16_t deviceId, const AssetState& state, Success success, FailureBlock failure);
  void getStateRequest(uint16_t deviceId, Success success, FailureBlock failure);

 private:
  void sendRestState(const char* operation, uint16_t deviceId, RestOperation op, bool toDelegates, Success success,
                     FailureBlock failure);
};
