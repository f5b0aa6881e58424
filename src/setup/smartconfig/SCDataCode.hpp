#pragma once
// One byte of SmartConfig information at one position (index 0 to 127): six
// bytes 00, crcHigh|dataHigh, 01, index, 00, crcLow|dataLow, the CRC-8 taken
// over [data, index]. Sent as three datagram lengths (see SCDatumCode).
// Immutable value; any thread.
#include <cstdint>
#include <string>

#include "platform/Bytes.hpp"

class SCDataCode {
 public:
  static constexpr int kIndexMax = 127;

  // An index above kIndexMax is reported and encoded as index & 0xFF.
  SCDataCode(uint8_t data, int index);

  platform::Bytes getBytes() const;
  // Appends the six bytes to `out`.
  void appendBytes(platform::Bytes& out) const;
  // Hexadecimal dump of the six bytes. It spells out the data byte, which may
  // be a password byte: for a debugger, never for a log line.
  std::string description() const;

  uint8_t seqHeader() const { return seqHeader_; }

 private:
  uint8_t seqHeader_, dataHigh_, dataLow_, crcHigh_, crcLow_;
};
