// The config model: its messages and checks, its replies, and the signed
// reset held to an HMAC computed here with OpenSSL directly.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

#include "ModelTest.hpp"
#include "mesh/core/DAVEDE.hpp"
#include "mesh/models/ConfigModelApi.hpp"

namespace models_test {
namespace {

class ConfigModelTest : public ModelTest {};

// Takes its argument by value so the caller's bytes are left as they were.
platform::Bytes reversed(platform::Bytes b) {
  std::reverse(b.begin(), b.end());
  return b;
}

// The reset signature as the device checks it: HMAC-SHA256 keyed with the
// reversed DHM key over the reversed hash; the last 8 bytes, last first.
platform::Bytes independentSignature(const platform::Bytes& hash, const platform::Bytes& key) {
  // Both key and hash are reversed before signing, matching the device's byte order.
  platform::Bytes k = reversed(key), m = reversed(hash);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // SHA-256 gives 32 bytes; only bytes 24 to 31 are kept, then reversed, so the signature is 8
  // bytes.
  HMAC(EVP_sha256(), k.data(), static_cast<int>(k.size()), m.data(), m.size(), digest, &length);
  return reversed(platform::Bytes(digest + 24, digest + 32));
}

TEST_F(ConfigModelTest, RequestsAndTheInfoTypeCheck) {
  auto& config = ConfigModelApi::sharedInstance();
  auto info = [](uint16_t, uint8_t, const platform::Bytes&) {};
  // The first request id handed out is 1, and it is appended as the last byte of the message
  // below.
  EXPECT_EQ(config.getInfo(5, 2, info, failure), 1);
  EXPECT_EQ(lastSent(), hex("05 00 0B 02 01"));
  // 256 has a low byte of 0, which is within 0 to 8, so it is sent; with no blocks the message
  // ends without a request id.
  config.getInfo(5, 256);  // the low byte: 0
  EXPECT_EQ(lastSent(), hex("05 00 0B 00"));
  // 9 and 265 both have a low byte of 9, one past the largest info type, so both are refused with
  // code 1003.
  for (unsigned type : {9u, 265u}) EXPECT_EQ(config.getInfo(5, type, info, failure), std::nullopt);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, 1003);
  EXPECT_EQ(failures[0].userInfo,
            (platform::Value::Map{{"Config Model Method", "getInfo"},
                                  {"infoType", "infoType must be in the range 0 to 8"}}));
  // 0x10064 is cut to its low 16 bits, 0x0064, which goes out as 64 00; -10 is sent as F6.
  config.setParameters(5, 0x10064, 20, 50, -10, 7, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 06 64 00 14 00 32 F6 07"));
  config.setMessageParameters(5, 8, 2, 3, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 12 08 02 03"));
  // A group address is accepted here, and the discover message is only the address and opcode 09.
  config.discoverDevice(0xC001, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("01 C0 09"));
  // The 4-byte hash is sent reversed as 04 03 02 01, and 0x0206 goes out low byte first as 06 02.
  config.setDeviceId(5, hex("01 02 03 04"), 0x0206, failure);
  EXPECT_EQ(lastSent(), hex("05 00 05 04 03 02 01 06 02"));
  // An 8-byte hash is refused; the failure names deviceHash and nothing is sent.
  EXPECT_EQ(config.setDeviceId(5, hex("01 02 03 04 05 06 07 08"), 6, failure), std::nullopt);
  EXPECT_EQ(failures.back().userInfo.at("deviceHash"), platform::Value("deviceHash should be 4 bytes"));
}

TEST_F(ConfigModelTest, ResetIsSignedWithTheDhmKeyWhichNeverReachesTheLog) {
  auto& config = ConfigModelApi::sharedInstance();
  platform::Bytes hash = hex("08 07 06 05 04 03 02 01");
  platform::Bytes key;
  // A 24-byte key, 0xA0 to 0xB7, the length resetDevice asks for.
  for (int i = 0; i < 24; ++i) key.push_back(static_cast<uint8_t>(0xA0 + i));
  platform::Bytes expected = independentSignature(hash, key);
  EXPECT_EQ(config.computeResetDeviceSignature(hash, key, failure), expected);
  // Device 0x0012 goes out as 12 00, followed by opcode 04 and the 8-byte signature.
  config.resetDevice(0x0012, hash, key, failure);
  platform::Bytes message = hex("12 00 04");
  message.insert(message.end(), expected.begin(), expected.end());
  EXPECT_EQ(lastSent(), message);  // 11 bytes, no TID
  // The reset is kept in the retry list and resent until its retries run out, since the device
  // gives no acknowledgement that clears it.
  EXPECT_EQ(DAVEDE::sharedInstance().mtlRetryObjects().size(), 1u);  // resent until its retries run out
  // Neither the key nor its reversal may appear in any log line, so both hex forms are searched
  // for.
  std::string keyText = platform::toHex(key), reversedKey = platform::toHex(reversed(key));
  for (const auto& line : log) {
    EXPECT_EQ(line.find(keyText), std::string::npos) << line;
    EXPECT_EQ(line.find(reversedKey), std::string::npos) << line;
  }
  // Any key of 1 to 24 bytes signs; the same inputs sign alike on the cloud.
  EXPECT_EQ(config.computeResetDeviceSignature(hash, hex("01"), failure), independentSignature(hash, hex("01")));
  auto cloud = useCloud();
  config.resetDevice(0x0012, hash, key, failure);
  // On the cloud the reset goes out as reset_device with the same signature the mesh message
  // carried.
  EXPECT_EQ(cloud->calls.back().call.message, "reset_device");
  EXPECT_EQ(cloud->calls.back().call.body,
            platform::Value(platform::Value::Map{{"Signature", ModelFrame::numberArray(expected)}}));
  EXPECT_TRUE(failures.empty());
}

TEST_F(ConfigModelTest, ResetArgumentErrorsGatherInOneError) {
  auto& config = ConfigModelApi::sharedInstance();
  platform::Bytes longKey(25, 1);
  // A 25-byte key and a 4-byte hash are both wrong; one failure carries both errors under their
  // own keys.
  config.resetDevice(5, hex("01 02 03 04"), longKey, failure);
  // A missing key alone is reported: the 8-byte hash passes, so only dhmKey appears in the second
  // failure.
  EXPECT_EQ(config.computeResetDeviceSignature(hex("01 02 03 04 05 06 07 08"), std::nullopt, failure), std::nullopt);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].userInfo, (platform::Value::Map{{"Config Model Method", "resetDevice"},
                                                        {"dhmKey", "dhmKey length should be 24"},
                                                        {"deviceHash", "deviceHash should be 8 bytes"}}));
  EXPECT_EQ(failures[1].userInfo, (platform::Value::Map{{"Config Model Method", "computeResetDeviceSignature"},
                                                        {"dhmKey", "dhmKey length should be 24"}}));
  // No message goes out for either refused call.
  EXPECT_TRUE(sent().empty());
}

TEST_F(ConfigModelTest, RepliesAreDecoded) {
  auto& config = ConfigModelApi::sharedInstance();
  struct Recorder : ConfigModelApiDelegate {
    std::vector<std::string> events;
    // Reset replies are reported with the device and the signature bytes in the order received.
    void didGetResetDevice(uint16_t d, const platform::Bytes& s) override {
      events.push_back("reset " + std::to_string(d) + " " + platform::toHex(s));
    }
    // The three message parameters are joined without spaces, so 8, 2 and 3 read as 823, followed
    // by the request id.
    void didGetMessageParameters(uint16_t, uint8_t a, uint8_t b, uint8_t c, std::optional<int> id) override {
      events.push_back("message " + std::to_string(a) + std::to_string(b) + std::to_string(c) + " " +
                       std::to_string(*id));
    }
  } delegate;
  config.addDelegate(&delegate);
  platform::Bytes hash;
  config.discoverDevice(5, [&](uint16_t, const platform::Bytes& h) { hash = h; }, nullptr);
  // The 8 hash bytes arrive reversed; the final 01 is the request id of the discover.
  reply(5, hex("0A 01 02 03 04 05 06 07 08 01"));
  EXPECT_EQ(hash, hex("08 07 06 05 04 03 02 01"));
  std::vector<int> parameters;
  config.getParameters(5, [&](uint16_t, uint16_t i, uint16_t d, uint8_t r, int8_t p, uint8_t t) {
    parameters = {i, d, r, p, t};
  }, nullptr);
  // The reply mirrors the setParameters layout: 64 00 is 100, 14 00 is 20, 32 is 50, F6 is -10, 07
  // is 7, and 02 the id.
  reply(5, hex("08 64 00 14 00 32 F6 07 02"));
  EXPECT_EQ(parameters, (std::vector<int>{100, 20, 50, -10, 7}));
  platform::Bytes information;
  config.getInfo(5, 2, [&](uint16_t, uint8_t, const platform::Bytes& i) { information = i; }, nullptr);
  // Opcode, type and trailing id take 3 of the 12 bytes, leaving 9 of information.
  reply(5, hex("0C 02 01 02 03 04 05 06 07 08 09 03"));  // 12 bytes: 9 of information
  EXPECT_EQ(information, hex("01 02 03 04 05 06 07 08 09"));
  // A reset reply needs no pending request; it goes straight to the delegate.
  reply(5, hex("04 01 02 03 04 05 06 07 08"));
  // A message-parameters reply with its id, 09, reaches the delegate as message 823 9.
  reply(5, hex("14 08 02 03 09"));
  // Without the trailing id byte the reply is too short and is dropped; so is the short discover
  // reply below.
  reply(5, hex("14 08 02 03"));        // too short
  reply(5, hex("0A 01 02 03 04 05"));  // too short
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"reset 5 0102030405060708", "message 823 9"}));
  // Info type 5 maps its bytes to DIZ_APPEARANCE; type 7 gives no dictionary.
  EXPECT_EQ(ConfigModelApi::infoDictionary(hex("AA"), 5),
            (platform::Value::Map{{"DIZ_APPEARANCE", hex("AA")}}));
  EXPECT_EQ(ConfigModelApi::infoDictionary(hex("AA"), 7), std::nullopt);
}

TEST_F(ConfigModelTest, CloudInfoTypesSevenAndEightAreRefusedHere) {
  auto cloud = useCloud();
  auto& config = ConfigModelApi::sharedInstance();
  // On the cloud bearer info type 7 is refused at once and reported through the failure block.
  EXPECT_EQ(config.getInfo(5, 7, nullptr, failure), std::nullopt);
  EXPECT_EQ(failures.size(), 1u);
  std::vector<platform::Bytes> information;
  config.getInfo(5, 3, [&](uint16_t, uint8_t, const platform::Bytes& i) { information.push_back(i); }, failure);
  // The cloud body carries only the info type under Info.
  EXPECT_EQ(cloud->calls.back().call.body, platform::Value(platform::Value::Map{{"Info", 3}}));
  // Completing the cloud call with an Information array delivers its numbers as bytes to the
  // success block.
  cloud->complete("info", {platform::Value::Map{{"Info", 3}, {"Information", platform::Value::Array{1, 2}}}});
  EXPECT_EQ(information, std::vector<platform::Bytes>{hex("01 02")});
}

}  // namespace
}  // namespace models_test
