#pragma once
// Byte helpers of the SmartConfig encoding: nibbles, the datagram payloads
// (whose lengths carry the data; every byte is '1') and text dumps. Pure
// functions, any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Bytes.hpp"

namespace SC_ByteUtil {

// High nibble first.
std::pair<uint8_t, uint8_t> splitUint8To2Bytes(uint8_t value);
uint8_t combine2bytesToOneWithHigh(uint8_t high, uint8_t low);
uint16_t combine2bytesToU16WithHigh(uint8_t high, uint8_t low);
// `length` bytes of 0x31, read-only; every payload of one length shares them.
platform::ByteView genSpecBytesWithU16(uint16_t length);
platform::Bytes getBytesByNSString(std::string_view text);
// `count` bytes from `offset` as lower-case hex, two digits each, no separator
// (a MAC address in a device reply). The caller keeps the range inside.
std::string parseBssid(platform::ByteView bytes, size_t offset, size_t count);
// Each byte as "0x%.2x " (diagnostics only).
std::string getHexStringByData(platform::ByteView bytes);

}  // namespace SC_ByteUtil
