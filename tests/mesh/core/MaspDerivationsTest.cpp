// Association key derivations, re-keying packets and masks, and the
// association constants file.
#include <gtest/gtest.h>

#include "MeshVectors.hpp"
#include "mesh/core/DIZEncodePacket.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/ECMATH.hpp"
#include "platform/Crypto.hpp"

using mesh_test::hex;
using platform::Bytes;
using platform::Value;

namespace {

class MaspDerivationsTest : public mesh_test::MeshVectorTest {
 protected:
  const platform::Json& sec() const { return v()["security"]; }
  Bytes input(const char* name) const { return hex(sec()["inputs"][name]); }
  // The device id is stored as a JSON integer in the security inputs, not as hex.
  int deviceId() const { return sec()["inputs"]["deviceId"].get<int>(); }
};

TEST_F(MaspDerivationsTest, DeviceHashes) {
  for (const auto& c : v()["identity"]["deviceHashes"]) {
    EXPECT_EQ(DIZMASP::getDeviceHash(hex(c["uuid"])), hex(c["hash"]));
    EXPECT_EQ(DIZMASP::getDeviceHash64(hex(c["uuid"])), hex(c["hash64"]));
  }
  bool hash64TopBitSeen = false;
  // For 64 random UUIDs, the first byte of getDeviceHash never has its top bit set. The 64-bit
  // hash keeps that bit, so it must appear at least once; the chance of it never appearing is
  // 2⁻⁶⁴.
  for (int i = 0; i < 64; ++i) {
    const Bytes uuid = DIZUtils::generateRandomNumber(16);
    EXPECT_EQ((*DIZMASP::getDeviceHash(uuid))[0] & 0x80, 0);
    hash64TopBitSeen |= ((*DIZMASP::getDeviceHash64(uuid))[0] & 0x80) != 0;
  }
  EXPECT_TRUE(hash64TopBitSeen);
  // Only 16-byte UUIDs are hashed. 15, 17 and 0 bytes are refused by both forms.
  for (const Bytes& bad : {Bytes(15), Bytes(17), Bytes{}}) {
    EXPECT_FALSE(DIZMASP::getDeviceHash(bad));
    EXPECT_FALSE(DIZMASP::getDeviceHash64(bad));
  }
}

TEST_F(MaspDerivationsTest, NetworkKeyFromPassPhrase) {
  EXPECT_EQ(DIZMASP::sha256OfNetworkKey(""), hex(v()["identity"]["emptySuffixKey"]));
  EXPECT_EQ(DIZMASP::sha256OfNetworkKey(std::string(251, 'x')),
            hex(v()["identity"]["passPhrases"][3]["networkKey"]));
  // Input of 256 bytes or more is hashed only in part (its length's low 8
  // bits), as every phone and device derives it: 252 bytes of pass phrase
  // give the key of no bytes at all, 253 the key of the first byte.
  const Bytes ofNothing = platform::crypto::sha256(Bytes{});
  // The key is the last 16 bytes of the SHA-256 digest. 252 bytes has low 8 bits of 252, and the
  // digest taken is of no bytes.
  EXPECT_EQ(DIZMASP::sha256OfNetworkKey(std::string(252, 'x')), Bytes(ofNothing.begin() + 16, ofNothing.end()));
  const Bytes ofX = platform::crypto::sha256(platform::bytesOf("x"));
  EXPECT_EQ(DIZMASP::sha256OfNetworkKey(std::string(253, 'x')), Bytes(ofX.begin() + 16, ofX.end()));
  // 256 has low 8 bits of 0, so 256 bytes give the digest of no bytes.
  EXPECT_EQ(DIZMASP::getNetworkKeyHash(Bytes(256, 7)), Bytes(ofNothing.begin() + 16, ofNothing.end()));
  // Where a pass phrase is set, such a length is refused; the limit counts
  // UTF-8 bytes: 126 characters of two bytes each reach it.
  std::string accented;
  // 126 characters of 2 bytes each make 252 bytes. Dropping one character leaves 250, and plain
  // ASCII shows that 251 passes and 252 does not.
  for (int i = 0; i < 126; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(DIZMASP::isPassPhraseTooLong(accented));
  EXPECT_FALSE(DIZMASP::isPassPhraseTooLong(accented.substr(2)));
  EXPECT_FALSE(DIZMASP::isPassPhraseTooLong(std::string(251, 'x')));
  EXPECT_TRUE(DIZMASP::isPassPhraseTooLong(std::string(252, 'x')));
  const Bytes digest = platform::crypto::sha256(hex("0102"));
  // A short input is hashed whole, and again its last 16 digest bytes are the key.
  EXPECT_EQ(DIZMASP::getNetworkKeyHash(hex("0102")), Bytes(digest.begin() + 16, digest.end()));
}

TEST_F(MaspDerivationsTest, ConfirmationValues) {
  const auto& c = v()["derivations"]["confirmation"];
  const Bytes a = hex(c["a"]), b = hex(c["b"]), code = hex(c["c"]), k = hex(c["k"]);
  const auto alg = c["algorithm"].get<uint8_t>();
  const auto flag = c["authFlag"].get<uint8_t>();
  // With the fifth argument false the result is the prefixed form. With it true the result is RC1,
  // which needs no constants (see the missing-constants test).
  EXPECT_EQ(DIZMASP::challengeResponseAlgorithm(a, b, code, k, false, alg, flag), hex(c["withPrefix"]));
  EXPECT_EQ(DIZMASP::challengeResponseAlgorithm(a, b, code, k, true, alg, flag), hex(c["rc1"]));
  // Only the first 8 bytes of K key the HMAC; fewer are refused.
  Bytes longer = k;
  longer.push_back(0x99);
  // A ninth byte of K changes nothing, since only the first eight are used.
  EXPECT_EQ(DIZMASP::challengeResponseAlgorithm(a, b, code, longer, true, alg, flag), hex(c["rc1"]));
  EXPECT_FALSE(DIZMASP::challengeResponseAlgorithm(a, b, code, Bytes(7), true, alg, flag));
}

TEST_F(MaspDerivationsTest, DeviceIdAndNetworkKeyMasks) {
  const auto& id = v()["derivations"]["deviceId"];
  const Bytes key = hex(id["key"]);
  const Bytes encrypted = DIZMASP::encryptedDeviceIdGeneration(0x0123, key);
  EXPECT_EQ(encrypted, hex(id["encrypted"]));
  // Masking the masked id again restores 0x0123, whose bytes low first are 23 01, so the mask is
  // its own inverse.
  const auto twice = DIZMASP::encryptedDeviceIdGeneration(static_cast<uint16_t>(encrypted[0] | encrypted[1] << 8), key);
  EXPECT_EQ(twice, (Bytes{0x23, 0x01}));

  // The provisioner's id distribution is undone with its stored shared secret X.
  const Bytes frame = *DIZMASP::xorPayload(hex(v()["masp"]["packets"]["idDistribution"]));
  const Bytes secretX = hex(v()["masp"]["inputs"]["sharedSecretX"]);
  EXPECT_EQ(DIZEncodePacket::extractDeviceId(Bytes(frame.begin() + 5, frame.end()), secretX), 0x0123);
  // A one-byte payload holds no device id.
  EXPECT_FALSE(DIZEncodePacket::extractDeviceId(Bytes(1), secretX));

  const auto& nk = v()["derivations"]["networkKey"];
  const auto masked = DIZMASP::encryptedNetworkKeyGeneration(hex(nk["networkKey"]), hex(nk["key"]));
  EXPECT_EQ(masked, hex(nk["encrypted"]));
  // Applying the mask twice returns the network key. A 15-byte key is refused.
  EXPECT_EQ(DIZMASP::encryptedNetworkKeyGeneration(*masked, hex(nk["key"])), hex(nk["networkKey"]));
  EXPECT_FALSE(DIZMASP::encryptedNetworkKeyGeneration(Bytes(15), hex(nk["key"])));
}

TEST_F(MaspDerivationsTest, SecurityPacketsMatchTheVectors) {
  const Value::Map base{{DIZEncodePacket::kDeviceId, deviceId()},
                        {DIZEncodePacket::kRnd0, input("rnd0")},
                        {DIZEncodePacket::kDHMKey, input("dhm")}};
  // Each packet copies the base entries, sets the opcode, and lets the extras add to or override
  // them.
  auto with = [&](int opcode, Value::Map extra) {
    Value::Map dictionary = base;
    dictionary[DIZEncodePacket::kOpcode] = opcode;
    for (auto& [k, value] : extra) dictionary[k] = value;
    return DIZEncodePacket::packetForMASPSecurityWithDict(dictionary);
  };
  EXPECT_EQ(with(16, {{DIZEncodePacket::kNetworkKey, input("networkKey")},
                      {DIZEncodePacket::kNetworkIV, input("networkIv")}}),
            hex(sec()["op16"]));
  EXPECT_EQ(with(17, {{DIZEncodePacket::kRnd1, input("rnd1")},
                      {DIZEncodePacket::kKeyStatus, input("keyStatus")},
                      {DIZEncodePacket::kIVStatus, input("ivStatus")}}),
            hex(sec()["op17Responder"]));
  EXPECT_EQ(with(17, {{DIZEncodePacket::kRnd1, input("rnd1")},
                      {DIZEncodePacket::kKeyStatus, input("keyStatus")},
                      {DIZEncodePacket::kIVStatus, input("ivStatus")},
                      {DIZEncodePacket::kNetworkHash, true}}),
            hex(sec()["op17WithStatus"]));
  // Opcode 18 carries the masked IV that createXORForNkIVWithDictionary produces below.
  EXPECT_EQ(with(18, {{DIZEncodePacket::kNetworkIV, hex(sec()["maskedNetworkIv"])}}), hex(sec()["op18"]));
  EXPECT_EQ(with(19, {{DIZEncodePacket::kNKPartNumber, 1}, {DIZEncodePacket::kNetworkKeyPart, input("part")}}),
            hex(sec()["op19"]));
  EXPECT_EQ(with(21, {{DIZEncodePacket::kRnd1, input("rnd1")},
                      {DIZEncodePacket::kNetworkKey, input("networkKey")},
                      {DIZEncodePacket::kNetworkIV, input("networkIv")}}),
            hex(sec()["op21"]));
  // With a network id in place of the DHM key, opcode 16 takes the ready-network-id form.
  EXPECT_EQ(DIZEncodePacket::packetForMASPSecurityWithDict(
                {{DIZEncodePacket::kOpcode, 16},
                 {DIZEncodePacket::kDeviceId, deviceId()},
                 {DIZEncodePacket::kNetworkId, hex("beef")},
                 {DIZEncodePacket::kRnd0, input("rnd0")}}),
            hex(sec()["op16ReadyNetworkId"]));
  // The re-keying machine's opcode-16 payload is 18 bytes.
  EXPECT_EQ(hex(sec()["op16"]).size(), 18u + 8u);

  // Without a numeric opcode: the MAC of an empty payload alone.
  const Bytes emptySeal = hex(v()["masp"]["macOfEmptyPayload"]);
  EXPECT_EQ(DIZEncodePacket::packetForMASPSecurityWithDict({}), emptySeal);
  // An opcode given as the string "16" is not numeric, so it seals the same way as an empty
  // dictionary.
  EXPECT_EQ(DIZEncodePacket::packetForMASPSecurityWithDict(Value::Map{{DIZEncodePacket::kOpcode, Value("16")}}), emptySeal);
  EXPECT_EQ(DIZEncodePacket::networkIdentifierHMACWithDHMKey(input("dhm"), input("rnd0")),
            hex(sec()["networkIdentifier"]));
}

TEST_F(MaspDerivationsTest, RekeyingMasksAndSignatures) {
  Value::Map keyMask{{DIZEncodePacket::kXorDHMKey, input("dhm")},
                     {DIZEncodePacket::kXorRnd0, input("rnd0")},
                     {DIZEncodePacket::kXorRnd1, input("rnd1")},
                     {DIZEncodePacket::kXorNetworkKey, input("networkKey")}};
  // A network key entry selects the key mask. Replacing it with an IV entry selects the IV mask.
  EXPECT_EQ(DIZEncodePacket::createXORForNkIVWithDictionary(keyMask), hex(sec()["maskedNetworkKey"]));
  Value::Map ivMask = keyMask;
  ivMask.erase(DIZEncodePacket::kXorNetworkKey);
  ivMask[DIZEncodePacket::kXorNetworkIV] = input("networkIv");
  EXPECT_EQ(DIZEncodePacket::createXORForNkIVWithDictionary(ivMask), hex(sec()["maskedNetworkIv"]));
  Value::Map neither = ivMask;
  neither.erase(DIZEncodePacket::kXorNetworkIV);
  // The call is refused with neither key nor IV, without Rnd1, or with a 17-byte key.
  EXPECT_FALSE(DIZEncodePacket::createXORForNkIVWithDictionary(neither));
  Value::Map noRnd1 = keyMask;
  noRnd1.erase(DIZEncodePacket::kXorRnd1);
  EXPECT_FALSE(DIZEncodePacket::createXORForNkIVWithDictionary(noRnd1));
  keyMask[DIZEncodePacket::kXorNetworkKey] = Bytes(17);
  EXPECT_FALSE(DIZEncodePacket::createXORForNkIVWithDictionary(keyMask));

  // The two match-flag values must give their own signature vectors.
  for (const auto& [flag, name] : {std::pair{0x5C, "responseSignature5C"}, std::pair{0xAB, "responseSignatureAB"}}) {
    const Value::Map signature{{DIZEncodePacket::kSignatureKeyMatchFlag, flag},
                               {DIZEncodePacket::kSignatureIVMatchFlag, flag},
                               {DIZEncodePacket::kSignatureRnd, input("rnd1")},
                               {DIZEncodePacket::kSignatureDHMKey, input("dhm")}};
    EXPECT_EQ(DIZEncodePacket::responseSignatureFromDictionary(signature), hex(sec()[name]));
  }
  // A lone flag, with the other entries missing, is refused.
  EXPECT_FALSE(DIZEncodePacket::responseSignatureFromDictionary({{DIZEncodePacket::kSignatureKeyMatchFlag, 1}}));
}

TEST_F(MaspDerivationsTest, SecondKeyIvStatusFormLaysOutItsOwnRandom) {
  const Bytes dhm = input("dhm"), nkh = input("networkKey"), iv = input("networkIv");
  const auto sealed = DIZEncodePacket::maspKeyIVStatus(0x0042, dhm, nkh, iv);
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), 18u + 8u);
  // isMasp is given the 27-byte on-air length, so one byte is appended to the 26 sealed bytes.
  Bytes air = *sealed;
  air.push_back(0);
  EXPECT_TRUE(DIZMASP::isMasp(air));
  const Bytes p = *DIZMASP::xorPayload(*sealed);
  // With 26 bytes, reverse positions 17 to 20 are forward positions 8 down to 5.
  const Bytes r(p.rbegin() + 8 + 1 + 8, p.rbegin() + 8 + 1 + 8 + 4);  // bytes 5..8 reversed back
  // tail returns the last n bytes of an HMAC-SHA256 digest, in reverse order.
  auto tail = [](const Bytes& key, Bytes data, size_t n) {
    const Bytes digest = platform::crypto::hmacSha256(key, data);
    return Bytes(digest.rbegin(), digest.rbegin() + static_cast<long>(n));
  };
  Bytes keyData = r, ivData = iv;
  keyData.insert(keyData.end(), nkh.begin(), nkh.end());
  ivData.insert(ivData.end(), r.begin(), r.end());
  // The 18 bytes are laid out as opcode 16 (1), device id 0x0042 low byte first (2), HMAC of dhm
  // keyed by r (2), r (4), key check over r then nkh (4), IV check over iv then r (4), and a zero
  // byte (1): 1 + 2 + 2 + 4 + 4 + 4 + 1 = 18.
  Bytes expected{16, 0x42, 0x00};
  for (const Bytes& part : {tail(r, dhm, 2), DIZMASP::reverseData(r), tail(dhm, keyData, 4), tail(dhm, ivData, 4)})
    expected.insert(expected.end(), part.begin(), part.end());
  expected.push_back(0);
  // Only the first 18 bytes are compared; the remaining 8 are the seal.
  EXPECT_EQ(Bytes(p.begin(), p.begin() + 18), expected);
}

TEST(MaspByteHelpersTest, WordsPairsAndXor) {
  // For 4 bytes, reverseWordOrder swaps the 2-byte halves, while reverseBytesInWord swaps the
  // bytes inside each half. An odd length is refused by both.
  EXPECT_EQ(DIZMASP::reverseWordOrder(hex("01020304")), hex("03040102"));
  EXPECT_EQ(DIZMASP::reverseBytesInWord(hex("01020304")), hex("02010403"));
  EXPECT_FALSE(DIZMASP::reverseWordOrder(hex("010203")));
  EXPECT_FALSE(DIZMASP::reverseBytesInWord(hex("010203")));
  // addByte parses hex in either case. An odd digit count or a non-hex digit is refused.
  EXPECT_EQ(DIZMASP::addByte("0a1b"), hex("0a1b"));
  EXPECT_EQ(DIZMASP::addByte("0A1B"), hex("0a1b"));
  EXPECT_FALSE(DIZMASP::addByte("0a1"));
  EXPECT_FALSE(DIZMASP::addByte("0g"));
  // maspConvertData parses the hex and then swaps the 2-byte halves: a1b2c3d4 becomes c3d4a1b2.
  EXPECT_EQ(DIZMASP::maspConvertData("a1b2c3d4"), hex("c3d4a1b2"));
  // The result has the first buffer's length. A first buffer longer than the second is refused.
  EXPECT_EQ(DIZMASP::xorBuffers(hex("ff00"), hex("0f0fee")), hex("f00f"));
  EXPECT_FALSE(DIZMASP::xorBuffers(hex("ff00ff"), hex("0f0f")));
  EXPECT_EQ(DIZMASP::reverseData(hex("0102")), hex("0201"));
  // Only the low two bytes of 0x123456 are kept, low byte first: 5634.
  EXPECT_EQ(DIZEncodePacket::createPayloadHeader(0x123456), hex("5634"));
}

TEST_F(MaspDerivationsTest, MissingConstantsSealNothing) {
  // The constants are pointed at a file that does not exist. Resetting the singletons forces them
  // to load again from that path.
  platform::Settings::set(MaspConstants::kFileSetting, mesh_test::meshVectorsDir() + "/no-such-file.json");
  platform::Singletons::resetAll();
  ASSERT_FALSE(MaspConstants::sharedInstance().isLoaded());
  EXPECT_NE(MaspConstants::sharedInstance().loadError().find("cannot read"), std::string::npos);
  const Bytes hash = hex("01020304");
  // Every call that needs the constants is refused.
  EXPECT_FALSE(DIZEncodePacket::maspIdAck(hash));
  EXPECT_FALSE(DIZEncodePacket::packetForMASPSecurityWithDict({}));
  EXPECT_FALSE(DIZMASP::isMasp(Bytes(27)));
  EXPECT_FALSE(DIZMASP::xorPayload(hash));
  EXPECT_FALSE(DIZUtils::generateShortCode(hash));
  EXPECT_FALSE(DIZMASP::challengeResponseAlgorithm({}, {}, {}, Bytes(8), false, 0, 0));
  EXPECT_TRUE(DIZMASP::challengeResponseAlgorithm({}, {}, {}, Bytes(8), true, 0, 0));  // no prefix needed
  // The receiver fails the test if a frame is ever handed on to it.
  struct Refusing : DIZMASPReceiver {
    void updateAppearance(const Bytes&, uint32_t, const Bytes&) override { ADD_FAILURE() << "frame handed on"; }
  } receiver;
  DIZMASP::newPacket(Bytes(27), false, Value(), receiver);
}

class MaspConstantsTest : public razad_test::AppTest {};

TEST_F(MaspConstantsTest, ShippedResourceLoadsAndSaysItIsAPlaceholder) {
  // The constants are loaded from the shipped resource.
  const auto& constants = MaspConstants::sharedInstance();
  ASSERT_TRUE(constants.isLoaded()) << constants.loadError();
  EXPECT_NE(constants.path().find(MaspConstants::kResourceName), std::string::npos);
  // The loaded file is read back as JSON so its own flag and comment marker can be checked.
  std::ifstream in(constants.path());
  std::stringstream text;
  text << in.rdbuf();
  const auto json = platform::parseJson(text.str());
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["placeholder"], true);
  EXPECT_NE((*json)["comment"].get<std::string>().find("PLACEHOLDER"), std::string::npos);
  Bytes d, x, y;
  // The test key pair can still be made from this resource.
  EXPECT_TRUE(ECMATH::mathMakeTestKeyPair(d, x, y));
}

}  // namespace
