// The SmartConfig wire format: CRC-8, guide and data codes, the datum layout
// and the device reply, held to the protocol's own examples.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "setup/smartconfig/SCDataCode.hpp"
#include "setup/smartconfig/SCDatumCode.hpp"
#include "setup/smartconfig/SCGuideCode.hpp"
#include "setup/smartconfig/SC_CRC8.hpp"
#include "setup/smartconfig/SC_NetUtil.hpp"
#include "setup/wifi/SmartConfigGenerator.hpp"
#include "setup/wifi/SmartConfigReply.hpp"

using platform::Bytes;

namespace {

// The IPv4 local address carried in every datum below.
const Bytes kAddress{192, 168, 1, 5};

// Rebuilds each data byte from its code's six bytes: the low nibble of byte 1 becomes the high
// nibble and the low nibble of byte 5 the low nibble. For the code of 0x41, bytes 0x64 and 0x01
// give 0x41.
std::vector<uint8_t> dataBytesOf(const SCDatumCode& datum) {
  std::vector<uint8_t> data;
  for (const auto& code : datum.dataCodes()) {
    Bytes six = code.getBytes();
    data.push_back(static_cast<uint8_t>((six[1] & 0x0F) << 4 | (six[5] & 0x0F)));
  }
  return data;
}

}  // namespace

TEST(SmartConfigCrc, MaximCheckValueAndEmptyInput) {
  EXPECT_EQ(SC_CRC8::of(platform::bytesOf("123456789")), 0xA1);
  // Empty input gives 0, and reset returns to that same start value.
  EXPECT_EQ(SC_CRC8::of({}), 0x00);
  SC_CRC8 crc;
  crc.updateWithValue(0x141);  // only the low 8 bits count
  crc.updateWithValue(0x05);
  EXPECT_EQ(crc.getValue(), 0x60);
  crc.reset();
  EXPECT_EQ(crc.getValue(), 0);
}

TEST(SmartConfigCodes, GuideLengthsAreSentAsTheyAre) {
  // Four fixed guide lengths, in descending order.
  EXPECT_EQ(SCGuideCode::getU16s(), (std::array<uint16_t, 4>{515, 514, 513, 512}));
}

TEST(SmartConfigCodes, OneDataCodeGivesSixBytesAndThreeLengths) {
  SCDataCode code(0x41, 5);
  EXPECT_EQ(code.getBytes(), (Bytes{0x00, 0x64, 0x01, 0x05, 0x00, 0x01}));
  // Lengths of one code alone: the datum of a code is its three lengths.
  Bytes six = code.getBytes();
  // Each length is a big-endian byte pair plus 40: 0x0064 gives 140, 0x0105 gives 301 (296 + index
  // 5), and 0x0001 gives 41.
  EXPECT_EQ((six[0] << 8 | six[1]) + 40, 140);
  EXPECT_EQ((six[2] << 8 | six[3]) + 40, 301);
  EXPECT_EQ((six[4] << 8 | six[5]) + 40, 41);
}

TEST(SmartConfigCodes, DatumOfTheWorkedExample) {
  // The datum bytes are the total length T, the password length, the SSID CRC, the BSSID CRC, an
  // XOR check over the other bytes, then the address, the password and the SSID. Here T = 5 + 4 +
  // 2 + 2 = 13.
  SCDatumCode datum("ab", "c:0a:3:44:5:66", "cd", kAddress, true);
  const uint8_t ssidCrc = SC_CRC8::of(platform::bytesOf("ab"));
  const uint8_t bssidCrc = SC_CRC8::of(Bytes{0x0c, 0x0a, 0x03, 0x44, 0x05, 0x66});
  const uint8_t check = 13 ^ 2 ^ ssidCrc ^ bssidCrc ^ 192 ^ 168 ^ 1 ^ 5 ^ 'c' ^ 'd' ^ 'a' ^ 'b';
  EXPECT_EQ(dataBytesOf(datum), (std::vector<uint8_t>{13, 2, ssidCrc, bssidCrc, check, 192, 168, 1, 5, 'c', 'd',
                                                      'a', 'b'}));
  std::vector<uint16_t> lengths = datum.getU16s();
  // Thirteen bytes make 13 codes, each sent as three lengths, so 39 in all.
  ASSERT_EQ(lengths.size(), 39u);
  for (size_t i = 0; i < lengths.size(); i += 3) {
    // The middle length holds 296 plus the code index, and the outer lengths stay between 40 and
    // 295, so data lengths never fall into the index range.
    EXPECT_EQ(lengths[i + 1], 296 + i / 3) << "index of code " << i / 3;
    EXPECT_GE(lengths[i], 40);
    EXPECT_LE(lengths[i], 295);
    EXPECT_LE(lengths[i + 2], 295);
  }
  EXPECT_EQ(SmartConfigReply::expectedFirstByte("ab", "cd"), 13);
}

TEST(SmartConfigCodes, HiddenFlagDropsTheSsidButNotItsShareOfTheCheck) {
  // With the flag false, the SSID bytes are left off the end: 11 bytes instead of 13, and the
  // shared prefix is equal.
  SCDatumCode sent("ab", "", "cd", kAddress, true), kept("ab", "", "cd", kAddress, false);
  auto a = dataBytesOf(sent), b = dataBytesOf(kept);
  ASSERT_EQ(b.size(), 11u);
  EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 11), b);
  EXPECT_EQ(b[0], 13);  // the SSID still counts in T
}

TEST(SmartConfigCodes, UnicodeSsidIsCountedInUtf8Bytes) {
  SCDatumCode datum("caf\xC3\xA9", "", "", kAddress, true);  // "café": 4 characters, 5 bytes
  // T = 5 header + 4 address + 0 password + 5 SSID bytes = 14, and each byte gets one code.
  EXPECT_EQ(dataBytesOf(datum)[0], 5 + 4 + 0 + 5);
  EXPECT_EQ(datum.dataCodes().size(), 14u);
}

TEST(SmartConfigCodes, IndexOverflowIsReportedAndWrapped) {
  std::vector<std::string> lines;
  std::mutex m;
  // The sink is set only around the single construction, and the lines are guarded by a mutex.
  platform::Log::setSink([&](std::string_view, std::string_view line) {
    std::lock_guard lock(m);
    lines.emplace_back(line);
  });
  SCDataCode wrapped(0x41, 261);
  platform::Log::restoreDefault();
  // Index 261 wraps to 5.
  EXPECT_EQ(wrapped.seqHeader(), 261 & 0xFF);
  EXPECT_EQ(lines, std::vector<std::string>{"index > INDEX_MAX"});
  // 119 bytes of SSID and password still fit a four-byte address; 120 do not.
  EXPECT_EQ(SCDatumCode(std::string(60, 's'), "", std::string(59, 'p'), kAddress, true).dataCodes().back().seqHeader(),
            127);
  // Here 5 + 4 + 60 + 60 gives 129 codes, so the last index is 128 and is returned as it is.
  EXPECT_EQ(SCDatumCode(std::string(60, 's'), "", std::string(60, 'p'), kAddress, true).dataCodes().back().seqHeader(),
            128);
}

TEST(SmartConfigCodes, GeneratorPayloadsCarryOnlyTheirLengths) {
  // Guide payloads are sized by the guide lengths, and data payloads by the datum lengths, filled
  // with 0x31.
  SmartConfigGenerator generator("ab", "", "cd", kAddress, true);
  ASSERT_EQ(generator.getGCBytes2().size(), 4u);
  EXPECT_EQ(generator.getGCBytes2()[0].size(), 515u);
  EXPECT_EQ(generator.getGCBytes2()[3].size(), 512u);
  auto lengths = SCDatumCode("ab", "", "cd", kAddress, true).getU16s();
  ASSERT_EQ(generator.getDCBytes2().size(), lengths.size());
  for (size_t i = 0; i < lengths.size(); ++i) {
    ASSERT_EQ(generator.getDCBytes2()[i].size(), lengths[i]);
    for (uint8_t b : generator.getDCBytes2()[i]) ASSERT_EQ(b, 0x31);
  }
}

TEST(SmartConfigNet, BssidPartsMayLackTheirLeadingZero) {
  // Single-digit parts and upper case parse to the same bytes, and an empty BSSID yields one zero
  // byte.
  EXPECT_EQ(SC_NetUtil::parseBssid2bytes("c:a:3:44:5:66"), SC_NetUtil::parseBssid2bytes("0c:0a:03:44:05:66"));
  EXPECT_EQ(SC_NetUtil::parseBssid2bytes("0C:0A:03:44:05:66"), (Bytes{0x0c, 0x0a, 0x03, 0x44, 0x05, 0x66}));
  EXPECT_EQ(SC_NetUtil::parseBssid2bytes(""), Bytes{0});
}

TEST(SmartConfigReplies, ReadOnlyAtTheExactLength) {
  // A reply is the first byte, six BSSID bytes, then the address. With a 4-byte address it must be
  // exactly 11 bytes long; with a 16-byte address, 23.
  Bytes v4{13, 0x18, 0xFE, 0x34, 0x0A, 0x0B, 0x0C, 192, 168, 1, 40};
  auto reply = SmartConfigReply::parse(v4, 4);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->firstByte, 13);
  EXPECT_EQ(reply->bssid, "18fe340a0b0c");
  EXPECT_EQ(SC_NetUtil::descriptionInetAddr4ByData(reply->ipAddrData), "192.168.1.40");

  Bytes v6(23, 0);
  v6[0] = 7;
  v6[7] = 0xfe;
  v6[8] = 0x80;
  v6[22] = 0x01;
  reply = SmartConfigReply::parse(v6, 16);
  ASSERT_TRUE(reply);
  EXPECT_EQ(SC_NetUtil::descriptionInetAddr6ByData(reply->ipAddrData),
            "fe80:0000:0000:0000:0000:0000:0000:0001");
  // An IPv4 description of a 16-byte address gives nothing.
  EXPECT_FALSE(SC_NetUtil::descriptionInetAddr4ByData(reply->ipAddrData));

  // Every other size is rejected, including 10 and 12, which sit one below and one above the
  // 4-byte length.
  for (size_t size : {0u, 1u, 7u, 10u, 12u, 64u}) EXPECT_FALSE(SmartConfigReply::parse(Bytes(size, 13), 4)) << size;
}

TEST(SmartConfigReplies, ExpectedFirstByteWrapsAt256) {
  // 5 + 4 + 200 + 47 = 256, which wraps to 0. "café" with no password gives 5 + 4 + 5 = 14.
  EXPECT_EQ(SmartConfigReply::expectedFirstByte(std::string(200, 's'), std::string(47, 'p')), 0);
  EXPECT_EQ(SmartConfigReply::expectedFirstByte("caf\xC3\xA9", ""), 14);
}
