/*
 * Answers beacon and beacon-proxy opcodes for a simulated device through the Reply callback,
 * trying the beacon table before the proxy table. Payloads are reassembled per writer in incoming_
 * from numbered packets. A payload moves into payloads_ by beacon type once no packet is missing.
 * sendPayload cuts a kept payload back into packets in the same header layout. The proxy side
 * keeps group and device address lists and returns them in 6-byte chunks.
 */
#include "sim/radio/SimNodeBeacons.hpp"

#include <algorithm>

namespace sim {

namespace {
enum : uint32_t {
  kBeaconSetStatusOp = 0x60, kBeaconGetStatusOp = 0x62, kBeaconStatusOp = 0x63, kBeaconGetTypesOp = 0x64,
  kBeaconTypesOp = 0x65, kBeaconPacketOp = 0x66, kBeaconAckOp = 0x67, kBeaconGetPayloadOp = 0x68,
  kProxyAddOp = 0x69, kProxyRemoveOp = 0x6A, kProxyDoneOp = 0x6B, kProxyGetStatusOp = 0x6C, kProxyStatusOp = 0x6D,
  kProxyGetDevicesOp = 0x6E, kProxyDevicesOp = 0x6F,
};
constexpr uint16_t kSupportedBeaconTypes = 0x0021;  // DIZ and Lumicast
constexpr size_t kListChunk = 6;

void beaconPut16(platform::Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

std::optional<platform::Bytes> SimNodeBeacons::payload(uint8_t beaconType) const {
  auto it = payloads_.find(beaconType);
  return it == payloads_.end() ? std::nullopt : std::optional<platform::Bytes>(it->second.bytes);
}

void SimNodeBeacons::setPayload(uint8_t beaconType, uint16_t payloadId, platform::Bytes payload) {
  payloads_[beaconType] = {payloadId, std::move(payload)};
}

platform::Bytes SimNodeBeacons::status(uint8_t tid) const {
  // Status layout: type, beacon interval, mesh interval (2, little-endian), mesh time, transmit
  // power, battery, the low byte of the current type's payload id (0 when none), then the TID.
  platform::Bytes s = {beaconType_, beaconInterval_};
  beaconPut16(s, meshInterval_);
  s.push_back(meshTime_);
  s.push_back(static_cast<uint8_t>(txPower_));
  s.push_back(battery_);
  auto it = payloads_.find(beaconType_);
  s.push_back(it == payloads_.end() ? 0 : static_cast<uint8_t>(it->second.payloadId));
  s.push_back(tid);
  return s;
}

bool SimNodeBeacons::handle(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply) {
  return handleBeacon(source, opcode, a, reply) || handleProxy(source, opcode, a, reply);
}

bool SimNodeBeacons::handleBeacon(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply) {
  switch (opcode) {
    case kBeaconSetStatusOp:
      if (a.size() < 6) return true;
      beaconType_ = a[0];
      beaconInterval_ = a[1];
      meshInterval_ = static_cast<uint16_t>(a[2] | (a[3] << 8));
      meshTime_ = a[4];
      txPower_ = static_cast<int8_t>(a[5]);
      reply(source, kBeaconStatusOp, status(a.size() > 6 ? a[6] : 0));
      return true;
    case kBeaconGetStatusOp:
      if (!a.empty()) reply(source, kBeaconStatusOp, status(a.size() > 1 ? a[1] : 0));
      return true;
    case kBeaconGetTypesOp: {
      platform::Bytes types;
      beaconPut16(types, kSupportedBeaconTypes);
      types.push_back(battery_);
      beaconPut16(types, 30);
      types.push_back(a.empty() ? 0 : a[0]);
      reply(source, kBeaconTypesOp, types);
      return true;
    }
    case kBeaconPacketOp:
      if (a.size() >= 2) receivePacket(source, a, reply);
      return true;
    case kBeaconGetPayloadOp:
      if (!a.empty()) sendPayload(source, a[0], reply);
      return true;
    default:
      return false;
  }
}

void SimNodeBeacons::receivePacket(uint16_t source, const platform::Bytes& a, const Reply& reply) {
  // The low nibble of the header is this packet's number and the high nibble the number of the
  // last packet, e.g. 0x20 is packet 0 of three (0 to 2).
  const uint8_t header = a[0], number = header & 0x0F, last = header >> 4;
  // A packet number marked lost is dropped once, with no acknowledgement, and erased from the set
  // so a resend gets through.
  if (lostPackets_.erase(number)) return;
  Incoming& in = incoming_[source];
  size_t start = 1;
  // Packet 0 carries the payload id (2), the beacon type and two more bytes, so its data starts at
  // byte 6.
  if (number == 0) {
    if (a.size() < 6) return;
    in.payloadId = static_cast<uint16_t>(a[1] | (a[2] << 8));
    in.beaconType = a[3];
    start = 6;
  }
  in.packets[number] = platform::Bytes(a.begin() + static_cast<long>(start), a.end());
  // The acknowledgement goes out when the last packet arrives. It also goes out later, once the
  // held count reaches last+1, as when a resend fills the set.
  if (number != last && in.packets.size() != last + 1u) return;  // wait for the last packet
  uint16_t missing = 0;
  // The missing mask has bit n set for each packet from 0 to last not yet held, e.g. packets 0 and
  // 2 of 0 to 2 give 0x0002.
  for (uint8_t n = 0; n <= last; ++n)
    if (!in.packets.count(n)) missing |= static_cast<uint16_t>(1u << n);
  platform::Bytes ack = {in.beaconType};
  beaconPut16(ack, missing);
  beaconPut16(ack, in.payloadId);
  // Only a complete set is joined, in packet order since the map is sorted, and stored. An
  // incomplete set stays to be filled by resends.
  if (!missing) {
    platform::Bytes whole;
    for (const auto& [n, bytes] : in.packets) whole.insert(whole.end(), bytes.begin(), bytes.end());
    payloads_[in.beaconType] = {in.payloadId, whole};
    incoming_.erase(source);
  }
  if (lostAcks_ > 0) {
    --lostAcks_;
    return;
  }
  reply(source, kBeaconAckOp, ack);
}

void SimNodeBeacons::sendPayload(uint16_t source, uint8_t beaconType, const Reply& reply) const {
  auto it = payloads_.find(beaconType);
  if (it == payloads_.end() || it->second.bytes.empty()) return;
  const platform::Bytes& bytes = it->second.bytes;
  std::vector<std::pair<size_t, size_t>> cuts;  // (offset, length): 4 bytes first, then up to 9
  for (size_t offset = 0; offset < bytes.size();) {
    // The first packet takes 4 data bytes and later ones up to 9, e.g. 15 bytes are cut as 4, 9
    // and 2, so the header high nibble is 2.
    size_t take = std::min(bytes.size() - offset, offset == 0 ? size_t{4} : size_t{9});
    cuts.emplace_back(offset, take);
    offset += take;
  }
  const auto last = static_cast<uint8_t>(cuts.size() - 1);
  for (size_t i = 0; i < cuts.size(); ++i) {
    platform::Bytes packet = {static_cast<uint8_t>(last * 16 + i)};
    if (i == 0) {
      beaconPut16(packet, it->second.payloadId);
      packet.insert(packet.end(), {beaconType, static_cast<uint8_t>(bytes.size()), 0});
    }
    packet.insert(packet.end(), bytes.begin() + static_cast<long>(cuts[i].first),
                  bytes.begin() + static_cast<long>(cuts[i].first + cuts[i].second));
    reply(source, kBeaconPacketOp, packet);
  }
}

bool SimNodeBeacons::handleProxy(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply) {
  switch (opcode) {
    case kProxyAddOp:
    case kProxyRemoveOp: {
      if (a.empty()) return true;
      // The low 3 bits of the first byte count the addresses (at most 7), 2 bytes each after it.
      const size_t count = a[0] & 0x07;
      if (a.size() < 1 + 2 * count) return true;
      for (size_t i = 0; i < count; ++i) {
        auto address = static_cast<uint16_t>(a[1 + 2 * i] | (a[2 + 2 * i] << 8));
        // The first address goes to groups when bit 6 of the first byte is set; any address from
        // 0xC000 up is a group as well.
        std::vector<uint16_t>& list = (i == 0 && (a[0] & 0x40)) || address >= 0xC000 ? groups_ : devices_;
        if (a[0] & 0x80) continue;  // clearing a queue changes no list
        // Erasing first keeps each address once: adding one already listed moves it to the end,
        // and removing an unlisted one does nothing.
        std::erase(list, address);
        if (opcode == kProxyAddOp) list.push_back(address);
      }
      reply(source, kProxyDoneOp, {0x00, a.size() > 1 + 2 * count ? a[1 + 2 * count] : uint8_t{0}});
      return true;
    }
    case kProxyGetStatusOp: {
      platform::Bytes s;
      beaconPut16(s, static_cast<uint16_t>(devices_.size()));
      s.push_back(static_cast<uint8_t>(groups_.size()));
      beaconPut16(s, 0);
      beaconPut16(s, 0);
      beaconPut16(s, 16);
      reply(source, kProxyStatusOp, s);
      return true;
    }
    case kProxyGetDevicesOp: {
      platform::Bytes list = {static_cast<uint8_t>(groups_.size())};
      beaconPut16(list, static_cast<uint16_t>(devices_.size()));
      for (uint16_t g : groups_) beaconPut16(list, g);
      for (uint16_t d : devices_) beaconPut16(list, d);
      const size_t packets = (list.size() + kListChunk - 1) / kListChunk;
      for (size_t i = 0; i < packets; ++i) {
        // Each chunk starts with its index, with 0x80 added on the last, then a zero byte. For
        // example, 1 group and 2 devices make a 9-byte list sent as chunks of 6 and 3 bytes.
        platform::Bytes packet = {static_cast<uint8_t>(i + (i + 1 == packets ? 0x80 : 0)), 0x00};
        size_t end = std::min(list.size(), (i + 1) * kListChunk);
        packet.insert(packet.end(), list.begin() + static_cast<long>(i * kListChunk), list.begin() + static_cast<long>(end));
        reply(source, kProxyDevicesOp, packet);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace sim
