#pragma once
// Little-endian readers and writers for the binary model messages and sensor
// payloads. Readers take the offset and width from a caller that has already
// checked the length; they assert it rather than read past the end.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "platform/Bytes.hpp"

namespace mesh_actions {

// Appends the low `width` bytes (1 to 4) of `value`, least significant first.
inline void appendLittleEndian(platform::Bytes& out, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads `width` bytes (0 to 4) at `offset` as an unsigned little-endian integer.
inline uint32_t readLittleEndian(platform::ByteView bytes, size_t offset, size_t width) {
  assert(width <= 4 && offset + width <= bytes.size());
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

}  // namespace mesh_actions
