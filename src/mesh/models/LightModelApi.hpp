#pragma once
// The light model: level, colour (red, green, blue and the level carried in
// the colour's alpha), white level, colour temperature and power level, and
// the light states (0x8A08 with TID, 0x8A09 without) and white levels
// (0x8A0D with TID, 0x8A0E without) that devices send back. The acknowledged
// opcode of a pair goes out exactly when a success block is given; set white
// is the one pair whose acknowledged opcode is the lower (0x8A0A). Get state
// always carries a TID, with or without blocks. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "mesh/models/LightColor.hpp"
#include "mesh/models/ModelApi.hpp"

class LightModelApiDelegate {
 public:
  virtual ~LightModelApiDelegate() = default;
  virtual void didGetLightState(uint16_t /*deviceId*/, long long /*red*/, long long /*green*/, long long /*blue*/,
                                long long /*level*/, uint8_t /*powerState*/, uint32_t /*colorTemperature*/,
                                uint8_t /*supports*/, std::optional<int> /*meshRequestId*/) {}
  virtual void didGetWhiteLevel(uint16_t /*deviceId*/, uint8_t /*level*/) {}
};

class LightModelApi : public ModelApi<LightModelApiDelegate> {
 public:
  // (device id, colour, power state, colour temperature, supports)
  using StateSuccess = std::function<void(uint16_t, const LightColor&, uint8_t, uint32_t, uint8_t)>;
  // (device id, white level)
  using WhiteSuccess = std::function<void(uint16_t, uint8_t)>;

  static LightModelApi& sharedInstance();
  LightModelApi() : ModelApi("Light", "light") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;
  void callDelegate(uint16_t deviceId, const LightColor& color, uint8_t powerState, uint32_t colorTemperature,
                    uint8_t supports, std::optional<int> meshRequestId);

  std::optional<int> getState(uint16_t deviceId, StateSuccess success, FailureBlock failure);
  // A duration left out sends only the temperature.
  std::optional<int> setColorTemperature(uint16_t deviceId, uint32_t temperature, std::optional<uint32_t> duration,
                                         StateSuccess success, FailureBlock failure);
  std::optional<int> setColor(uint16_t deviceId, const LightColor& color, uint32_t duration, StateSuccess success,
                              FailureBlock failure);
  std::optional<int> setPowerLevel(uint16_t deviceId, unsigned powerState, unsigned level, uint32_t levelDuration,
                                   uint32_t sustain, uint32_t decay, StateSuccess success, FailureBlock failure);
  std::optional<int> setLevel(uint16_t deviceId, unsigned level, StateSuccess success, FailureBlock failure);
  std::optional<int> setWhite(uint16_t deviceId, unsigned level, uint32_t duration, WhiteSuccess success,
                              FailureBlock failure);
  std::optional<int> getWhite(uint16_t deviceId, WhiteSuccess success, FailureBlock failure);

  // The forms without blocks; `acknowledged` is not read.
  std::optional<int> getState(uint16_t deviceId) { return getState(deviceId, nullptr, nullptr); }
  std::optional<int> setColorTemperature(uint16_t deviceId, uint32_t temperature, std::optional<uint32_t> duration) {
    return setColorTemperature(deviceId, temperature, duration, nullptr, nullptr);
  }
  std::optional<int> setRgb(uint16_t deviceId, unsigned red, unsigned green, unsigned blue, unsigned level,
                            uint32_t duration, bool /*acknowledged*/) {
    return setColor(deviceId, LightColor::fromBytes(red, green, blue, level), duration, nullptr, nullptr);
  }
  std::optional<int> setLevel(uint16_t deviceId, unsigned level, bool /*acknowledged*/) {
    return setLevel(deviceId, level, nullptr, nullptr);
  }

 private:
  std::optional<int> sendRestState(const char* operation, uint16_t deviceId, RestOperation op, StateSuccess success,
                                   FailureBlock failure);
  std::optional<int> sendRestWhite(const char* operation, uint16_t deviceId, RestOperation op, WhiteSuccess success,
                                   FailureBlock failure);
  void handleState(const platform::Bytes& payload, uint16_t deviceId, std::optional<int> tid);
  void handleWhite(const platform::Bytes& payload, uint16_t deviceId, std::optional<int> tid);
};
