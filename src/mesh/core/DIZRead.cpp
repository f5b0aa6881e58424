/*
 * Reads little-endian integers of 1 to 8 bytes with bounds checks, and turns bytes into one
 * integer per byte; the number reader only forwards to the integer reader.
 */
#include "mesh/core/DIZRead.hpp"

std::optional<uint64_t> DIZRead::readIntAtOffset(platform::ByteView data, uint32_t offset, uint32_t length) {
  if (length < 1 || length > 8) return std::nullopt;
  // Two comparisons, so offset plus length can never wrap: offset 6 and length 4 on 8 bytes gives
  // 8 - 6 = 2 < 4, so nullopt.
  if (offset > data.size() || data.size() - offset < length) return std::nullopt;
  uint64_t value = 0;
  for (uint32_t i = 0; i < length; ++i) value |= static_cast<uint64_t>(data[offset + i]) << (8 * i);
  return value;
}

std::optional<uint64_t> DIZRead::readNSNumberAtOffset(platform::ByteView data, uint32_t offset, uint32_t length) {
  return readIntAtOffset(data, offset, length);
}

platform::Value::Array DIZRead::convertToNSNumberArray(platform::ByteView data) {
  platform::Value::Array out;
  out.reserve(data.size());
  for (uint8_t byte : data) out.emplace_back(static_cast<int>(byte));
  return out;
}
