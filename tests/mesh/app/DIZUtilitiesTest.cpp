// The toolbox's byte, hexadecimal, string, digest and gzip vectors.
#include <gtest/gtest.h>
#include <zlib.h>

#include "mesh/app/DIZUtilities.hpp"
#include "platform/Settings.hpp"
#include "support/AppTest.hpp"

using platform::Bytes;

namespace {

// Compresses text with zlib: windowBits 31 adds a gzip wrapper and 15 a zlib one. The output gets
// compressBound plus 32 bytes so a single Z_FINISH call completes, then is cut to what was
// written.
Bytes deflate(const std::string& text, int windowBits) {
  z_stream s{};
  deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  Bytes out(compressBound(text.size()) + 32);
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  s.avail_in = static_cast<uInt>(text.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

class DIZUtilitiesTest : public razad_test::AppTest {};

TEST_F(DIZUtilitiesTest, StringsAndHexadecimal) {
  // Spaces, tabs and a null value count as empty; a newline does not.
  EXPECT_TRUE(DIZUtilities::isStringEmpty(platform::Value("  ")));
  EXPECT_TRUE(DIZUtilities::isStringEmpty(platform::Value("\t")));
  EXPECT_TRUE(DIZUtilities::isStringEmpty(platform::Value()));
  EXPECT_FALSE(DIZUtilities::isStringEmpty(platform::Value("\n")));
  EXPECT_TRUE(DIZUtilities::isStringContainsValidHexCharacters("0a1B"));
  EXPECT_FALSE(DIZUtilities::isStringContainsValidHexCharacters("0x1B"));
  EXPECT_EQ(DIZUtilities::stringFromData(Bytes{0x41, 0x42, 0}), "AB");
  EXPECT_EQ(DIZUtilities::stringFromData(Bytes{0x41, 0x42}), "AB");
  EXPECT_FALSE(DIZUtilities::stringFromData(Bytes{}));
  EXPECT_FALSE(DIZUtilities::stringFromData(Bytes{0xFF, 0x41}));
  // Separators are skipped and a lone last digit is dropped: "0A-1b:c" gives 0x0A, 0x1B.
  EXPECT_EQ(DIZUtilities::dataFromHexString("0A-1b:c"), (Bytes{0x0A, 0x1B}));
  EXPECT_EQ(DIZUtilities::dataFromHexString("abc"), Bytes{0xAB});
  EXPECT_EQ(DIZUtilities::dataFromHexString("3z"), Bytes{0x03});
  // A text starting with a non-hex character gives no bytes.
  EXPECT_TRUE(DIZUtilities::dataFromHexString("g1").empty());
  EXPECT_EQ(DIZUtilities::scanHexString("1A"), 26);
  EXPECT_EQ(DIZUtilities::scanHexString("0x1A"), 0);
  EXPECT_EQ(DIZUtilities::scanHexString("012"), 12);
  EXPECT_FALSE(DIZUtilities::scanHexString(std::string()));
  EXPECT_EQ(DIZUtilities::scanDataString("\"ab\""), platform::bytesOf("ab\""));
  // The free function writes lowercase hex; hexStringFromData writes uppercase.
  EXPECT_EQ(hexadecimalString(Bytes{0x41, 0x0A}), "410a");
  EXPECT_EQ(DIZUtilities::hexStringFromData(Bytes{0x41, 0x0A}), "410A");
  const Bytes uuid{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  // Only the dashed form is read; the same 32 digits without dashes are refused.
  EXPECT_EQ(DIZUtilities::UUIDDataFromHexString("12345678-9ABC-DEF0-0123-456789ABCDEF"), uuid);
  EXPECT_EQ(DIZUtilities::UUIDDataFromHexString("12345678-9abc-def0-0123-456789abcdef"), uuid);  // either case
  EXPECT_FALSE(DIZUtilities::UUIDDataFromHexString("123456789ABCDEF0123456789ABCDEF0"));
}

TEST_F(DIZUtilitiesTest, IntegersAndCodes) {
  // Eight little-endian bytes: 0x0102 puts 2 first.
  EXPECT_EQ(DIZUtilities::IntToNSData(0x0102), (Bytes{2, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DIZUtilities::NSDataToInt(Bytes{2, 1}), 0x0102u);
  // intValue reads exactly two bytes: three give 0, and {1,2} gives 0x0201.
  EXPECT_EQ(DIZUtilities::intValue(Bytes{1, 2, 3}), 0);
  EXPECT_EQ(DIZUtilities::intValue(Bytes{1, 2}), 0x0201);
  EXPECT_FALSE(DIZUtilities::boolValue(Bytes{}));
  // The text's character bytes, padded with zeros to eight.
  EXPECT_EQ(DIZUtilities::authCodefromString("1234"), (Bytes{0x31, 0x32, 0x33, 0x34, 0, 0, 0, 0}));
  EXPECT_EQ(DIZUtilities::reverseData(Bytes{1, 2, 3}), (Bytes{3, 2, 1}));
}

TEST_F(DIZUtilitiesTest, DigestsAndRandomBytes) {
  EXPECT_EQ(DIZUtilities::md5OutputString("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The key hash is 16 bytes, shown as 32 hex digits.
  EXPECT_EQ(platform::toHex(DIZUtilities::getHashOfNetworkKey("abc")), "ba7816bf8f01cfea414140de5dae2223");
  // Beyond 255 bytes every byte still counts.
  EXPECT_NE(DIZUtilities::getHashOfNetworkKey(std::string(300, 'a')),
            DIZUtilities::getHashOfNetworkKey(std::string(44, 'a')));
  EXPECT_EQ(DIZUtilities::randomDataOfLength(16)->size(), 16u);
}

TEST_F(DIZUtilitiesTest, GzipAndZlibInflateAlikeWithinTheCap) {
  // Ten thousand copies of one letter compress well, so the cap, not the input size, limits the
  // output.
  const std::string text(10000, 'z');
  EXPECT_EQ(DIZUtilities::uncompressGZip(deflate(text, 31)), platform::bytesOf(text));  // gzip member
  EXPECT_EQ(DIZUtilities::uncompressGZip(deflate(text, 15)), platform::bytesOf(text));  // zlib stream
  // Empty input gives empty output, but a stream cut in half gives none.
  EXPECT_EQ(DIZUtilities::uncompressGZip(Bytes{}), Bytes{});
  Bytes truncated = deflate(text, 31);
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(DIZUtilities::uncompressGZip(truncated));
  // A cap one byte below the output size refuses it; a cap equal to the output size lets it
  // through.
  platform::Settings::set(DIZUtilities::kMaxInflatedBytesSetting, "9999");
  EXPECT_FALSE(DIZUtilities::uncompressGZip(deflate(text, 31)));  // a bomb stops at the cap
  platform::Settings::set(DIZUtilities::kMaxInflatedBytesSetting, "10000");
  EXPECT_EQ(DIZUtilities::uncompressGZip(deflate(text, 31)), platform::bytesOf(text));
}

}  // namespace
