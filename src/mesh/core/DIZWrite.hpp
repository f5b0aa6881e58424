#pragma once
// Little-endian writers that append to a growing byte buffer; mesh packets are
// built with them. Integers go lowest byte first.
#include <cstdint>
#include <string_view>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

struct DIZWrite {
  static void writeUint8(platform::Bytes& data, uint8_t value);
  static void writeInt8(platform::Bytes& data, int8_t value);
  static void writeUint16(platform::Bytes& data, uint16_t value);
  // The low 3 bytes of `value`.
  static void writeUint24(platform::Bytes& data, uint32_t value);
  static void writeUint32(platform::Bytes& data, uint32_t value);
  static void writeUint64(platform::Bytes& data, uint64_t value);
  // The low `length` bytes of the number's unsigned value. Appends nothing
  // when `number` is not a number (absent) or when `length`, taken as
  // unsigned, exceeds 8.
  static void appendNSNumber(platform::Bytes& data, const platform::Value& number, int32_t length);
  // The low `length` bytes of `value`; nothing when `length`, taken as
  // unsigned, exceeds 8.
  static void appendNSUInteger(platform::Bytes& data, uint64_t value, int32_t length);
  static void writeBytes(platform::Bytes& data, platform::ByteView bytes);
  // The text's UTF-8 bytes, without a terminator.
  static void writeString(platform::Bytes& data, std::string_view text);
};
