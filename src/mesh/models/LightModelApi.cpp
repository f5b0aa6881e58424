/*
 * Drives the light model's level, colour, power, colour temperature and white channels over either
 * bearer. On the cloud bearer each public request goes out as a REST operation, and its callback
 * in sendRestState or sendRestWhite decodes the reply. On Bluetooth the request stores its blocks
 * with assignBlocks and transmits a model message. Setters pick the acknowledged opcode only when
 * assignBlocks yields an id; otherwise they send the unacknowledged form. handleResponse sends
 * state and white replies, with or without a trailing TID, to handleState and handleWhite, which
 * complete the matching request and notify delegates.
 */
#include "mesh/models/LightModelApi.hpp"

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/models/ModelMessage.hpp"
#include "platform/Singletons.hpp"

namespace {
constexpr uint16_t kLightSetLevelUnacknowledged = 0x8A00, kLightSetLevel = 0x8A01, kLightSetRgbUnacknowledged = 0x8A02,
                   kLightSetRgb = 0x8A03, kLightSetPowerLevelUnacknowledged = 0x8A04, kLightSetPowerLevel = 0x8A05,
                   kLightSetColorTemp = 0x8A06, kLightGetState = 0x8A07, kLightState = 0x8A08,
                   kLightStateNoTid = 0x8A09, kLightSetWhite = 0x8A0A, kLightSetWhiteUnacknowledged = 0x8A0B,
                   kLightGetWhite = 0x8A0C, kLightWhite = 0x8A0D, kLightWhiteNoTid = 0x8A0E;
// From the opcode on: opcode (2), power, level, red, green, blue, temperature (2), supports.
constexpr size_t kLightStateLength = 10;
constexpr size_t kLightWhiteLength = 3;  // opcode (2), white level
}  // namespace

LightModelApi& LightModelApi::sharedInstance() { return platform::ResettableSingleton<LightModelApi>::get(); }

std::optional<int> LightModelApi::getState(uint16_t deviceId, StateSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("getState", deviceId, {"get_state", "GET", std::nullopt, nullptr, "state"},
                         std::move(success), std::move(failure));
  // The state query always carries a TID, so that its reply ends its resends.
  auto id = assignBlocks(std::move(success), std::move(failure));
  // When assignBlocks yields no id, one is taken from the device manager so the query still
  // carries a TID.
  if (!id) id = DIZDeviceManager::sharedInstance().getMeshRequestId();
  transmit(mesh_models::buildModelMessage(kLightGetState, deviceId, {}), id, true);
  return id;
}

std::optional<int> LightModelApi::setColorTemperature(uint16_t deviceId, uint32_t temperature,
                                                      std::optional<uint32_t> duration, StateSuccess success,
                                                      FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"ColorTemperature", temperature}};
    // TempDuration is added to the cloud body only when a duration is given. The Bluetooth message
    // passes the optional to buildModelMessage unchanged.
    if (duration) body["TempDuration"] = *duration;
    return sendRestState("setColorTemperature", deviceId, {"set_color_temp", "POST", std::nullopt, body, "state"},
                         std::move(success), std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // This setter always uses the acknowledged opcode and passes true, whether or not any blocks
  // were stored.
  transmit(mesh_models::buildModelMessage(kLightSetColorTemp, deviceId, {temperature, duration}), id, true);
  return id;
}

std::optional<int> LightModelApi::setColor(uint16_t deviceId, const LightColor& color, uint32_t duration,
                                           StateSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    // The cloud takes components truncated, while Bluetooth takes them rounded. Alpha 0.5 posts
    // Level 127 but sends 128, because 127.5 rounds up. Alpha carries the level.
    platform::Value::Map body{{"Level", LightColor::truncated(color.alpha)},
                              {"Red", LightColor::truncated(color.red)},
                              {"Green", LightColor::truncated(color.green)},
                              {"Blue", LightColor::truncated(color.blue)},
                              {"ColorDuration", duration}};
    // success is passed as a copy because the same argument list also tests it against nullptr.
    // Argument evaluation order is unspecified, so moving it could empty it before that test. The
    // third field records whether a success block was given.
    return sendRestState("setColor", deviceId, {"set_rgb", "POST", success != nullptr, body, "state"},
                         success, std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  // Parameters go alpha first, then red, green, blue and duration. With no id the unacknowledged
  // opcode is used, and transmit's last argument is false.
  auto message = mesh_models::buildModelMessage(
      id ? kLightSetRgb : kLightSetRgbUnacknowledged, deviceId,
      {LightColor::rounded(color.alpha), LightColor::rounded(color.red), LightColor::rounded(color.green),
       LightColor::rounded(color.blue), duration});
  transmit(message, id, id.has_value());
  return id;
}

std::optional<int> LightModelApi::setPowerLevel(uint16_t deviceId, unsigned powerState, unsigned level,
                                                uint32_t levelDuration, uint32_t sustain, uint32_t decay,
                                                StateSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"Power", powerState}, {"Level", level}, {"LevelDuration", levelDuration},
                              {"Sustain", sustain},  {"Decay", decay}};
    return sendRestState("setPowerLevel", deviceId, {"set_power_level", "POST", success != nullptr, body, "state"},
                         success, std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  auto message = mesh_models::buildModelMessage(id ? kLightSetPowerLevel : kLightSetPowerLevelUnacknowledged, deviceId,
                                                {powerState, level, levelDuration, sustain, decay});
  transmit(message, id, id.has_value());
  return id;
}

std::optional<int> LightModelApi::setLevel(uint16_t deviceId, unsigned level, StateSuccess success,
                                           FailureBlock failure) {
  if (!onBluetooth())
    return sendRestState("setLevel", deviceId,
                         {"set_level", "POST", success != nullptr, platform::Value::Map{{"Level", level}}, "state"},
                         success, std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(id ? kLightSetLevel : kLightSetLevelUnacknowledged, deviceId, {level}), id,
           id.has_value());
  return id;
}

std::optional<int> LightModelApi::setWhite(uint16_t deviceId, unsigned level, uint32_t duration,
                                           WhiteSuccess success, FailureBlock failure) {
  if (!onBluetooth()) {
    platform::Value::Map body{{"Level", level}, {"Duration", duration}};
    return sendRestWhite("setWhite", deviceId, {"set_white", "POST", success != nullptr, body, "white"},
                         success, std::move(failure));
  }
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(id ? kLightSetWhite : kLightSetWhiteUnacknowledged, deviceId,
                                          {level, duration}),
           id, id.has_value());
  return id;
}

std::optional<int> LightModelApi::getWhite(uint16_t deviceId, WhiteSuccess success, FailureBlock failure) {
  if (!onBluetooth())
    return sendRestWhite("getWhite", deviceId, {"get_white", "POST", std::nullopt, nullptr, "white"},
                         std::move(success), std::move(failure));
  auto id = assignBlocks(std::move(success), std::move(failure));
  transmit(mesh_models::buildModelMessage(kLightGetWhite, deviceId, {}), id, true);
  return id;
}

std::optional<int> LightModelApi::sendRestState(const char* operation, uint16_t deviceId, RestOperation op,
                                                StateSuccess success, FailureBlock failure) {
  return sendRest(operation, deviceId, std::move(op), std::move(failure),
                  [this, deviceId, success](const platform::Value::Map& e, int restId) {
                    // The cloud's byte fields become a LightColor, with Level as alpha.
                    // callDelegate then turns them back into bytes for the delegates.
                    auto color = LightColor::fromBytes(intField(e, "Red"), intField(e, "Green"),
                                                       intField(e, "Blue"), intField(e, "Level"));
                    auto power = static_cast<uint8_t>(intField(e, "Power"));
                    auto temperature = static_cast<uint32_t>(intField(e, "ColorTemperature"));
                    auto supports = static_cast<uint8_t>(intField(e, "Supports"));
                    if (success) success(deviceId, color, power, temperature, supports);
                    callDelegate(deviceId, color, power, temperature, supports, restId);
                  });
}

std::optional<int> LightModelApi::sendRestWhite(const char* operation, uint16_t deviceId, RestOperation op,
                                                WhiteSuccess success, FailureBlock failure) {
  // The cloud's white replies reach the success block only.
  return sendRest(operation, deviceId, std::move(op), std::move(failure),
                  [deviceId, success](const platform::Value::Map& e, int) {
                    // The level is cut to one byte. The REST id goes unused because no delegate is
                    // called.
                    if (success) success(deviceId, static_cast<uint8_t>(intField(e, "Level")));
                  });
}

void LightModelApi::callDelegate(uint16_t deviceId, const LightColor& color, uint8_t powerState,
                                 uint32_t colorTemperature, uint8_t supports, std::optional<int> meshRequestId) {
  forEachDelegate([&](LightModelApiDelegate& d) {
    // Delegates get integers again: each component times 255, truncated, so a colour built from
    // byte 200 reports 200.
    d.didGetLightState(deviceId, LightColor::truncated(color.red), LightColor::truncated(color.green),
                       LightColor::truncated(color.blue), LightColor::truncated(color.alpha), powerState,
                       colorTemperature, supports, meshRequestId);
  });
}

void LightModelApi::handleResponse(const platform::Bytes& payload, uint16_t deviceId) {
  // When replyOpcode yields nothing the reply is dropped. Opcodes not listed here are only logged.
  auto opcode = replyOpcode(payload);
  if (!opcode) return;
  switch (*opcode) {
    case kLightState:
      // The TID-carrying forms take the TID from the last byte. The NoTid forms pass none, so no
      // stored request is completed.
      return handleState(payload, deviceId, payload.back());
    case kLightStateNoTid:
      return handleState(payload, deviceId, std::nullopt);
    case kLightWhite:
      return handleWhite(payload, deviceId, payload.back());
    case kLightWhiteNoTid:
      return handleWhite(payload, deviceId, std::nullopt);
    default:
      logUnrecognised(*opcode);
  }
}

void LightModelApi::handleState(const platform::Bytes& p, uint16_t deviceId, std::optional<int> tid) {
  // A reply with a TID needs one more byte: 11 rather than 10 for state, and 4 rather than 3 for
  // white.
  if (!longEnough(p, kLightStateLength + (tid ? 1 : 0))) return;
  // The level at p[3] comes before the colour bytes and becomes alpha. Temperature is
  // little-endian in p[7] and p[8], so 4500 (0x1194) arrives as 94 11.
  LightColor color = LightColor::fromBytes(p[4], p[5], p[6], p[3]);
  uint8_t power = p[2], supports = p[9];
  auto temperature = static_cast<uint32_t>(p[7] | (p[8] << 8));
  // Only a reply with a TID reaches a stored success block. Delegates hear every state reply, with
  // or without a TID.
  if (tid) completeRequest<StateSuccess>(*tid, deviceId, color, power, temperature, supports);
  callDelegate(deviceId, color, power, temperature, supports, tid);
  cleanBlocks(tid);
}

void LightModelApi::handleWhite(const platform::Bytes& p, uint16_t deviceId, std::optional<int> tid) {
  if (!longEnough(p, kLightWhiteLength + (tid ? 1 : 0))) return;
  uint8_t level = p[2];
  if (tid) completeRequest<WhiteSuccess>(*tid, deviceId, level);
  // White delegates get no request id, unlike state delegates. The cloud white path calls no
  // delegate at all.
  forEachDelegate([&](LightModelApiDelegate& d) { d.didGetWhiteLevel(deviceId, level); });
  cleanBlocks(tid);
}
