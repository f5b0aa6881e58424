/*
 * Holds a simulated device's action slots and answers its action opcodes through the Reply
 * callback. Incoming records are assembled in incoming_ by TID and land in slots_ at their last
 * part. Each read keeps a ReadBack per reader in reading_. The read advances one part per matching
 * acknowledgement, and its last part erases the ReadBack.
 */
#include "sim/radio/SimNodeActions.hpp"

#include <algorithm>

namespace sim {

namespace {
enum : uint32_t {
  kActionPart = 0x50, kActionPartAck = 0x51, kActionGetStatus = 0x52, kActionStatus = 0x53, kActionDelete = 0x54,
  kActionDeleted = 0x55, kActionGet = 0x56,
};
constexpr uint8_t kLastPart = 0x20, kIdBits = 0x1F, kFirstPartMax = 0x3F, kStoredFlag = 0x80;
constexpr size_t kPartBytes = 8;

uint32_t actionMask(const platform::Bytes& a) {
  return static_cast<uint32_t>(a[0] | (a[1] << 8) | (a[2] << 16) | (static_cast<uint32_t>(a[3]) << 24));
}
platform::Bytes actionMaskBytes(uint32_t mask, uint8_t tid) {
  return {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask >> 16),
          static_cast<uint8_t>(mask >> 24), tid};
}
}  // namespace

std::optional<platform::Bytes> SimNodeActions::record(uint8_t actionId) const {
  auto it = slots_.find(actionId);
  return it == slots_.end() ? std::nullopt : std::optional<platform::Bytes>(it->second);
}

void SimNodeActions::receivePart(uint16_t source, const platform::Bytes& a, const Reply& reply) {
  ++partsReceived_;
  // In the header, 0x20 marks the last part and the low 5 bits give the wire id (slot minus 1). A
  // header of at most 0x3F starts a new record for its TID; a larger one appends.
  const uint8_t header = a[0], tid = a.back();
  platform::Bytes bytes(a.begin() + 1, a.end() - 1);
  if (header <= kFirstPartMax)
    incoming_[tid] = bytes;
  else
    incoming_[tid].insert(incoming_[tid].end(), bytes.begin(), bytes.end());
  if (header & kLastPart) {
    platform::Bytes stored = incoming_[tid];
    if (!stored.empty()) stored[0] |= kStoredFlag;
    // Wire id 0 is stored as action id 1, e.g. header 0x25 (last part, wire id 5) fills slot 6.
    slots_[static_cast<uint8_t>((header & kIdBits) + 1)] = std::move(stored);
  }
  // A withheld acknowledgement still leaves the part stored and counted.
  if (lostAcks_ > 0) {
    --lostAcks_;
    return;
  }
  reply(source, kActionPartAck, {header, tid});
}

void SimNodeActions::sendNextPart(uint16_t source, ReadBack& read, const Reply& reply) {
  size_t end = std::min(read.record.size(), read.offset + kPartBytes);
  bool last = end == read.record.size();
  // The header is the wire id, plus 0x40 per part already sent, plus 0x20 on the last part. For
  // example, a 12-byte record read as wire id 3 goes out as 0x03 with 8 bytes, then 0x63 with 4.
  auto header = static_cast<uint8_t>(read.wireId + 0x40 * read.part + (last ? kLastPart : 0));
  platform::Bytes part = {header};
  part.insert(part.end(), read.record.begin() + static_cast<long>(read.offset), read.record.begin() + static_cast<long>(end));
  part.push_back(read.tid);
  read.offset = end;
  ++read.part;
  reply(source, kActionPart, part);
  if (last) reading_.erase(source);
}

bool SimNodeActions::handle(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply) {
  switch (opcode) {
    case kActionPart:
      if (a.size() >= 2) receivePart(source, a, reply);
      return true;
    case kActionPartAck: {
      auto it = reading_.find(source);
      // Only an acknowledgement echoing the read's TID in its second byte advances the read.
      if (it != reading_.end() && a.size() >= 2 && a[1] == it->second.tid) sendNextPart(source, it->second, reply);
      return true;
    }
    case kActionGetStatus: {
      uint32_t mask = 0;
      // Sets bit id-1 for each kept slot; the slot count is then inserted just before the TID.
      for (const auto& [id, record] : slots_) mask |= 1u << (id - 1);
      platform::Bytes status = actionMaskBytes(mask, a.empty() ? 0 : a[0]);
      status.insert(status.end() - 1, kSlots);
      reply(source, kActionStatus, status);
      return true;
    }
    case kActionDelete: {
      if (a.size() < 4) return true;
      uint32_t asked = actionMask(a), deleted = 0;
      for (uint8_t id = 1; id <= kSlots; ++id)
        if ((asked >> (id - 1)) & 1u && slots_.erase(id)) deleted |= 1u << (id - 1);
      reply(source, kActionDeleted, actionMaskBytes(deleted, a.size() > 4 ? a[4] : 0));
      return true;
    }
    case kActionGet: {
      if (a.empty()) return true;
      auto slot = slots_.find(static_cast<uint8_t>(a[0] + 1));
      if (slot == slots_.end()) return true;
      ReadBack& read = reading_[source] = ReadBack{slot->second, a[0], a.size() > 1 ? a[1] : uint8_t{0}, 0, 0};
      sendNextPart(source, read, reply);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace sim
