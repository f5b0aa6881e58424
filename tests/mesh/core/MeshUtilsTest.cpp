// Hex and UUID text, short codes and mesh identifiers.
#include <gtest/gtest.h>

#include <set>

#include "MeshVectors.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/StringHMAC.hpp"

using mesh_test::hex;
using platform::Bytes;
using platform::Value;

namespace {

// MeshUtilsTest derives from the vector fixture so its tests see the frozen vectors and the
// association constants loaded from them; the DIZUtilsTest cases use plain TEST and need neither.
class MeshUtilsTest : public mesh_test::MeshVectorTest {};

// The UUID text form takes exactly 16 bytes and prints them as upper-case hex in 8-4-4-4-12
// groups; 15 or 17 bytes give an empty string rather than a shorter or longer text, while parsing
// accepts either letter case.
TEST(DIZUtilsTest, UuidTextRoundTripInEitherCase) {
  const Bytes uuid = hex("00112233445566778899aabbccddeeff");
  EXPECT_EQ(DIZUtils::uuidToHexString(uuid), "00112233-4455-6677-8899-AABBCCDDEEFF");
  EXPECT_EQ(DIZUtils::uuidToHexString(Bytes(15)), "");
  EXPECT_EQ(DIZUtils::uuidToHexString(Bytes(17)), "");
  EXPECT_EQ(DIZUtils::hexstringToUuid("00112233-4455-6677-8899-AABBCCDDEEFF"), uuid);
  EXPECT_EQ(DIZUtils::hexstringToUuid("00112233-4455-6677-8899-aabbccddeeff"), uuid);
  // Each bad text breaks one rule: a digit short, a digit too many, a non-hex digit, a dash in
  // place of the last digit, and dashes out of place; every one must give nullopt, never a partial
  // UUID.
  for (const char* bad : {"00112233-4455-6677-8899-AABBCCDDEEF", "00112233-4455-6677-8899-AABBCCDDEEFF0",
                          "00112233-4455-6677-8899-AABBCCDDEEFG", "00112233-4455-6677-8899-AABBCCDDEEF-",
                          "0011223344-55-6677-8899-AABBCCDDEEF"}) {
    EXPECT_EQ(DIZUtils::hexstringToUuid(bad), std::nullopt) << bad;
  }
}

TEST(DIZUtilsTest, HexTextSkipsNonHexAndNeedsPairs) {
  EXPECT_TRUE(DIZUtils::isHex('7'));
  EXPECT_TRUE(DIZUtils::isHex('F'));
  // isHex accepts digits and upper-case letters only, yet hexstringToNSData below reads lower-case
  // pairs such as "0a", so the parser does not rely on isHex alone.
  EXPECT_FALSE(DIZUtils::isHex('f'));
  EXPECT_FALSE(DIZUtils::isHex('G'));
  // A null bytes field means the text must be refused; otherwise it holds the expected result as
  // lower-case hex, so "" means accepted with no bytes, as for "zz", whose characters are all
  // skipped.
  struct Case {
    const char* text;
    std::optional<const char*> bytes;
  } cases[] = {
      {"0x1A2b", "1a2b"},  {"ABC", std::nullopt}, {"A-B", std::nullopt}, {"", ""},
      {"01 02 0a", "01020a"}, {"zz", ""},          {"3E7A0C5D", "3e7a0c5d"},
  };
  for (const auto& c : cases) {
    // "0x1A2b" shows a leading 0x is dropped: were only non-hex characters skipped, the 0 would
    // stay and leave five digits. Characters may be skipped between pairs ("01 02 0a") but not
    // inside one ("A-B"), and an odd count ("ABC") is refused.
    const auto got = DIZUtils::hexstringToNSData(c.text);
    if (c.bytes) {
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(platform::toHex(*got), *c.bytes) << c.text;
    } else {
      EXPECT_EQ(got, std::nullopt) << c.text;
    }
  }
  // Output is always upper case, the reverse of the lower case platform::toHex gives above.
  EXPECT_EQ(DIZUtils::nsdataToHexString(hex("0aff")), "0AFF");
  EXPECT_EQ(DIZUtils::nsdataToHexString(Bytes{}), "");
  // No encoding takes place: the UTF-8 bytes of the text are kept as they are, so é stays C3 A9.
  EXPECT_EQ(DIZUtils::stringToNSData("h\xC3\xA9"), (Bytes{'h', 0xC3, 0xA9}));
}

TEST(DIZUtilsTest, SmallHelpers) {
  // Values are padded to one, two or four bytes: 255 fits one byte, 256 needs two, and 65536 skips
  // three bytes and takes four.
  EXPECT_EQ(DIZUtils::getHexString(0), "0x00");
  EXPECT_EQ(DIZUtils::getHexString(255), "0xFF");
  EXPECT_EQ(DIZUtils::getHexString(256), "0x0100");
  EXPECT_EQ(DIZUtils::getHexString(65535), "0xFFFF");
  EXPECT_EQ(DIZUtils::getHexString(65536), "0x00010000");
  EXPECT_EQ(DIZUtils::reverseData(hex("010203")), hex("030201"));

  // Every entry equal to the number 1 is removed, both "a" and "c"; "d" stays because the string
  // "1" is not equal to the number 1.
  Value::Map dictionary{{"a", 1}, {"b", 2}, {"c", 1}, {"d", "1"}};
  DIZUtils::removeDictionaryObject(dictionary, 1);
  EXPECT_EQ(dictionary, (Value::Map{{"b", 2}, {"d", "1"}}));

  // Numbers keep their low byte (258 gives 2), 3.0 gives 3, true counts as 1, and the string and
  // the null are dropped, giving 1, 2, 3, 1.
  const Value::Array array{1, 258, "x", 3.0, Value(), true};
  EXPECT_EQ(DIZUtils::convertFromNSNumberArray(array), (Bytes{1, 2, 3, 1}));
  // dataArray and convertFromNSNumberArray undo each other for every byte value, 0x00 and 0xff
  // included.
  EXPECT_EQ(DIZUtils::convertFromNSNumberArray(DIZUtils::dataArray(hex("00ff10"))), hex("00ff10"));
}

TEST(DIZUtilsTest, RandomValuesHaveTheirLengthAndAlphabet) {
  EXPECT_EQ(DIZUtils::generateRandomNumber(0).size(), 0u);
  EXPECT_EQ(DIZUtils::generateRandomNumber(24).size(), 24u);
  // Two 16-byte draws differing shows fresh randomness per call; a clash has a negligible chance.
  EXPECT_NE(DIZUtils::generateRandomNumber(16), DIZUtils::generateRandomNumber(16));
  const std::string text = DIZUtils::generateRandomString(200);
  ASSERT_EQ(text.size(), 200u);
  for (char c : text) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  // More than 20 distinct characters in 200 shows the whole alphanumeric alphabet is in use, not a
  // handful of letters.
  EXPECT_GT(std::set<char>(text.begin(), text.end()).size(), 20u);
}

TEST(DIZUtilsTest, ShortcodeSymbolsAndBits) {
  // Symbols are case-sensitive: 'B' is 0 and 'b' is 1, while 'c' and any byte outside ASCII are
  // not symbols.
  EXPECT_EQ(DIZUtils::shortcodeLookup('B'), 0);
  EXPECT_EQ(DIZUtils::shortcodeLookup('b'), 1);
  EXPECT_EQ(DIZUtils::shortcodeLookup('9'), 31);
  EXPECT_EQ(DIZUtils::shortcodeLookup('c'), DIZUtils::kNotASymbol);
  EXPECT_EQ(DIZUtils::shortcodeLookup('-'), DIZUtils::kNotASymbol);
  EXPECT_EQ(DIZUtils::shortcodeLookup('\xC3'), DIZUtils::kNotASymbol);
  // The empty code passes, and a character that is not a symbol fails the check outright instead
  // of being skipped.
  EXPECT_TRUE(DIZUtils::shortcodeChecksum(""));
  EXPECT_TRUE(DIZUtils::shortcodeChecksum("9b"));   // 31 + 1
  EXPECT_FALSE(DIZUtils::shortcodeChecksum("9B"));  // 31
  EXPECT_FALSE(DIZUtils::shortcodeChecksum("9b-"));

  bool bit = false;
  // Each symbol gives five bits, most significant first, so "9b" holds bits 0 to 9 and asking for
  // bit 10 fails.
  EXPECT_TRUE(DIZUtils::getBitstateFromShortcode("9B", 4, bit));  // 9 = 11111
  EXPECT_TRUE(bit);
  EXPECT_TRUE(DIZUtils::getBitstateFromShortcode("9b", 9, bit));  // b = 00001
  EXPECT_TRUE(bit);
  EXPECT_TRUE(DIZUtils::getBitstateFromShortcode("9b", 8, bit));
  EXPECT_FALSE(bit);
  EXPECT_FALSE(DIZUtils::getBitstateFromShortcode("9b", 10, bit));
  // Bit 5 lies in the second symbol, and 'c' has no value, so the read fails.
  EXPECT_FALSE(DIZUtils::getBitstateFromShortcode("9c", 5, bit));

  // Bits count from the top of the first byte: 0x80 sets bit 0 and 0x01 sets bit 15, and bit 16,
  // past the end, reads false.
  const Bytes buffer = hex("8001");
  EXPECT_TRUE(DIZUtils::returnBitValue(0, buffer));
  EXPECT_FALSE(DIZUtils::returnBitValue(1, buffer));
  EXPECT_TRUE(DIZUtils::returnBitValue(15, buffer));
  EXPECT_FALSE(DIZUtils::returnBitValue(16, buffer));
  // Five bits are read from the index: from 0 they are 10000, 0x10; from 11 they are 00001; from
  // 14 they are 0 and 1, then three zero bits past the end, giving 01000, 0x08.
  EXPECT_EQ(DIZUtils::getShortcodeForBitIndex(0, buffer), 0x10);
  EXPECT_EQ(DIZUtils::getShortcodeForBitIndex(11, buffer), 0x01);
  EXPECT_EQ(DIZUtils::getShortcodeForBitIndex(14, buffer), 0x08);  // bits past the end are 0
}

TEST_F(MeshUtilsTest, ShortCodesMatchTheVectors) {
  const auto& sc = v()["shortCode"];
  // The constants must be the copy the vectors were computed with, or every code compared below
  // would rest on the wrong authorisation code.
  ASSERT_EQ(platform::toHex(MaspConstants::sharedInstance().shortCodeAuthorisationCode()),
            sc["authorisationCode"].get<std::string>());
  for (const auto& c : sc["generated"]) {
    const Bytes hash = hex(c["hash"]);
    const std::string code = c["code"].get<std::string>();
    EXPECT_EQ(DIZUtils::generateShortCode(hash), code);
    Bytes trailing = hash;
    trailing.resize(16, 0xEE);  // only the first 4 bytes count
    EXPECT_EQ(DIZUtils::generateShortCode(trailing), code);
    Bytes decodedHash, decodedCode;
    // Decoding gives the hash back and the authorisation code of the loaded constants, the same
    // for every generated vector.
    ASSERT_TRUE(DIZUtils::decodeShortcode(code, decodedHash, decodedCode)) << code;
    EXPECT_EQ(decodedHash, hash);
    EXPECT_EQ(decodedCode, hex(sc["authorisationCode"]));
  }
  for (const auto& c : sc["decoded"]) {
    Bytes hash, code;
    ASSERT_TRUE(DIZUtils::decodeShortcode(c["code"].get<std::string>(), hash, code));
    EXPECT_EQ(hash, hex(c["hash"]));
    EXPECT_EQ(code, hex(c["authorisationCode"]));
  }
  // Hashes of 3 and of 17 bytes are refused, while the 16-byte padded hash above is accepted.
  EXPECT_EQ(DIZUtils::generateShortCode(Bytes(3)), std::nullopt);
  EXPECT_EQ(DIZUtils::generateShortCode(Bytes(17)), std::nullopt);
}

TEST_F(MeshUtilsTest, ShortCodeRefusalsAndSeparators) {
  // The first decoded vector is assumed to be the dashed form, with separators at 4, 9, 14 and 19,
  // leaving five groups of four symbols in 24 characters.
  const std::string code = v()["shortCode"]["decoded"][0]["code"].get<std::string>();
  const Bytes hash = hex(v()["shortCode"]["decoded"][0]["hash"]);
  Bytes h, a;
  auto decodes = [&](const std::string& text) { return DIZUtils::decodeShortcode(text, h, a); };

  std::string spaced = code;
  // Spaces may stand where the dashes were.
  for (size_t i : {4, 9, 14, 19}) spaced[i] = ' ';
  ASSERT_TRUE(decodes(spaced));
  EXPECT_EQ(h, hash);
  std::string mixed = code;
  // Underscore and full stop are accepted as separators too, in the same code.
  mixed[4] = '_';
  mixed[9] = '.';
  EXPECT_TRUE(decodes(mixed));
  // A typographic dash counts as one character.
  EXPECT_TRUE(decodes(code.substr(0, 4) + "\xE2\x80\x93" + code.substr(5)));

  // One character short must fail, as must a trailing separator.
  EXPECT_FALSE(decodes(code.substr(0, 23)));
  EXPECT_FALSE(decodes(code + "-"));
  // A dash cut to its first two UTF-8 bytes is refused rather than skipped.
  EXPECT_FALSE(decodes(code.substr(0, 4) + "\xE2\x80" + code.substr(5)));  // broken UTF-8
  EXPECT_FALSE(decodes(""));
  // A symbol where a separator belongs leaves 21 symbols.
  std::string extra = code;
  extra[4] = 'B';
  EXPECT_FALSE(decodes(extra));

  // Any single symbol changed into another fails the check.
  for (size_t i = 0; i < code.size(); ++i) {
    // Only dashes are skipped here, so the loop tries every other symbol at every symbol position
    // of the vector code.
    if (code[i] == '-') continue;
    for (char other : DIZUtils::kShortcodeAlphabet) {
      if (other == code[i]) continue;
      std::string changed = code;
      changed[i] = other;
      EXPECT_FALSE(decodes(changed)) << changed;
    }
  }
  // Case matters: a letter whose other case is no symbol is dropped.
  std::string lower = code;
  // Lower-casing changes symbols such as 'B' (0) into 'b' (1), so the codes' checksum no longer
  // holds.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(lower, code);
  EXPECT_FALSE(decodes(lower));
  // Refusals leave the outputs alone.
  h = {1};
  a = {2};
  EXPECT_FALSE(decodes(code.substr(1)));
  EXPECT_EQ(h, Bytes{1});
  EXPECT_EQ(a, Bytes{2});
}

// Each pass phrase is kept as hex in the vectors and turned back into text, so phrases with any
// bytes can be checked.
TEST_F(MeshUtilsTest, MeshIdentifiersMatchTheVectors) {
  const auto& id = v()["identity"];
  const std::string key = id["meshIdKey"].get<std::string>();
  EXPECT_EQ(StringHMAC::meshIdKey(), key);
  for (const auto& c : id["passPhrases"]) {
    const std::string passPhrase = platform::stringOf(hex(c["passPhraseHex"]));
    const std::string expected = c["meshId"].get<std::string>();
    // The pass phrase's SHA-256 must match the vector's network key before the identifier is
    // checked from either form.
    EXPECT_EQ(DIZMASP::sha256OfNetworkKey(passPhrase), hex(c["networkKey"])) << passPhrase;
    EXPECT_EQ(StringHMAC::meshIdGenerator(key, passPhrase), expected);
    // The same identifier from the pass phrase and from its key.
    EXPECT_EQ(StringHMAC::meshIdGenerator(key, hex(c["networkKey"])), expected);
  }
  // The key text may be lower case.
  EXPECT_EQ(StringHMAC::meshIdGenerator("3e7a0c5d81b64f29d0a7e35c1b98f6d2", std::string("hello")),
            StringHMAC::meshIdGenerator(key, std::string("hello")));
  // A 15-byte key is refused, as are an empty key text and a key text too short, such as "ABC".
  EXPECT_EQ(StringHMAC::meshIdGenerator(key, Bytes(15)), std::nullopt);
  EXPECT_EQ(StringHMAC::meshIdGenerator("", std::string("hello")), std::nullopt);
  EXPECT_EQ(StringHMAC::meshIdGenerator("ABC", std::string("hello")), std::nullopt);
  // A long pass phrase has the identifier of the key every phone derives.
  const Bytes longKey = *DIZMASP::sha256OfNetworkKey(std::string(252, 'x'));
  EXPECT_EQ(StringHMAC::meshIdGenerator(key, std::string(252, 'x')), StringHMAC::meshIdGenerator(key, longKey));

  // meshIdKey reads the setting again after it changes, with no singleton reset in between.
  platform::Settings::set(StringHMAC::kMeshIdKeySetting, "00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(StringHMAC::meshIdKey(), "00112233445566778899AABBCCDDEEFF");
}

}  // namespace
