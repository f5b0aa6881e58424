#pragma once
// CRC-8/MAXIM (Dallas one-wire) as SmartConfig uses it: polynomial
// x^8 + x^5 + x^4 + 1 processed least significant bit first (0x8C reflected),
// initial value 0, no final XOR. "123456789" gives 0xA1. Table driven; the
// table is built once per process. Value type, no shared state.
#include <cstddef>
#include <cstdint>

#include "platform/Bytes.hpp"

class SC_CRC8 {
 public:
  SC_CRC8() = default;
  void reset() { value_ = 0; }
  uint8_t getValue() const { return static_cast<uint8_t>(value_ & 0xFF); }
  void updateWithBuf(const uint8_t* buffer, size_t offset, size_t count);
  void updateWithBuf(const uint8_t* buffer, size_t count) { updateWithBuf(buffer, 0, count); }
  void update(platform::ByteView bytes) { updateWithBuf(bytes.data(), bytes.size()); }
  // One byte: the low 8 bits of `value`.
  void updateWithValue(int value);

  // The CRC of `bytes` from a fresh accumulator.
  static uint8_t of(platform::ByteView bytes);

 private:
  unsigned value_ = 0;
};
