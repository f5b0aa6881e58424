#pragma once
// Little-endian readers over received byte buffers. Every read checks that
// offset and length lie within the buffer and answers nullopt otherwise, so a
// short packet from the radio is refused rather than read past its end.
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

struct DIZRead {
  // The `length` bytes (1 to 8) at `offset`, lowest address lowest; upper
  // bytes zero. nullopt for a length outside 1..8 or bytes past the end.
  static std::optional<uint64_t> readIntAtOffset(platform::ByteView data, uint32_t offset, uint32_t length);
  // The same value, as the unsigned number callers put into dictionaries.
  static std::optional<uint64_t> readNSNumberAtOffset(platform::ByteView data, uint32_t offset, uint32_t length);
  // One integer value (0 to 255) per byte, in order.
  static platform::Value::Array convertToNSNumberArray(platform::ByteView data);
};
