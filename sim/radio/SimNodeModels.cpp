/*
 * Answers every model message addressed to a simulated node and keeps the state those messages
 * read or change. handle offers the message to six private handlers in turn, stopping at the first
 * that claims the opcode. It then offers it to the sensors, actions, beacons and maintenance
 * members through an add callback that appends to the same list. Each handler returns false only
 * for an opcode it does not own. Replies go to the sender, and most end with the request's TID,
 * which tidAfter takes from the byte after the request's fields. State set here, such as light,
 * parameters, group slots and streams, persists across calls.
 */
#include "sim/radio/SimNodeModels.hpp"

#include <algorithm>

namespace sim {
namespace {

// Requests, by model.
enum : uint32_t {
  kNodePowerSetUnack = 0x8900, kNodePowerSet = 0x8901, kNodePowerToggleUnack = 0x8902, kNodePowerToggle = 0x8903,
  kNodePowerGet = 0x8904,
  kNodeLightSetLevelUnack = 0x8A00, kNodeLightSetLevel = 0x8A01, kNodeLightSetRgbUnack = 0x8A02,
  kNodeLightSetRgb = 0x8A03, kNodeLightSetPowerLevelUnack = 0x8A04, kNodeLightSetPowerLevel = 0x8A05,
  kNodeLightSetColorTemp = 0x8A06, kNodeLightGet = 0x8A07, kNodeLightSetWhite = 0x8A0A,
  kNodeLightSetWhiteUnack = 0x8A0B, kNodeLightGetWhite = 0x8A0C,
  kNodeStreamFlush = 0x70, kNodeStreamSend = 0x71, kNodeBlockSend = 0x73,
  kNodeReset = 0x04, kNodeSetDeviceId = 0x05, kNodeSetParameters = 0x06, kNodeGetParameters = 0x07,
  kNodeDiscover = 0x09, kNodeGetInfo = 0x0B, kNodeSetMessageParams = 0x12, kNodeGetMessageParams = 0x13,
  kNodeGroupGetCount = 0x0D, kNodeGroupSet = 0x0F, kNodeGroupGet = 0x10,
  kNodeAttentionSet = 0x8400, kNodeBearerSet = 0x8100, kNodeBearerGet = 0x8101, kNodeBatteryGet = 0x8300,
  kNodePing = 0x8200, kNodeFirmwareGetVersion = 0x78, kNodeFirmwareUpdateRequired = 0x7A, kNodeTimeSet = 0x75,
  kNodeTimeGet = 0x76,
};
// Replies.
enum : uint32_t {
  kNodePowerState = 0x8905, kNodeLightState = 0x8A08, kNodeLightWhite = 0x8A0D, kNodeStreamReceived = 0x72,
  kNodeParameters = 0x08, kNodeDeviceIdentifier = 0x0A, kNodeInfo = 0x0C, kNodeMessageParams = 0x14,
  kNodeGroupCount = 0x0E, kNodeGroupId = 0x11, kNodeAttentionState = 0x8401, kNodeBearerState = 0x8102,
  kNodeBatteryState = 0x8301, kNodePingResponse = 0x8201, kNodeFirmwareVersion = 0x79,
  kNodeFirmwareUpdateAcknowledged = 0x7B, kNodeTimeState = 0x77,
};

// The TID of a request whose fields are `fields` bytes long: the byte after
// them, or 0 when the sender added none.
uint8_t tidAfter(const platform::Bytes& parameters, size_t fields) {
  // Example: a power set [0x01, 0x2A] with fields 1 gives TID 0x2A; [0x01] alone gives 0.
  return parameters.size() > fields ? parameters[fields] : 0;
}
// Little-endian: bytes [0x88, 0x13] at 0 read as 0x1388. Every caller checks the size first, so at
// + 1 is in range.
uint16_t le16(const platform::Bytes& a, size_t at) { return static_cast<uint16_t>(a[at] | (a[at + 1] << 8)); }
void putLe16(platform::Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// The TID becomes the last byte, where every reply here that carries one expects it.
platform::Bytes withTid(platform::Bytes fields, uint8_t tid) {
  fields.push_back(tid);
  return fields;
}

}  // namespace

std::vector<SimNodeModels::Outgoing> SimNodeModels::handle(uint16_t source, uint32_t opcode,
                                                           const platform::Bytes& parameters) {
  Replies out;
  // The first handler to return true ends this chain. The second chain below runs regardless, so
  // an opcode claimed here is still offered to the sensors and the other member models.
  handlePower(source, opcode, parameters, out) || handleLight(source, opcode, parameters, out) ||
      handleData(source, opcode, parameters, out) || handleConfig(source, opcode, parameters, out) ||
      handleGroup(source, opcode, parameters, out) || handleStatus(source, opcode, parameters, out);
  // Turns the Reply callback the member models use into an entry on the same out list, so their
  // replies follow any from the first chain.
  auto add = [&out](uint16_t destination, uint32_t replyOpcode, platform::Bytes p) {
    out.push_back({destination, replyOpcode, std::move(p)});
  };
  sensors_.handle(source, opcode, parameters, add) || actions_.handle(source, opcode, parameters, add) ||
      beacons_.handle(source, opcode, parameters, add) || maintenance_.handle(source, opcode, parameters, add);
  return out;
}

bool SimNodeModels::handlePower(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out) {
  // state(fields) reads light_.power at call time, so a set or toggle reports the value after its
  // change.
  auto state = [&](size_t fields) {
    out.push_back({source, kNodePowerState, withTid({light_.power}, tidAfter(a, fields))});
  };
  switch (opcode) {
    case kNodePowerSetUnack:
      // An empty unacknowledged set changes nothing but is still claimed.
      if (!a.empty()) light_.power = a[0];
      return true;
    case kNodePowerSet:
      // An empty acknowledged set is claimed and gets no answer.
      if (a.empty()) return true;
      light_.power = a[0];
      state(1);
      return true;
    case kNodePowerToggleUnack:
    case kNodePowerToggle:
      // Any nonzero power counts as on, so toggling 0x05 gives 0 and toggling 0 gives 1.
      light_.power = light_.power ? 0 : 1;
      if (opcode == kNodePowerToggle) state(0);
      return true;
    case kNodePowerGet:
      state(0);
      return true;
    default:
      return false;
  }
}

// Eight bytes: power, level, red, green, blue, then the colour temperature little-endian (the
// default 0x1388 goes out as 0x88, 0x13), then supports. The white value is not included.
platform::Bytes SimNodeModels::lightState() const {
  platform::Bytes s = {light_.power, light_.level, light_.red, light_.green, light_.blue};
  putLe16(s, light_.colorTemperature);
  s.push_back(light_.supports);
  return s;
}

bool SimNodeModels::handleLight(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out) {
  // The number of field bytes of each light request; a set answered with the
  // light state carries the TID after them.
  size_t fields = 0;
  switch (opcode) {
    case kNodeLightSetLevelUnack:
    case kNodeLightSetLevel:
      fields = 1;
      // A set that is too short is claimed and dropped: the light is unchanged and nothing is
      // sent.
      if (a.size() < fields) return true;
      light_.level = a[0];
      break;
    case kNodeLightSetRgbUnack:
    case kNodeLightSetRgb:
      fields = 6;
      if (a.size() < fields) return true;
      // Only the first four bytes are stored; the six-byte field count still places the TID at
      // index 6.
      light_.level = a[0], light_.red = a[1], light_.green = a[2], light_.blue = a[3];
      break;
    case kNodeLightSetPowerLevelUnack:
    case kNodeLightSetPowerLevel:
      fields = 8;
      if (a.size() < fields) return true;
      light_.power = a[0], light_.level = a[1];
      break;
    case kNodeLightSetColorTemp:
      // The duration may be left out: 2 bytes, 3 with a TID, 4, 5 with a TID.
      if (a.size() < 2) return true;
      light_.colorTemperature = le16(a, 0);
      // Example: [0x88, 0x13, 0x07] has 3 bytes and is answered with TID 0x07. Two or four bytes
      // mean no TID and get no answer, yet the temperature is still stored.
      if (a.size() == 3 || a.size() >= 5) out.push_back({source, kNodeLightState, withTid(lightState(), a.back())});
      return true;
    // A get changes nothing and falls to the state answer with fields 0, so its TID is the first
    // byte.
    case kNodeLightGet:
      break;
    case kNodeLightSetWhite:
    case kNodeLightSetWhiteUnack:
      if (a.size() < 3) return true;
      light_.white = a[0];
      // The white set has three field bytes, so its TID is at index 3. The unacknowledged form
      // stores the value and never answers.
      if (opcode == kNodeLightSetWhite) out.push_back({source, kNodeLightWhite, {light_.white, tidAfter(a, 3)}});
      return true;
    case kNodeLightGetWhite:
      out.push_back({source, kNodeLightWhite, {light_.white, tidAfter(a, 0)}});
      return true;
    default:
      return false;
  }
  // Unacknowledged sets that reach here have already stored their change and send nothing.
  bool acknowledged = opcode == kNodeLightGet || opcode == kNodeLightSetLevel || opcode == kNodeLightSetRgb ||
                      opcode == kNodeLightSetPowerLevel;
  if (acknowledged) out.push_back({source, kNodeLightState, withTid(lightState(), tidAfter(a, fields))});
  return true;
}

bool SimNodeModels::handleData(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out) {
  // acknowledge(next) tells the sender, little-endian, the next stream offset expected.
  auto acknowledge = [&](uint16_t next) {
    platform::Bytes p;
    putLe16(p, next);
    out.push_back({source, kNodeStreamReceived, p});
  };
  switch (opcode) {
    case kNodeBlockSend:
      // Every block is kept, whatever the device answers.
      blocks_.push_back(a);
      // When the played device gives no answer, nothing is sent, but the block stays recorded.
      if (device_.kind() == SimDeviceFrames::Kind::none) {
        out.push_back({source, kNodeBlockSend, a});  // the state frame after the command
      } else if (auto answer = device_.answer(a)) {
        out.push_back({source, kNodeBlockSend, std::move(*answer)});
      }
      return true;
    case kNodeStreamFlush: {
      if (a.size() < 2) return true;
      uint16_t sequence = le16(a, 0);
      // Sequence 0 opens or restarts the sender's stream, discarding any bytes already received
      // from it.
      if (sequence == 0) {
        openStreams_[source].clear();
      } else if (auto it = openStreams_.find(source); it != openStreams_.end()) {
        it->second.resize(std::min<size_t>(it->second.size(), sequence));
        streams_.push_back(std::move(it->second));
        openStreams_.erase(it);
      }
      acknowledge(sequence);
      return true;
    }
    case kNodeStreamSend: {
      if (a.size() < 2) return true;
      uint16_t sequence = le16(a, 0);
      // operator[] opens a stream for a sender that never sent a flush 0.
      platform::Bytes& stream = openStreams_[source];
      size_t length = a.size() - 2;
      // Data lands at offset sequence, growing the stream to cover it. Example: an empty stream
      // given sequence 4 with 3 data bytes becomes 7 bytes long, and the acknowledgement says 7.
      if (stream.size() < sequence + length) stream.resize(sequence + length);
      std::copy(a.begin() + 2, a.end(), stream.begin() + sequence);
      acknowledge(static_cast<uint16_t>(sequence + length));
      return true;
    }
    default:
      return false;
  }
}

bool SimNodeModels::handleConfig(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out) {
  // Uses the same seven-byte layout a set reads, followed by the TID.
  auto parameters = [&](uint8_t tid) {
    platform::Bytes p;
    putLe16(p, parameters_.txInterval);
    putLe16(p, parameters_.txDuration);
    p.push_back(parameters_.rxDutyCycle);
    p.push_back(static_cast<uint8_t>(parameters_.txPower));
    p.push_back(parameters_.timeToLive);
    out.push_back({source, kNodeParameters, withTid(std::move(p), tid)});
  };
  auto messageParams = [&](uint8_t tid) {
    const auto& m = messageParameters_;
    out.push_back({source, kNodeMessageParams, {m.txQueueSize, m.relayRepeatCount, m.deviceRepeatCount, tid}});
  };
  switch (opcode) {
    case kNodeReset:
      // Only the first 8 bytes are recorded. Shorter resets are claimed and ignored, and no reset
      // is answered.
      if (a.size() >= 8) resets_.emplace_back(a.begin(), a.begin() + 8);
      return true;
    case kNodeSetDeviceId:
      // Records bytes 0 to 3 as sent and the new id from bytes 4 and 5; nothing is answered.
      if (a.size() >= 6) deviceIdChanges_.emplace_back(platform::Bytes(a.begin(), a.begin() + 4), le16(a, 4));
      return true;
    case kNodeSetParameters:
      if (a.size() < 7) return true;
      // The power byte is read as signed, so 0xF6 stores -10.
      parameters_ = {le16(a, 0), le16(a, 2), a[4], static_cast<int8_t>(a[5]), a[6]};
      parameters(tidAfter(a, 7));
      return true;
    case kNodeGetParameters:
      parameters(tidAfter(a, 0));
      return true;
    case kNodeDiscover: {
      // The hash is held most significant byte first and sent reversed, so the default goes out
      // starting with 0x88.
      platform::Bytes hash(deviceHash_.rbegin(), deviceHash_.rend());
      out.push_back({source, kNodeDeviceIdentifier, withTid(std::move(hash), tidAfter(a, 0))});
      return true;
    }
    case kNodeGetInfo: {
      if (a.empty()) return true;
      // The reply echoes the info type; an unknown type answers with just the type and the TID.
      platform::Bytes p = {a[0]};
      auto it = info_.find(a[0]);
      if (it != info_.end()) p.insert(p.end(), it->second.begin(), it->second.end());
      out.push_back({source, kNodeInfo, withTid(std::move(p), tidAfter(a, 1))});
      return true;
    }
    case kNodeSetMessageParams:
      if (a.size() < 3) return true;
      messageParameters_ = {a[0], a[1], a[2]};
      messageParams(tidAfter(a, 3));
      return true;
    case kNodeGetMessageParams:
      messageParams(tidAfter(a, 0));
      return true;
    default:
      return false;
  }
}

std::optional<SimNodeModels::GroupSlot> SimNodeModels::groupSlot(uint8_t model, uint8_t index) const {
  auto it = groupSlots_.find({model, index});
  if (it == groupSlots_.end()) return std::nullopt;
  return it->second;
}

bool SimNodeModels::handleGroup(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out) {
  auto slotReply = [&](uint8_t model, uint8_t index, uint8_t tid) {
    // An unset slot answers as instance 0, group 0.
    GroupSlot slot = groupSlot(model, index).value_or(GroupSlot{});
    platform::Bytes p = {model, index, slot.instance};
    putLe16(p, slot.groupId);
    out.push_back({source, kNodeGroupId, withTid(std::move(p), tid)});
  };
  switch (opcode) {
    case kNodeGroupGetCount: {
      if (a.empty()) return true;
      auto it = groupCounts_.find(a[0]);
      // An unknown model reports count 0.
      uint8_t count = it == groupCounts_.end() ? 0 : it->second;
      out.push_back({source, kNodeGroupCount, {a[0], count, tidAfter(a, 1)}});
      return true;
    }
    case kNodeGroupSet:
      if (a.size() < 5) return true;
      // Slots are keyed by (model, index), and a repeated set overwrites. Example: [0x02, 0x01,
      // 0x00, 0x34, 0x12, 0x09] stores group 0x1234 in slot (2, 1) and answers with TID 9.
      groupSlots_[{a[0], a[1]}] = GroupSlot{a[2], le16(a, 3)};
      slotReply(a[0], a[1], tidAfter(a, 5));
      return true;
    case kNodeGroupGet:
      if (a.size() < 2) return true;
      slotReply(a[0], a[1], tidAfter(a, 2));
      return true;
    default:
      return false;
  }
}

bool SimNodeModels::handleStatus(uint16_t source, uint32_t opcode, const platform::Bytes& a, Replies& out) {
  switch (opcode) {
    case kNodeAttentionSet: {
      if (a.size() < 3) return true;
      // The raw byte is stored; any nonzero value reads as attracting.
      attract_ = a[0];
      attentionDuration_ = le16(a, 1);
      platform::Bytes p = {attract_};
      putLe16(p, attentionDuration_);
      out.push_back({source, kNodeAttentionState, withTid(std::move(p), tidAfter(a, 3))});
      return true;
    }
    case kNodeBearerSet:
    case kNodeBearerGet: {
      // A get has no fields, so its TID is the first byte; a set reads three little-endian values
      // from six bytes.
      size_t fields = opcode == kNodeBearerSet ? 6 : 0;
      if (a.size() < fields) return true;
      if (opcode == kNodeBearerSet) bearer_ = {le16(a, 0), le16(a, 2), le16(a, 4)};
      platform::Bytes p;
      for (uint16_t field : bearer_) putLe16(p, field);
      out.push_back({source, kNodeBearerState, withTid(std::move(p), tidAfter(a, fields))});
      return true;
    }
    case kNodeBatteryGet:
      out.push_back({source, kNodeBatteryState, {battery_.first, battery_.second, tidAfter(a, 0)}});
      return true;
    case kNodePing: {
      if (a.empty()) return true;
      // The answer echoes the first 4 data bytes (the data ends before the response TTL).
      platform::Bytes p(a.begin(), a.begin() + static_cast<long>(std::min<size_t>(4, a.size() - 1)));
      p.resize(4, 0);
      p.push_back(ping_.first);
      p.push_back(ping_.second);
      out.push_back({source, kNodePingResponse, std::move(p)});
      return true;
    }
    case kNodeFirmwareGetVersion: {
      platform::Bytes p;
      putLe16(p, firmware_.first);
      putLe16(p, firmware_.second);
      p.insert(p.end(), 4, 0);  // reserved
      out.push_back({source, kNodeFirmwareVersion, withTid(std::move(p), tidAfter(a, 0))});
      return true;
    }
    case kNodeFirmwareUpdateRequired:
      // Nothing in this class clears the flag.
      updateRequired_ = true;
      out.push_back({source, kNodeFirmwareUpdateAcknowledged, {tidAfter(a, 0)}});
      return true;
    case kNodeTimeSet:
    case kNodeTimeGet: {
      // Same shape as the bearer case: a set has two field bytes, and a get's TID is its first
      // byte.
      size_t fields = opcode == kNodeTimeSet ? 2 : 0;
      if (a.size() < fields) return true;
      if (opcode == kNodeTimeSet) timeInterval_ = le16(a, 0);
      platform::Bytes p;
      putLe16(p, timeInterval_);
      out.push_back({source, kNodeTimeState, withTid(std::move(p), tidAfter(a, fields))});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace sim
