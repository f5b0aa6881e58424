/*
 * Builds the packets that write one action record. actionRecord lays the record out, and the
 * constructor cuts it into kPartLength-byte parts. Each packet is filed under the key that asks
 * for it. nextActionPacket looks up a received key and either sends that packet or reports the end
 * marker.
 */
#include "mesh/models/ActionTransfer.hpp"

#include <algorithm>

#include "mesh/core/DIZWrite.hpp"
#include "mesh/core/ZUZozevApi.hpp"

namespace {
constexpr uint8_t kTransferStorePacket = 0x50, kTransferPartAck = 0x51, kTransferEndMarker = 0x00;
constexpr uint8_t kTransferLastPartBit = 0x20, kTransferPartNumberUnit = 0x40;
constexpr uint8_t kTransferAbsoluteTime = 2, kTransferRelativeTime = 4;
}  // namespace

platform::Bytes ActionTransfer::actionRecord(const platform::Bytes& modelMessage, const Timing& timing) {
  // The length byte counts the message minus its first two bytes, and the whole record is 12 bytes
  // longer than the message.
  platform::Bytes record = {0x00, static_cast<uint8_t>(modelMessage.size() - 2)};
  record.insert(record.end(), modelMessage.begin(), modelMessage.end());
  // The time type is 2 for absolute or 4 for relative, plus 1 when recurring, so 2, 3, 4 or 5.
  uint8_t timeType = (timing.absolute ? kTransferAbsoluteTime : kTransferRelativeTime) + (timing.recurringSeconds ? 1 : 0);
  DIZWrite::writeUint8(record, timeType);
  DIZWrite::writeUint32(record, timing.triggerTime);
  DIZWrite::writeUint24(record, timing.recurringSeconds);
  DIZWrite::writeUint16(record, timing.recurrences);
  return record;
}

ActionTransfer::ActionTransfer(const platform::Bytes& modelMessage, uint16_t deviceId, uint8_t wireActionId,
                               const Timing& timing, int requestId)
    : requestId_(requestId), device_(deviceId) {
  platform::Bytes record = actionRecord(modelMessage, timing);
  const auto tid = static_cast<uint8_t>(requestId);
  platform::Bytes key = {0x00};
  uint8_t part = 0;
  for (size_t offset = 0; offset < record.size(); offset += kPartLength, ++part) {
    bool last = record.size() <= offset + kPartLength;
    // The action id fills the low five bits, 0x20 marks the last part, and the part number starts
    // at bit 6; for example, id 4 in a three-part record gives 0x44 for part 1 and 0xA4 for part
    // 2.
    auto header = static_cast<uint8_t>(wireActionId + kTransferPartNumberUnit * part + (last ? kTransferLastPartBit : 0));
    platform::Bytes packet = ZUZozevApi::createPacket(deviceId, kTransferStorePacket, 1);
    packet.push_back(header);
    size_t end = std::min(record.size(), offset + kPartLength);
    packet.insert(packet.end(), record.begin() + static_cast<long>(offset), record.begin() + static_cast<long>(end));
    packet.push_back(tid);
    packets_[key] = std::move(packet);
    key = {kTransferPartAck, header, tid};
  }
  // The key left after the loop is the last part's acknowledgement, and it leads to the one-byte
  // end marker, which nextActionPacket recognises by its size.
  packets_[key] = {kTransferEndMarker};
}

bool ActionTransfer::nextActionPacket(const platform::Bytes& key,
                                      const std::function<void(const platform::Bytes&)>& send) const {
  auto it = packets_.find(key);
  if (it == packets_.end()) return false;
  if (it->second.size() == 1) return true;
  send(it->second);
  return false;
}
