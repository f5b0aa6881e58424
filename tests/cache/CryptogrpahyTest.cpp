// The cache's value cipher: byte-exact against the AES-CBC standard vectors
// and ciphertexts computed independently with the openssl command line
// (`openssl enc -aes-256-cbc -K <key hex> -iv <iv hex>`), and the text forms
// that cached values are written in and read back with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cache/CacheValueText.hpp"
#include "cache/Cryptogrpahy.hpp"
#include "platform/Bytes.hpp"

namespace {

platform::Bytes hex(const std::string& text) {
  platform::Bytes out;
  EXPECT_TRUE(platform::fromHex(text, out));
  return out;
}

// A user key of the bytes 00 to 1f and the IV text "3F2504E04F8941D3A9C6..."
// (only its first 16 characters count).
Cryptogrpahy fixtureCipher() {
  return Cryptogrpahy(hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
                      platform::bytesOf("3F2504E04F8941D3A9C6000000000000"));
}

TEST(CryptogrpahyTest, FirstBlockMatchesTheCbcAes128StandardVector) {
  // SP 800-38A, F.2.1.
  const Cryptogrpahy cipher(hex("2b7e151628aed2a6abf7158809cf4f3c"), hex("000102030405060708090a0b0c0d0e0f"));
  const auto plain = hex("6bc1bee22e409f96e93d7e117393172a");
  auto sealed = cipher.encrypt(platform::stringOf(plain));
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), 32u);  // a whole block of padding follows
  EXPECT_EQ(platform::toHex(platform::ByteView(*sealed).first(16)), "7649abac8119b246cee98e9b12e9197d");
  EXPECT_EQ(cipher.decrypt(sealed), platform::stringOf(plain));
}

TEST(CryptogrpahyTest, StoredFormIsBareAes256CbcUnderTheIvTextsFirstSixteenCharacters) {
  const Cryptogrpahy cipher = fixtureCipher();
  EXPECT_TRUE(cipher.isUsable());
  EXPECT_EQ(cipher.encrypt("Living Room"), hex("8e1fefa8f4f0c682af9dff6b15d4234c"));
  EXPECT_EQ(cipher.encrypt("1"), hex("409befee9db86a5009af7cff65d25329"));
  EXPECT_EQ(cipher.decrypt(hex("8e1fefa8f4f0c682af9dff6b15d4234c")), "Living Room");
  EXPECT_EQ(cipher.decrypt(hex("db270a9577597fe06470004a67abc2a8")), "");  // a stored empty plaintext

  // A 32-byte ASCII key, as older layouts formed it from a user id.
  const Cryptogrpahy ascii(platform::bytesOf("5b2f3c1e7d4a4e2b9c3d0123456789ab"),
                           platform::bytesOf("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_EQ(ascii.encrypt("abc"), hex("f88622a9a7aa41547ee8169a577a2116"));
  EXPECT_EQ(ascii.encrypt("0123456789abcdef"),
            hex("e6e09146c107de191cf03d0b9df415719de384588949329cda1391e352208d03"));
  EXPECT_EQ(ascii.encrypt("Salle \xC3\xA0 manger"), hex("05618232cdeec9e371fc464d6ee7fd03"));
}

TEST(CryptogrpahyTest, LengthsDeterminismAndOtherKeys) {
  const Cryptogrpahy cipher = fixtureCipher();
  EXPECT_EQ(cipher.encrypt("abc")->size(), 16u);
  EXPECT_EQ(cipher.encrypt("0123456789abcdef")->size(), 32u);
  EXPECT_EQ(cipher.encrypt("abc"), cipher.encrypt("abc"));
  EXPECT_EQ(cipher.encrypt(""), std::nullopt);
  EXPECT_EQ(cipher.decrypt(std::nullopt), std::nullopt);
  EXPECT_EQ(cipher.decrypt(platform::Bytes(15, 0)), std::nullopt);  // not a whole block
  const std::string accented = "Salle \xC3\xA0 manger \xE5\xAE\xA2\xE5\x8E\x85";
  EXPECT_EQ(cipher.decrypt(cipher.encrypt(accented)), accented);
  platform::Bytes otherKey = cipher.key();
  otherKey[0] ^= 1;
  EXPECT_NE(Cryptogrpahy(otherKey, platform::bytesOf("3F2504E04F8941D3")).encrypt("abc"), cipher.encrypt("abc"));
}

// A text once deciphered is remembered by its stored bytes: the same bytes
// under another key or IV must be deciphered afresh, never answered from what
// the first key gave, and bytes that failed are never remembered as a text.
TEST(CryptogrpahyTest, RememberedTextsBelongToTheirKeyAndIv) {
  const Cryptogrpahy cipher = fixtureCipher();
  const auto stored = cipher.encrypt("Living Room");
  ASSERT_EQ(cipher.decrypt(stored), "Living Room");
  ASSERT_EQ(cipher.decrypt(stored), "Living Room");  // the remembered text

  platform::Bytes otherKey = cipher.key();
  otherKey[0] ^= 1;
  const Cryptogrpahy other(otherKey, platform::bytesOf("3F2504E04F8941D3"));
  EXPECT_NE(other.decrypt(stored), std::optional<std::string>("Living Room"));
  const Cryptogrpahy otherIv(cipher.key(), platform::bytesOf("3F2504E04F8941D4"));
  EXPECT_NE(otherIv.decrypt(stored), std::optional<std::string>("Living Room"));

  // Back and forth between two keys: each answers with its own text.
  const auto otherStored = other.encrypt("Kitchen");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(cipher.decrypt(stored), "Living Room");
    EXPECT_EQ(other.decrypt(otherStored), "Kitchen");
  }
  // Padding that does not check out stays refused however often it is read.
  platform::Bytes broken = *stored;
  broken.back() ^= 0xff;
  for (int round = 0; round < 2; ++round) EXPECT_NE(cipher.decrypt(broken), std::optional<std::string>("Living Room"));
}

TEST(CryptogrpahyTest, MaterialThatCannotDriveAesIsRefused) {
  const Cryptogrpahy shortKey(platform::bytesOf("abc"), platform::bytesOf("0123456789ABCDEF"));
  EXPECT_FALSE(shortKey.isUsable());
  EXPECT_EQ(shortKey.encrypt("abc"), std::nullopt);
  const Cryptogrpahy shortIv(platform::Bytes(32, 7), platform::bytesOf("0123"));
  EXPECT_FALSE(shortIv.isUsable());
  EXPECT_EQ(shortIv.encrypt("abc"), std::nullopt);
  EXPECT_EQ(shortIv.decrypt(platform::Bytes(16, 0)), std::nullopt);
}

TEST(CryptogrpahyTest, DecryptIntReadsOnlyPlainDecimalIntegers) {
  const Cryptogrpahy cipher = fixtureCipher();
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"42", 42},           {"+42", 42},        {"-7", -7},
      {"", std::nullopt},   {" 42", std::nullopt}, {"4.2", std::nullopt}, {"42a", std::nullopt},
      {"+", std::nullopt},   {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt}, {"-9223372036854775808", INT64_MIN},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const auto stored = *text ? cipher.encrypt(text) : hex("db270a9577597fe06470004a67abc2a8");
    EXPECT_EQ(cipher.decryptInt(stored), expected);
  }
  EXPECT_EQ(cipher.decryptInt(std::nullopt), std::nullopt);
}

TEST(CacheValueTextTest, FlagsReadOnlyTheirFourSpellings) {
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"true", true},   {"True", true},          {"false", false},        {"False", false},
      {"TRUE", std::nullopt}, {"yes", std::nullopt}, {"1", std::nullopt}, {"", std::nullopt},
      {" true", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(boolFromCacheString(text), expected);
  }
}

TEST(CacheValueTextTest, RealsReadTheWholeTextOnly) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1e3", 1000.0}, {"1.5e3", 1500.0}, {"-0.25", -0.25}, {"1", 1.0},
      {" 1", std::nullopt}, {"1 ", std::nullopt}, {"", std::nullopt}, {"1.5x", std::nullopt},
      {"\t1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CacheValueText::realFromText(text), expected);
  }
}

TEST(CacheValueTextTest, WrittenFormsAreTheOnesFiltersCompare) {
  EXPECT_EQ(CacheValueText::fromInteger(0), "0");
  EXPECT_EQ(CacheValueText::fromInteger(-5), "-5");
  EXPECT_EQ(CacheValueText::fromFlag(true), "true");
  EXPECT_EQ(CacheValueText::fromFlag(false), "false");
  EXPECT_EQ(CacheValueText::fromReal(1500.0), "1500.0");
  EXPECT_EQ(CacheValueText::fromReal(0.1), "0.1");
  EXPECT_EQ(CacheValueText::fromReal(-2.5), "-2.5");
  EXPECT_EQ(CacheValueText::fromReal(1e300), "1e+300");
  // Every written real reads back to the same double.
  for (double value : {1.0 / 3.0, 1712345678.123, 5e-324, 1e21, -0.0}) {
    SCOPED_TRACE(value);
    const auto back = CacheValueText::realFromText(CacheValueText::fromReal(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    EXPECT_EQ(std::signbit(*back), std::signbit(value));
  }
}

}  // namespace
