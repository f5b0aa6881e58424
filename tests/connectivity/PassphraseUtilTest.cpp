// The mesh pass phrase: SHA-1 against the published vectors, the assembly
// around the stored position, the sign-in values kept in the keychain, and
// the two character-counting text operations.
#include <gtest/gtest.h>

#include "connectivity/PassphraseParameters.hpp"
#include "app/model/StoredKeys.hpp"
#include "connectivity/MeshLayerHooks.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "mesh/app/DIZPassPhraseSource.hpp"
#include "platform/Keychain.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"

namespace {

class PassphraseTest : public razad_test::AppTest {};

TEST_F(PassphraseTest, Sha1HexFollowsThePublishedVectors) {
  struct Case {
    const char* message;
    const char* digest;
  } cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PassphraseUtil::sha1Hex(c.message), c.digest) << c.message;
}

TEST_F(PassphraseTest, SaltGoesAtThePositionOfTheBase64TextAndHashSaltLast) {
  // Base64 of "Man" is "TWFu".
  struct Case {
    long position;
    const char* assembled;  // what is hashed
    const char* expected;
  } cases[] = {
      {2, "TWSFuH", "8df74816dfb19fe7dee66a73dbd95c90c4d16404"},
      {0, "STWFuH", "2452f63225b8e8f4140be85871367a448908f765"},
      {4, "TWFuSH", "7580ef6711cf62f52c8dff11172a9698e0e05149"},
      {99, "TWFuSH", "7580ef6711cf62f52c8dff11172a9698e0e05149"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PassphraseUtil::sha1Hex(c.assembled), c.expected);
    EXPECT_EQ(PassphraseUtil::assemble("Man", c.position, "S", "H").text(), c.expected) << c.position;
  }
}

TEST_F(PassphraseTest, PassPhraseComesFromTheKeychainValuesAndIsEmptyWithoutThem) {
  platform::Settings::set(PassphraseUtil::kBaseTextSetting, "Man");
  EXPECT_EQ(PassphraseUtil::makeNetworkPassphrase().text(), "");

  PassphraseParameters::store(2, "S", "H");
  EXPECT_EQ(PassphraseUtil::makeNetworkPassphrase().text(), "8df74816dfb19fe7dee66a73dbd95c90c4d16404");
  EXPECT_EQ(PassphraseUtil::makeNetworkPassphrase(), PassphraseUtil::makeNetworkPassphrase());
  // Nothing of it lands in the user defaults.
  EXPECT_FALSE(platform::UserDefaults::standard().contains(keychain_item::kPassphraseSalt));

  // Any one value missing, or a position that names no character, gives nothing.
  platform::Keychain::shared().remove(keychain_item::kPassphraseHashSalt);
  EXPECT_EQ(PassphraseUtil::makeNetworkPassphrase().text(), "");
  for (const char* position : {"-1", "two", "2x", ""}) {
    PassphraseParameters::store(2, "S", "H");
    platform::Keychain::shared().set(keychain_item::kPassphrasePosition, position);
    EXPECT_FALSE(PassphraseParameters::load()) << position;
    EXPECT_EQ(PassphraseUtil::makeNetworkPassphrase().text(), "") << position;
  }

  PassphraseParameters::store(2, "S", "H");
  PassphraseParameters::clear();
  EXPECT_FALSE(PassphraseParameters::load());
  EXPECT_EQ(PassphraseUtil::makeNetworkPassphrase().text(), "");
}

TEST_F(PassphraseTest, TheShippedBaseTextIsAPlaceholderOf108Base64Characters) {
  const auto base = platform::Settings::string(PassphraseUtil::kBaseTextSetting, "");
  EXPECT_EQ(base.size(), 108u);
  EXPECT_EQ(base.rfind("PLACEHOLDER", 0), 0u);
  EXPECT_EQ(base.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  PassphraseParameters::store(5, "salt", "hash");
  const platform::SecretText phrase = PassphraseUtil::makeNetworkPassphrase();
  EXPECT_EQ(phrase.size(), 40u);
  EXPECT_EQ(phrase.text().find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(PassphraseTest, TextOperationsCountUserPerceivedCharacters) {
  const std::string text = "e\xCC\x81\xF0\x9F\x87\xA9\xF0\x9F\x87\xAAx";  // é (e + combining acute), a flag, x
  struct Case {
    long n;
    std::string prefix, rest;
  } cases[] = {
      {0, "", text},
      {1, "e\xCC\x81", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAAx"},
      {2, "e\xCC\x81\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "x"},
      {3, text, ""},
      {10, text, ""},
      {-2, "", text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringPrefix(c.n, text), c.prefix) << c.n;
    EXPECT_EQ(stringDropFirst(c.n, text), c.rest) << c.n;
  }
  EXPECT_EQ(stringPrefix(3, ""), "");
  EXPECT_EQ(stringDropFirst(3, ""), "");
  // Plain ASCII counts bytes, but a carriage return and line feed stay one character.
  EXPECT_EQ(stringPrefix(2, "QUJD"), "QU");
  EXPECT_EQ(stringDropFirst(2, "QUJD"), "JD");
  EXPECT_EQ(stringPrefix(3, "ab\r\ncd"), "ab\r\n");
  EXPECT_EQ(stringDropFirst(3, "ab\r\ncd"), "cd");
}

// The pass phrase is cut at a character count of Base64 text: for every pair
// of printable ASCII characters the character rules find two characters,
// just as the count of bytes does, so the cut falls where every phone puts it.
TEST_F(PassphraseTest, PrintableAsciiIsOneCharacterABytePairByPair) {
  int joined = 0;
  for (char a = 0x20; a < 0x7F; ++a)
    for (char b = 0x20; b < 0x7F; ++b) {
      const std::string pair{a, b, '\x01'};  // a control character: the count by the rules
      if (stringPrefix(1, pair) != std::string(1, a) || stringPrefix(2, pair) != pair.substr(0, 2)) ++joined;
    }
  EXPECT_EQ(joined, 0);
}

}  // namespace

TEST_F(PassphraseTest, NewDefaultPlaceTakesThePassPhraseOnlyOnceAUserHasSignedIn) {
  MeshLayerHooks::install();
  platform::Settings::set(PassphraseUtil::kBaseTextSetting, "Man");
  ASSERT_NE(DIZPassPhraseSeam::get(), nullptr);
  EXPECT_EQ(DIZPassPhraseSeam::get()->generatePhaprase(), std::nullopt);
  PassphraseParameters::store(2, "S", "H");
  const auto phrase = DIZPassPhraseSeam::get()->generatePhaprase();
  ASSERT_TRUE(phrase);
  EXPECT_EQ(phrase->text(), "8df74816dfb19fe7dee66a73dbd95c90c4d16404");
}
