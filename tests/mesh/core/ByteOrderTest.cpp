// Little-endian writers and bounds-checked readers.
#include <gtest/gtest.h>

#include <limits>

#include "mesh/core/DIZRead.hpp"
#include "mesh/core/DIZWrite.hpp"

using platform::Bytes;
using platform::Value;

// Each writer appends to the same buffer, so the expected hex is every field in turn with its low
// byte first. 0xAB gives ab, -2 gives fe, 258 (0x0102) gives 0201, and the 24-bit writer keeps
// only the low three bytes of 0x12345678, giving 785634. Raw bytes and the UTF-8 string are copied
// as given.
TEST(ByteOrderTest, WritersAppendLowestByteFirst) {
  Bytes d;
  DIZWrite::writeUint8(d, 0xAB);
  DIZWrite::writeInt8(d, -2);
  DIZWrite::writeUint16(d, 258);
  DIZWrite::writeUint24(d, 0x12345678);
  DIZWrite::writeUint32(d, 0x01020304);
  DIZWrite::writeUint64(d, 0x0102030405060708ULL);
  DIZWrite::writeBytes(d, Bytes{0xDE, 0xAD});
  DIZWrite::writeString(d, "\xC3\xA9");  // é in UTF-8
  EXPECT_EQ(platform::toHex(d), "abfe0201785634040302010807060504030201dead" "c3a9");
}

TEST(ByteOrderTest, AppendNumberKeepsTheRequestedLowBytes) {
  struct Case {
    Value number;
    int32_t length;
    const char* expected;
  } cases[] = {
      {258, 3, "020100"},  {258, 0, ""},         {258, 9, ""},   {258, -1, ""},  // -1 is 0xFFFFFFFF unsigned
      {258, 1, "02"},      {-1, 2, "ffff"},      {Value(), 2, ""}, {"12", 2, ""},
      {true, 1, "01"},     {300.7, 2, "2c01"},   {1e30, 2, "0000"},
  };
  // Only lengths 1 to 8 write anything. A fraction is dropped, so 300.7 becomes 300 (0x012C),
  // written 2c01. -1 gives its two's-complement low bytes. A null value or a string writes
  // nothing.
  for (const auto& c : cases) {
    Bytes d;
    DIZWrite::appendNSNumber(d, c.number, c.length);
    EXPECT_EQ(platform::toHex(d), c.expected) << c.number.toJsonString() << " length " << c.length;
  }
  // 0x8001 with length 2 gives 0180. Length 9 is out of range and adds nothing, so the eight bytes
  // of the last call follow directly.
  Bytes d;
  DIZWrite::appendNSUInteger(d, 0x8001, 2);
  DIZWrite::appendNSUInteger(d, 0x8001, 9);
  DIZWrite::appendNSUInteger(d, 0x0102030405060708ULL, 8);
  EXPECT_EQ(platform::toHex(d), "01800807060504030201");
}

TEST(ByteOrderTest, ReadersReadLittleEndianWithinBounds) {
  const Bytes d{0x02, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80};
  EXPECT_EQ(DIZRead::readIntAtOffset(Bytes{0x02, 0x01}, 0, 2), 258u);
  // The bytes at offsets 1 and 2 are 01 and FF; read low byte first, they give 0xFF01. Eight bytes
  // from offset 1 reach the trailing 0x80, which becomes the top byte.
  EXPECT_EQ(DIZRead::readIntAtOffset(d, 1, 2), 0xFF01u);
  EXPECT_EQ(DIZRead::readIntAtOffset(d, 1, 8), 0x800000000000FF01ULL);
  EXPECT_EQ(DIZRead::readNSNumberAtOffset(d, 8, 1), 0x80u);
  // Short input is refused, never read past.
  EXPECT_EQ(DIZRead::readIntAtOffset(d, 8, 2), std::nullopt);
  EXPECT_EQ(DIZRead::readIntAtOffset(d, 9, 1), std::nullopt);
  // An offset at the 32-bit maximum is refused too, so adding the length to the offset must not
  // wrap around into the buffer.
  EXPECT_EQ(DIZRead::readIntAtOffset(d, std::numeric_limits<uint32_t>::max(), 2), std::nullopt);
  // Lengths outside 1 to 8 are refused, the same range the writers accept.
  EXPECT_EQ(DIZRead::readIntAtOffset(d, 0, 0), std::nullopt);
  EXPECT_EQ(DIZRead::readIntAtOffset(d, 0, 9), std::nullopt);
  EXPECT_EQ(DIZRead::readIntAtOffset(Bytes{}, 0, 1), std::nullopt);
}

TEST(ByteOrderTest, NumberArrayHasOneEntryPerByte) {
  // Each byte becomes an unsigned value, so 0xFF reads back as 255, not -1.
  const auto array = DIZRead::convertToNSNumberArray(Bytes{0x00, 0x7F, 0xFF});
  ASSERT_EQ(array.size(), 3u);
  EXPECT_EQ(array[0].asInt(), 0);
  EXPECT_EQ(array[1].asInt(), 127);
  EXPECT_EQ(array[2].asInt(), 255);
}
