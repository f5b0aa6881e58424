// The crypto wrappers against published vectors: FIPS 180-4 examples for the
// SHA family, RFC 1321 for MD5, RFC 4231 for HMAC-SHA256, NIST SP 800-38A for
// AES-ECB and AES-CBC, RFC 3610 for AES-CCM.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Crypto.hpp"

namespace {

using platform::Bytes;
using platform::bytesOf;
namespace crypto = platform::crypto;

// Parses through the library's own fromHex; a failure is reported with the text, but the test goes
// on with whatever was filled in.
Bytes hex(const std::string& text) {
  Bytes out;
  EXPECT_TRUE(platform::fromHex(text, out)) << text;
  return out;
}

// count copies of byte, for the repeated keys and data of the HMAC cases.
Bytes repeated(uint8_t byte, size_t count) { return Bytes(count, byte); }

const std::string kAbc = "abc";
// 56 characters, 448 bits: too long for the padding to fit in one 64-byte block, so SHA-1 and
// SHA-256 hash two blocks.
const std::string k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

TEST(CryptoDigest, ShaFamilyMatchesFips180Examples) {
  struct Case {
    // A pointer to one of the digest functions, so the three share one loop.
    Bytes (*digest)(platform::ByteView);
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      {crypto::sha1, kAbc, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {crypto::sha1, k448Bits, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {crypto::sha256, kAbc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {crypto::sha256, k448Bits, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {crypto::sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {crypto::sha512, kAbc,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {crypto::sha512, k448Bits,
       "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
       "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
  };
  // toHex must give lower-case hex for these to match; the message is printed on a mismatch.
  for (const Case& c : cases) EXPECT_EQ(platform::toHex(c.digest(bytesOf(c.message))), c.expected) << c.message;
}

TEST(CryptoDigest, Md5MatchesRfc1321TestSuite) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // The 80-character message needs two 64-byte blocks, the empty one a single padding block.
  for (const auto& [message, expected] : cases) EXPECT_EQ(platform::toHex(crypto::md5(bytesOf(message))), expected);
}

// The 131-byte keys of the last two cases exceed SHA-256's 64-byte block, so they take the path
// where the key is hashed first; case 4 uses a 25-byte key.
TEST(CryptoHmac, Sha256MatchesRfc4231) {
  struct Case {
    const char* name;
    Bytes key;
    Bytes data;
    std::string expected;
  };
  const Case cases[] = {
      {"1", repeated(0x0b, 20), bytesOf("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"2", bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"3", repeated(0xaa, 20), repeated(0xdd, 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"4", hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), repeated(0xcd, 50),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"6", repeated(0xaa, 131), bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"7", repeated(0xaa, 131),
       bytesOf("This is a test using a larger than block-size key and a larger than block-size data. The key needs "
               "to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::toHex(crypto::hmacSha256(c.key, c.data)), c.expected) << "test case " << c.name;
}

// NIST SP 800-38A, F.1.1 / F.2.1: the key, the four plaintext blocks and the
// CBC initialisation vector shared by both examples.
const char* kAesKey = "2b3f4c92420bce57e3989dce43c2c7c5";
// Encrypted one by one for ECB and as one 64-byte message for CBC.
const char* kBlocks[] = {"6bc1bee22e409f96e93d7e117393172a", "ae2d8a571e03ac9c9eb76fac45af8e51",
                         "30c81c46a35ce411e5fbc1191a0a52ef", "f69f2445df4f9b17ad2b417be66c3710"};
const char* kCbcIv = "000102030405060708090a0b0c0d0e0f";
// 128 hex digits, so 64 bytes: the CBC ciphertext of the four blocks without a padding block.
const char* kCbcCipher =
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

// Each block is encrypted alone and the result decrypted back, so both directions meet the same
// vectors.
TEST(CryptoAes, EcbBlocksMatchSp800_38A) {
  const char* expected[] = {"3ad77bb40d7a3660a89ecaf32466ef97", "f5d3d58503b9699de785895a96fdbaaf",
                            "43b1cd7f598ece23881b00e3ed030688", "7b0c785e27e8ad3f8223207104725dd4"};
  for (int i = 0; i < 4; ++i) {
    auto cipher = crypto::aes128EcbEncryptBlock(hex(kAesKey), hex(kBlocks[i]));
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(platform::toHex(*cipher), expected[i]) << "block " << i + 1;
    auto plain = crypto::aes128EcbDecryptBlock(hex(kAesKey), *cipher);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(platform::toHex(*plain), kBlocks[i]);
  }
}

// Only a 16-byte key and a 16-byte block pass: 15 and 32-byte keys, a 17-byte block and an empty
// block are refused.
TEST(CryptoAes, EcbRefusesWrongSizes) {
  EXPECT_FALSE(crypto::aes128EcbEncryptBlock(Bytes(15), Bytes(16)).has_value());
  EXPECT_FALSE(crypto::aes128EcbEncryptBlock(Bytes(32), Bytes(16)).has_value());
  EXPECT_FALSE(crypto::aes128EcbEncryptBlock(Bytes(16), Bytes(17)).has_value());
  EXPECT_FALSE(crypto::aes128EcbDecryptBlock(Bytes(16), Bytes()).has_value());
}

// The four blocks joined into the 64-byte message of the CBC tests.
Bytes nistPlain() {
  Bytes plain;
  for (const char* block : kBlocks) {
    Bytes b = hex(block);
    plain.insert(plain.end(), b.begin(), b.end());
  }
  return plain;
}

TEST(CryptoAes, CbcMatchesSp800_38AThenAddsOnePaddingBlock) {
  // 64 bytes are a whole number of blocks, yet a padding block is still added.
  auto cipher = crypto::aesCbcEncrypt(hex(kAesKey), hex(kCbcIv), nistPlain());
  ASSERT_TRUE(cipher.has_value());
  ASSERT_EQ(cipher->size(), 80u);  // 64 bytes of message, then a full block of padding
  // Only the first 64 bytes can match the expected ciphertext, which stops before the padding.
  EXPECT_EQ(platform::toHex(platform::ByteView(*cipher).first(64)), kCbcCipher);

  auto plain = crypto::aesCbcDecrypt(hex(kAesKey), hex(kCbcIv), *cipher);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*plain, nistPlain());
}

// Unlike ECB, CBC takes 16, 24 and 32-byte keys; the lengths sit on both sides of block edges,
// including empty.
TEST(CryptoAes, CbcRoundTripsEveryLengthAndKeySize) {
  const Bytes iv = hex(kCbcIv);
  for (size_t keySize : {16u, 24u, 32u}) {
    const Bytes key = crypto::randomBytes(keySize);
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 33u}) {
      const Bytes plain = crypto::randomBytes(length);
      auto cipher = crypto::aesCbcEncrypt(key, iv, plain);
      ASSERT_TRUE(cipher.has_value());
      // Padding adds 1 to 16 bytes: 0 and 15 give 16, 16 and 17 give 32, 33 gives 48.
      EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
      auto back = crypto::aesCbcDecrypt(key, iv, *cipher);
      ASSERT_TRUE(back.has_value()) << "key " << keySize << " length " << length;
      EXPECT_EQ(*back, plain);
    }
  }
}

TEST(CryptoAes, CbcRefusesBadPaddingLengthsAndSizes) {
  const Bytes key = hex(kAesKey), iv = hex(kCbcIv);
  // The NIST ciphertext alone decrypts to a last block ending in 0x10 that is
  // not sixteen 0x10 bytes: not valid padding.
  EXPECT_FALSE(crypto::aesCbcDecrypt(key, iv, hex(kCbcCipher)).has_value());

  // Flipping the low bit of the last byte of the second-to-last cipher block
  // turns the final padding byte 0x10 into 0x11.
  auto cipher = crypto::aesCbcEncrypt(key, iv, nistPlain());
  ASSERT_TRUE(cipher.has_value());
  Bytes tampered = *cipher;
  // Index 63 is the last byte of the fourth of five cipher blocks.
  tampered[63] ^= 0x01;
  EXPECT_FALSE(crypto::aesCbcDecrypt(key, iv, tampered).has_value());

  // A length that is not a multiple of 16 is refused, as is empty input.
  EXPECT_FALSE(crypto::aesCbcDecrypt(key, iv, Bytes(cipher->begin(), cipher->end() - 1)).has_value());
  EXPECT_FALSE(crypto::aesCbcDecrypt(key, iv, Bytes()).has_value());
  // A 15-byte key and IVs of 8 and 17 bytes are refused; among the sizes tried, only the 16-byte
  // IV passes.
  EXPECT_FALSE(crypto::aesCbcEncrypt(Bytes(15), iv, nistPlain()).has_value());
  EXPECT_FALSE(crypto::aesCbcEncrypt(key, Bytes(8), nistPlain()).has_value());
  EXPECT_FALSE(crypto::aesCbcDecrypt(key, Bytes(17), *cipher).has_value());
}

// RFC 3610, packet vector #1.
struct CcmVector {
  Bytes key = hex("c0c1c2c3c4c5c6c7c8c9cacbcccdcecf");
  Bytes nonce = hex("00000003020100a0a1a2a3a4a5");
  Bytes aad = hex("0001020304050607");
  Bytes plain = hex("08090a0b0c0d0e0f101112131415161718191a1b1c1d1e");
  Bytes sealed = hex("588c979a61c663d2f066d0c2c0f989806d5f6b61dac384" "17e8d12cfdf926e0");
};

TEST(CryptoCcm, SealAndOpenMatchRfc3610PacketVector1) {
  CcmVector v;
  // The last argument is the tag length in bytes, 8 to match the vector.
  auto sealed = crypto::aes128CcmSeal(v.key, v.nonce, v.aad, v.plain, 8);
  ASSERT_TRUE(sealed.has_value());
  // Compared as hex strings so a mismatch prints readably.
  EXPECT_EQ(platform::toHex(*sealed), platform::toHex(v.sealed));

  auto opened = crypto::aes128CcmOpen(v.key, v.nonce, v.aad, v.sealed, 8);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(*opened, v.plain);
}

TEST(CryptoCcm, OpenRefusesAnythingTampered) {
  CcmVector v;
  // Each copy differs from the vector in one bit: the tag's last byte, the ciphertext's first
  // byte, or the associated data's last byte.
  Bytes badTag = v.sealed;
  badTag.back() ^= 0x01;
  Bytes badCipher = v.sealed;
  badCipher[0] ^= 0x80;
  Bytes badAad = v.aad;
  badAad[7] ^= 0x01;
  EXPECT_FALSE(crypto::aes128CcmOpen(v.key, v.nonce, v.aad, badTag, 8).has_value());
  EXPECT_FALSE(crypto::aes128CcmOpen(v.key, v.nonce, v.aad, badCipher, 8).has_value());
  EXPECT_FALSE(crypto::aes128CcmOpen(v.key, v.nonce, badAad, v.sealed, 8).has_value());
  // Seven bytes are too short to hold the 8-byte tag.
  EXPECT_FALSE(crypto::aes128CcmOpen(v.key, v.nonce, v.aad, Bytes(v.sealed.begin(), v.sealed.begin() + 7), 8)
                   .has_value());
}

TEST(CryptoCcm, EmptyPlainTextAndParameterChecks) {
  CcmVector v;
  // With no plaintext the sealed output is the tag alone, 4 bytes here.
  auto tagOnly = crypto::aes128CcmSeal(v.key, v.nonce, v.aad, Bytes(), 4);
  ASSERT_TRUE(tagOnly.has_value());
  EXPECT_EQ(tagOnly->size(), 4u);
  auto opened = crypto::aes128CcmOpen(v.key, v.nonce, v.aad, *tagOnly, 4);
  ASSERT_TRUE(opened.has_value());
  EXPECT_TRUE(opened->empty());

  // A 32-byte key, 6 and 14-byte nonces and tag lengths 7 and 18 are refused, while the 13-byte
  // nonce and tags of 4 and 8 pass.
  EXPECT_FALSE(crypto::aes128CcmSeal(Bytes(32), v.nonce, v.aad, v.plain, 8).has_value());
  EXPECT_FALSE(crypto::aes128CcmSeal(v.key, Bytes(6), v.aad, v.plain, 8).has_value());
  EXPECT_FALSE(crypto::aes128CcmSeal(v.key, Bytes(14), v.aad, v.plain, 8).has_value());
  EXPECT_FALSE(crypto::aes128CcmSeal(v.key, v.nonce, v.aad, v.plain, 7).has_value());
  EXPECT_FALSE(crypto::aes128CcmSeal(v.key, v.nonce, v.aad, v.plain, 18).has_value());
}

TEST(CryptoRandom, LengthAndNoRepetition) {
  EXPECT_TRUE(crypto::randomBytes(0).empty());
  std::set<Bytes> seen;
  // 64 draws of 128 bits: a repeat would point to a broken source, not chance.
  for (int i = 0; i < 64; ++i) {
    Bytes b = crypto::randomBytes(16);
    ASSERT_EQ(b.size(), 16u);
    EXPECT_TRUE(seen.insert(b).second) << "a 128-bit random value repeated";
  }
  Bytes big = crypto::randomBytes(8192);
  ASSERT_EQ(big.size(), 8192u);
  // Each value is expected 32 times in 8192 bytes; the chance that some value is missing is about
  // 256 × (255/256)^8192, near 3 in a trillion.
  EXPECT_EQ(std::set<uint8_t>(big.begin(), big.end()).size(), 256u);  // every byte value shows up
}

}  // namespace
