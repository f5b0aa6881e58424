#pragma once
// One action record being written to a device, cut into the packets that
// carry it (opcode 0x50, at most four parts of 8 bytes). Each packet is
// filed under the key that asks for it: the first under the one byte 0x00,
// every later one under the three-byte acknowledgement (0x51, header, TID)
// of the packet before it; the acknowledgement of the last part leads to the
// end marker. The packets never change once cut.
//
// Lives on the main thread with the action model.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/Bytes.hpp"

class ActionTransfer {
 public:
  // Action records hold at most 32 bytes: the part number has two bits.
  static constexpr size_t kMaxRecordLength = 32;
  static constexpr size_t kPartLength = 8;

  struct Timing {
    uint32_t triggerTime = 0;
    uint32_t recurringSeconds = 0;
    bool absolute = false;
    uint16_t recurrences = 0;
  };

  // The record of a model message (destination, opcode, parameters):
  // flags 0, length, message, time type, trigger time, recurring seconds,
  // recurrences.
  static platform::Bytes actionRecord(const platform::Bytes& modelMessage, const Timing& timing);

  // `wireActionId` is the action id minus 1 (0 to 31); the request id's low
  // byte is the TID of every packet. A record longer than kMaxRecordLength
  // is the caller's to refuse.
  ActionTransfer(const platform::Bytes& modelMessage, uint16_t deviceId, uint8_t wireActionId, const Timing& timing,
                 int requestId);

  // Looks `key` up: a packet is handed to `send`; true when the key leads
  // to the end marker; false for an unknown key or a packet.
  bool nextActionPacket(const platform::Bytes& key, const std::function<void(const platform::Bytes&)>& send) const;

  const std::map<platform::Bytes, platform::Bytes>& packets() const { return packets_; }
  int requestId() const { return requestId_; }
  uint16_t device() const { return device_; }

 private:
  std::map<platform::Bytes, platform::Bytes> packets_;
  int requestId_;
  uint16_t device_;
};
