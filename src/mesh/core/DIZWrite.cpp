/*
 * Appends little-endian integers, raw bytes and string bytes to the end of a buffer. Every writer
 * wider than one byte goes through appendNSUInteger, and appendNSNumber first turns a dynamic
 * value into 64 bits.
 */
#include "mesh/core/DIZWrite.hpp"

void DIZWrite::writeUint8(platform::Bytes& data, uint8_t value) { data.push_back(value); }

void DIZWrite::writeInt8(platform::Bytes& data, int8_t value) { data.push_back(static_cast<uint8_t>(value)); }

void DIZWrite::writeUint16(platform::Bytes& data, uint16_t value) { appendNSUInteger(data, value, 2); }

void DIZWrite::writeUint24(platform::Bytes& data, uint32_t value) { appendNSUInteger(data, value, 3); }

void DIZWrite::writeUint32(platform::Bytes& data, uint32_t value) { appendNSUInteger(data, value, 4); }

void DIZWrite::writeUint64(platform::Bytes& data, uint64_t value) { appendNSUInteger(data, value, 8); }

void DIZWrite::appendNSNumber(platform::Bytes& data, const platform::Value& number, int32_t length) {
  uint64_t value = 0;
  if (auto i = number.asInt()) {
    value = static_cast<uint64_t>(*i);
  } else if (number.isDouble()) {
    // Truncates toward zero, negative values in two's complement; values
    // outside the 64-bit range (and NaN) count as 0 rather than undefined.
    const double d = *number.asDouble();
    // 2^64 is the exclusive upper bound; -1.7 takes the signed branch and becomes -1, i.e. all
    // bits set.
    if (d >= 0 && d < 18446744073709551616.0) {
      value = static_cast<uint64_t>(d);
    } else if (d < 0 && d >= -9223372036854775808.0) {
      value = static_cast<uint64_t>(static_cast<int64_t>(d));
    }
  } else if (auto b = number.asBool()) {
    value = *b ? 1 : 0;
  } else {
    // A value that is neither number nor bool appends nothing.
    return;
  }
  appendNSUInteger(data, value, length);
}

void DIZWrite::appendNSUInteger(platform::Bytes& data, uint64_t value, int32_t length) {
  const auto count = static_cast<uint32_t>(length);
  // A negative length turns into a huge unsigned count, e.g. -1 becomes 4294967295, and is refused
  // here along with anything above 8.
  if (count > 8) return;
  // Lowest byte first: 0x1234 with length 2 appends 34 12, and a length of 3 drops byte 3 of a
  // 32-bit value.
  for (uint32_t i = 0; i < count; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void DIZWrite::writeBytes(platform::Bytes& data, platform::ByteView bytes) {
  data.insert(data.end(), bytes.begin(), bytes.end());
}

void DIZWrite::writeString(platform::Bytes& data, std::string_view text) {
  // Raw characters with no terminator and no length prefix.
  data.insert(data.end(), text.begin(), text.end());
}
