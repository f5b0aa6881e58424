/*
 * Builds one model message into payload_. Each setter first resets the buffer through createPacket
 * and then appends its parameters; every setter shown returns true.
 */
#include "mesh/models/ZIVBluetoothParams.hpp"

#include "mesh/core/DIZWrite.hpp"
#include "mesh/core/ZUZozevApi.hpp"

namespace {
constexpr uint16_t kParamsWatchdogMessage = 0x00, kParamsWatchdogSetInterval = 0x01, kParamsDiagnosticGetStats = 0xEF41;
}  // namespace

const platform::Bytes& ZIVBluetoothParams::createPacket(std::optional<uint16_t> destination, uint16_t opcode,
                                                        int opcodeSize) {
  payload_ = ZUZozevApi::createPacket(destination.value_or(0), opcode, opcodeSize);
  // With no destination, the two destination bytes that ZUZozevApi::createPacket wrote for 0 are
  // cut, so the opcode starts the buffer.
  if (!destination) payload_.erase(payload_.begin(), payload_.begin() + 2);
  return payload_;
}

bool ZIVWatchdogParams::setMessage(std::optional<uint16_t> destination, uint8_t rspSize,
                                   const platform::Bytes& randomData) {
  // A one-byte opcode 0x00, then rspSize and the random data as given.
  createPacket(destination, kParamsWatchdogMessage, 1);
  DIZWrite::writeUint8(payload_, rspSize);
  DIZWrite::writeBytes(payload_, randomData);
  return true;
}

bool ZIVWatchdogParams::setInterval(std::optional<uint16_t> destination, uint16_t interval, uint16_t activeAfterTime) {
  createPacket(destination, kParamsWatchdogSetInterval, 1);
  DIZWrite::writeUint16(payload_, interval);
  DIZWrite::writeUint16(payload_, activeAfterTime);
  return true;
}

bool ZIVDiagnosticParams::getStats(std::optional<uint16_t> destination, uint16_t flag) {
  createPacket(destination, kParamsDiagnosticGetStats, 2);
  DIZWrite::writeUint16(payload_, flag);
  return true;
}
