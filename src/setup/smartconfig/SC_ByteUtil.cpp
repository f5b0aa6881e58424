/*
 * Nibble and byte-length helpers for the SmartConfig encoding, plus hex dumps. All payloads are
 * views into one static buffer of '1' bytes, built on first use.
 */
#include "setup/smartconfig/SC_ByteUtil.hpp"

#include <cstdio>

namespace SC_ByteUtil {

namespace {
constexpr uint8_t kPayloadByte = 0x31;  // ASCII '1'; the content carries nothing
}

std::pair<uint8_t, uint8_t> splitUint8To2Bytes(uint8_t value) {
  // For example, 0xA7 gives {0x0A, 0x07}.
  return {static_cast<uint8_t>(value >> 4), static_cast<uint8_t>(value & 0x0F)};
}

uint8_t combine2bytesToOneWithHigh(uint8_t high, uint8_t low) {
  // `low` is expected to be below 16, since any higher bits would overlap the high nibble.
  return static_cast<uint8_t>((high << 4) | low);
}

uint16_t combine2bytesToU16WithHigh(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>((high << 8) | low);
}

platform::ByteView genSpecBytesWithU16(uint16_t length) {
  // 65535 bytes cover every uint16_t length, so the view never runs past the buffer.
  static const platform::Bytes ones(65535, kPayloadByte);
  return platform::ByteView(ones.data(), length);
}

platform::Bytes getBytesByNSString(std::string_view text) { return platform::bytesOf(text); }

std::string parseBssid(platform::ByteView bytes, size_t offset, size_t count) {
  return platform::toHex(bytes.subspan(offset, count));
}

std::string getHexStringByData(platform::ByteView bytes) {
  std::string text;
  char item[8];
  for (uint8_t b : bytes) {
    std::snprintf(item, sizeof item, "0x%.2x ", b);
    text += item;
  }
  return text;
}

}  // namespace SC_ByteUtil
