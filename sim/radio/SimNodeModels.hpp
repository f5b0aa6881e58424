#pragma once
// The model side of a simulated mesh device: the state a switch board or a
// batten keeps, and its answers to every model message of the power, light,
// data, config, group, attention, bearer, battery, ping, firmware and time
// models addressed to it (the sensor, actuator, action, beacon, proxy,
// tracker, asset, extension, tuning, watchdog and diagnostic models
// through SimNodeSensors, SimNodeActions, SimNodeBeacons and
// SimNodeMaintenance). A reply to a request that carried a TID ends with
// it; a request that carried none is answered with TID 0 where its reply
// has one, and acknowledged sets without a TID get no answer.
//
// Data: a received block (0x73) is kept and answered with the node's state
// frame: the same bytes back to the sender, or, for a node that plays a
// switch board or a batten, that device's answer (SimDeviceFrames); stream messages are acknowledged
// with the next sequence number expected (0x72) and a stream is kept once
// its closing flush arrives.
//
// Lives on the main run loop with its node.
#include <cstdint>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Bytes.hpp"
#include "sim/radio/SimDeviceFrames.hpp"
#include "sim/radio/SimNodeActions.hpp"
#include "sim/radio/SimNodeBeacons.hpp"
#include "sim/radio/SimNodeMaintenance.hpp"
#include "sim/radio/SimNodeSensors.hpp"

namespace sim {

class SimNodeModels {
 public:
  // One message the node sends back: parameters after the opcode, TID included.
  struct Outgoing {
    uint16_t destination;
    uint32_t opcode;
    platform::Bytes parameters;
  };
  struct LightState {
    uint8_t power = 0, level = 0, red = 0xFF, green = 0xFF, blue = 0xFF;
    uint16_t colorTemperature = 0x1388;
    uint8_t supports = 0x07;
    uint8_t white = 0;
  };
  struct RadioParameters {
    uint16_t txInterval = 100, txDuration = 20;
    uint8_t rxDutyCycle = 50;
    int8_t txPower = -10;
    uint8_t timeToLive = 7;
  };
  struct MessageParameters {
    uint8_t txQueueSize = 8, relayRepeatCount = 2, deviceRepeatCount = 3;
  };
  struct GroupSlot {
    uint8_t instance = 0;
    uint16_t groupId = 0;
  };

  // The replies to one message addressed to this node.
  std::vector<Outgoing> handle(uint16_t source, uint32_t opcode, const platform::Bytes& parameters);

  uint8_t powerState() const { return light_.power; }
  void setPowerState(uint8_t state) { light_.power = state; }
  uint8_t lightLevel() const { return light_.level; }
  LightState& light() { return light_; }
  RadioParameters& parameters() { return parameters_; }
  MessageParameters& messageParameters() { return messageParameters_; }
  // Identity information by info type.
  void setInfo(uint8_t type, platform::Bytes information) { info_[type] = std::move(information); }
  // The node's 8-byte device hash, most significant byte first.
  const platform::Bytes& deviceHash() const { return deviceHash_; }
  void setDeviceHash(platform::Bytes hash) { deviceHash_ = std::move(hash); }
  // Reset signatures received, in order.
  const std::vector<platform::Bytes>& resets() const { return resets_; }
  // (hash as sent, new id) of every set device identifier received.
  const std::vector<std::pair<platform::Bytes, uint16_t>>& deviceIdChanges() const { return deviceIdChanges_; }
  void setGroupCount(uint8_t model, uint8_t count) { groupCounts_[model] = count; }
  std::optional<GroupSlot> groupSlot(uint8_t model, uint8_t index) const;
  bool attracting() const { return attract_ != 0; }
  uint16_t attentionDuration() const { return attentionDuration_; }
  std::array<uint16_t, 3>& bearer() { return bearer_; }
  void setBattery(uint8_t level, uint8_t state) { battery_ = {level, state}; }
  // What a ping's answer reports of its arrival.
  void setPingReception(uint8_t ttl, uint8_t rssi) { ping_ = {ttl, rssi}; }
  void setFirmwareVersion(uint16_t major, uint16_t minor) { firmware_ = {major, minor}; }
  bool updateRequired() const { return updateRequired_; }
  uint16_t timeInterval() const { return timeInterval_; }
  // Blocks received, in order, and streams received whole.
  const std::vector<platform::Bytes>& blocks() const { return blocks_; }
  const std::vector<platform::Bytes>& streams() const { return streams_; }
  // The sensors and actuators, and the action slots.
  SimNodeSensors& sensors() { return sensors_; }
  SimNodeActions& actions() { return actions_; }
  SimNodeBeacons& beacons() { return beacons_; }
  SimNodeMaintenance& maintenance() { return maintenance_; }
  // The switch board or batten this node plays, if any.
  SimDeviceFrames& device() { return device_; }

 private:
  using Replies = std::vector<Outgoing>;
  bool handlePower(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out);
  bool handleLight(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out);
  bool handleData(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out);
  bool handleConfig(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out);
  bool handleGroup(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out);
  bool handleStatus(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out);
  platform::Bytes lightState() const;

  LightState light_;
  RadioParameters parameters_;
  MessageParameters messageParameters_;
  std::map<uint8_t, platform::Bytes> info_;
  platform::Bytes deviceHash_ = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  std::vector<platform::Bytes> resets_;
  std::vector<std::pair<platform::Bytes, uint16_t>> deviceIdChanges_;
  std::map<uint8_t, uint8_t> groupCounts_;
  std::map<std::pair<uint8_t, uint8_t>, GroupSlot> groupSlots_;
  uint8_t attract_ = 0;
  uint16_t attentionDuration_ = 0;
  std::array<uint16_t, 3> bearer_ = {0x0001, 0x0003, 0x0000};
  std::pair<uint8_t, uint8_t> battery_ = {90, 0x01};
  std::pair<uint8_t, uint8_t> ping_ = {255, 0xC4};
  std::pair<uint16_t, uint16_t> firmware_ = {1, 0};
  bool updateRequired_ = false;
  uint16_t timeInterval_ = 0;
  std::vector<platform::Bytes> blocks_;
  std::map<uint16_t, platform::Bytes> openStreams_;  // by sender
  std::vector<platform::Bytes> streams_;
  SimNodeSensors sensors_;
  SimNodeActions actions_;
  SimNodeBeacons beacons_;
  SimNodeMaintenance maintenance_;
  SimDeviceFrames device_;
};

}  // namespace sim
