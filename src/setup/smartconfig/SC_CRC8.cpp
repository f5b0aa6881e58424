/*
 * Builds the 256-entry lookup table for the reflected CRC-8 once, in a function-local static. Each
 * byte is then folded into the accumulator with one table look-up.
 */
#include "setup/smartconfig/SC_CRC8.hpp"

#include <array>

namespace {

constexpr uint8_t kReflectedPolynomial = 0x8C;

std::array<uint8_t, 256> makeTable() {
  std::array<uint8_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ kReflectedPolynomial : r >> 1;
    table[i] = static_cast<uint8_t>(r);
  }
  return table;
}

const std::array<uint8_t, 256>& crcTable() {
  static const std::array<uint8_t, 256> table = makeTable();
  return table;
}

}  // namespace

void SC_CRC8::updateWithBuf(const uint8_t* buffer, size_t offset, size_t count) {
  const auto& table = crcTable();
  // Each byte replaces the value with table[value ^ byte]; starting from 0, a single byte b gives
  // table[b].
  for (size_t i = 0; i < count; ++i) value_ = table[(value_ ^ buffer[offset + i]) & 0xFF];
}

void SC_CRC8::updateWithValue(int value) {
  // For example, 0x1FF is taken as 0xFF.
  const uint8_t b = static_cast<uint8_t>(value & 0xFF);
  updateWithBuf(&b, 1);
}

uint8_t SC_CRC8::of(platform::ByteView bytes) {
  SC_CRC8 crc;
  crc.update(bytes);
  return crc.getValue();
}
