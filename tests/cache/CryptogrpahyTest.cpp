// The cache's value cipher: byte-exact against the AES-CBC standard vectors
// and an independent AES-256-CBC computation, and its text conversions.
#include <gtest/gtest.h>

#include <string>

#include "cache/Cryptogrpahy.hpp"
#include "platform/Bytes.hpp"

namespace {

platform::Bytes hex(const std::string& text) {
  platform::Bytes out;
  EXPECT_TRUE(platform::fromHex(text, out));
  return out;
}

// The user id "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab" and the IV text
// "0123456789ABCDEF0123456789ABCDEF" (only its first 16 characters count).
Cryptogrpahy userCipher() {
  return Cryptogrpahy("5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab", platform::bytesOf("0123456789ABCDEF0123456789ABCDEF"));
}

TEST(CryptogrpahyTest, FirstBlockMatchesTheCbcAes128StandardVector) {
  // SP 800-38A, F.2.1: the key bytes hold no "-", so they pass through whole.
  const auto keyBytes = hex("2b7e151628aed2a6abf7158809cf4f3c");
  const Cryptogrpahy cipher(std::string(keyBytes.begin(), keyBytes.end()), hex("000102030405060708090a0b0c0d0e0f"));
  const auto plain = hex("6bc1bee22e409f96e93d7e117393172a");
  auto sealed = cipher.encrypt(platform::stringOf(plain));
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), 32u);  // a whole block of padding follows
  EXPECT_EQ(platform::toHex(platform::ByteView(*sealed).first(16)), "7649abac8119b246cee98e9b12e9197d");
  EXPECT_EQ(cipher.decrypt(sealed), platform::stringOf(plain));
}

TEST(CryptogrpahyTest, UserKeyGivesAes256WithTheIvTextsFirstSixteenCharacters) {
  const Cryptogrpahy cipher = userCipher();
  EXPECT_TRUE(cipher.isUsable());
  EXPECT_EQ(cipher.key(), platform::bytesOf("5b2f3c1e7d4a4e2b9c3d0123456789ab"));
  EXPECT_EQ(cipher.encrypt("abc"), hex("f88622a9a7aa41547ee8169a577a2116"));
  EXPECT_EQ(cipher.encrypt("0123456789abcdef"),
            hex("e6e09146c107de191cf03d0b9df415719de384588949329cda1391e352208d03"));
  EXPECT_EQ(cipher.encrypt("1"), hex("ccb508149c6a78268590e791fcc27346"));
  EXPECT_EQ(cipher.decrypt(hex("f88622a9a7aa41547ee8169a577a2116")), "abc");
}

TEST(CryptogrpahyTest, EmptyNullAndDamagedValues) {
  const Cryptogrpahy cipher = userCipher();
  EXPECT_EQ(cipher.encrypt(""), std::nullopt);
  EXPECT_EQ(cipher.decrypt(std::nullopt), std::nullopt);
  EXPECT_EQ(cipher.decrypt(platform::Bytes(15, 0)), std::nullopt);  // not a whole block
  const std::string accented = "Salle \xC3\xA0 manger \xE5\xAE\xA2\xE5\x8E\x85";
  EXPECT_EQ(cipher.decrypt(cipher.encrypt(accented)), accented);
  const Cryptogrpahy otherUser("0a1b2c3d-7d4a-4e2b-9c3d-0123456789ab",
                               platform::bytesOf("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_NE(otherUser.encrypt("abc"), cipher.encrypt("abc"));
}

TEST(CryptogrpahyTest, KeysThatCannotDriveAesAreRefused) {
  const Cryptogrpahy shortKey("abc", platform::bytesOf("0123456789ABCDEF"));
  EXPECT_FALSE(shortKey.isUsable());
  EXPECT_EQ(shortKey.encrypt("abc"), std::nullopt);
  const Cryptogrpahy shortIv("5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab", platform::bytesOf("0123"));
  EXPECT_FALSE(shortIv.isUsable());
  EXPECT_EQ(shortIv.encrypt("abc"), std::nullopt);
}

TEST(CryptogrpahyTest, DecryptIntReadsOnlyPlainDecimalIntegers) {
  const Cryptogrpahy cipher = userCipher();
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"42", 42},           {"+42", 42},        {"-7", -7},
      {" 42", std::nullopt}, {"4.2", std::nullopt}, {"42a", std::nullopt},
      {"+", std::nullopt},   {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt}, {"-9223372036854775808", INT64_MIN},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(cipher.decryptInt(cipher.encrypt(text)), expected);
  }
  EXPECT_EQ(cipher.decryptInt(std::nullopt), std::nullopt);
}

}  // namespace
