#pragma once
// The action slots of a simulated mesh device (32 of them). A record
// arrives in parts (0x50: header, up to 8 bytes, TID), each acknowledged
// with 0x51 (header, TID); at the last part it is kept in the slot the
// header names, marked as stored (flags bit 7). A read (0x56) sends the
// slot's record back in the same parts, each after the phone acknowledged
// the one before. Status (0x52 -> 0x53) and delete (0x54 -> 0x55) as a
// device answers them.
//
// Faults per test: a number of part acknowledgements to lose.
// Lives on the main run loop with its node.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/Bytes.hpp"

namespace sim {

class SimNodeActions {
 public:
  using Reply = std::function<void(uint16_t, uint32_t, platform::Bytes)>;
  static constexpr uint8_t kSlots = 32;

  bool handle(uint16_t source, uint32_t opcode, const platform::Bytes& parameters, const Reply& reply);

  // The record kept under an action id (1 to 32), flags byte first.
  std::optional<platform::Bytes> record(uint8_t actionId) const;
  void setRecord(uint8_t actionId, platform::Bytes record) { slots_[actionId] = std::move(record); }
  // The next `count` part acknowledgements are not sent.
  void loseAcknowledgements(int count) { lostAcks_ = count; }
  // Parts received, acknowledged or not.
  int partsReceived() const { return partsReceived_; }

 private:
  struct ReadBack {
    platform::Bytes record;
    uint8_t wireId = 0;
    uint8_t tid = 0;
    size_t offset = 0;
    uint8_t part = 0;
  };
  void receivePart(uint16_t source, const platform::Bytes& a, const Reply& reply);
  void sendNextPart(uint16_t source, ReadBack& read, const Reply& reply);

  std::map<uint8_t, platform::Bytes> slots_;
  std::map<uint8_t, platform::Bytes> incoming_;  // by TID
  std::map<uint16_t, ReadBack> reading_;         // by reader
  int lostAcks_ = 0;
  int partsReceived_ = 0;
};

}  // namespace sim
