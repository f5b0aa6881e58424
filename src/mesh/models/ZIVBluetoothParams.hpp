#pragma once
// The packet builders of the watchdog and diagnostic models: a params
// object builds one model message in `payload` (destination 2 bytes
// little-endian, none without a destination; the opcode, 2 bytes high
// first or 1 byte; the parameters little-endian) and is dropped once the
// message is handed over. Any thread; no shared state.
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"

class ZIVBluetoothParams {
 public:
  const platform::Bytes& createPacket(std::optional<uint16_t> destination, uint16_t opcode, int opcodeSize);
  const platform::Bytes& payload() const { return payload_; }
  void setPayload(platform::Bytes payload) { payload_ = std::move(payload); }

 protected:
  platform::Bytes payload_;
};

class ZIVWatchdogParams : public ZIVBluetoothParams {
 public:
  bool setMessage(std::optional<uint16_t> destination, uint8_t rspSize, const platform::Bytes& randomData);
  bool setInterval(std::optional<uint16_t> destination, uint16_t interval, uint16_t activeAfterTime);
};

class ZIVDiagnosticParams : public ZIVBluetoothParams {
 public:
  bool getStats(std::optional<uint16_t> destination, uint16_t flag);
};
