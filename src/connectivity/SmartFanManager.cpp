/*
 * Builds fan frames and the records that carry them over the internet, picks the road to a fan,
 * and reads fan replies into state updates. Every command record comes from command() and differs
 * only in its op code. A set-state record also carries the frame's hex as payload.
 */
#include "connectivity/SmartFanManager.hpp"

#include <cmath>

#include "connectivity/FanFrames.hpp"
#include "platform/Singletons.hpp"

namespace {

WifiFanCommunication command(int opCode, const std::optional<std::string>& deviceUid,
                             const std::optional<std::string>& macAddress, double now) {
  // Every command is marked as going over Wi-Fi only. It carries an empty second provision and
  // source id, the fan's MAC address as destination, and the time rounded to whole seconds.
  WifiFanCommunication record;
  record.opCode = opCode;
  record.deviceUid = deviceUid;
  record.provision1 = WifiFanCommunication::kOnlyWifi;
  record.proision2 = "";
  record.sourceId = "";
  record.destinationId = macAddress;
  record.timestamp = std::round(now);
  return record;
}

}  // namespace

SmartFanManager& SmartFanManager::shared() { return platform::ResettableSingleton<SmartFanManager>::get(); }

platform::Bytes SmartFanManager::setStateFrame(uint8_t value) {
  // length follows the set-state frame's length.
  length = FanFrames::kSetStateLength;
  return FanFrames::setState(value);
}

std::string SmartFanManager::hexForm(platform::ByteView frame) { return platform::toHex(frame); }

FanRoad SmartFanManager::chooseRoad(int64_t meshDeviceId, const std::optional<std::string>& macAddress) {
  // A mesh device id of 1 or more chooses Bluetooth even when a MAC address is also known.
  // Otherwise a MAC address chooses the internet, and neither gives no road.
  if (meshDeviceId >= 1) return FanRoad::bluetooth;
  return macAddress ? FanRoad::internet : FanRoad::none;
}

WifiFanCommunication SmartFanManager::setStateCommand(platform::ByteView frame,
                                                      const std::optional<std::string>& deviceUid,
                                                      const std::optional<std::string>& macAddress, double now) {
  WifiFanCommunication record = command(WifiFanCommunication::kSetState, deviceUid, macAddress, now);
  record.payload = hexForm(frame);
  return record;
}

// Takes the MAC address before the device uid, the reverse of setStateCommand's order.
WifiFanCommunication SmartFanManager::deleteCommand(const std::optional<std::string>& macAddress,
                                                    const std::optional<std::string>& deviceUid, double now) {
  return command(WifiFanCommunication::kDelete, deviceUid, macAddress, now);
}

WifiFanCommunication SmartFanManager::rebootCommand(const std::optional<std::string>& macAddress,
                                                    const std::optional<std::string>& deviceUid, double now) {
  return command(WifiFanCommunication::kReboot, deviceUid, macAddress, now);
}

std::optional<FanStateUpdate> SmartFanManager::readFanReply(platform::ByteView frame, int64_t meshDeviceId,
                                                            const std::optional<std::string>& macAddress) {
  // A reply needs at least 4 bytes, the fan start byte, and a set-state or query-state kind;
  // anything else gives nothing.
  if (frame.size() < 4 || frame[0] != FanFrames::kStart ||
      (frame[2] != FanFrames::kSetState && frame[2] != FanFrames::kQueryState))
    return std::nullopt;
  if (meshDeviceId < 1 && !macAddress) return std::nullopt;
  FanStateUpdate update;
  update.meshDeviceId = meshDeviceId;
  // The MAC address identifies the fan only when it has no mesh device id.
  if (meshDeviceId < 1) update.macAddress = macAddress;
  const uint8_t value = frame[3];
  // Byte 3 equal to kPowerOff gives power off with the level left unset; any other value gives
  // power on at that level.
  if (value != kPowerOff) update.level = value;
  update.power = value == kPowerOff ? kPowerOff : kPowerOn;
  return update;
}
