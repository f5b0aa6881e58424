#pragma once
// Stateless helpers of the mesh library: bytes ↔ hexadecimal and UUID text,
// random bytes and strings, byte reversal, and the short code printed on a
// mesh device.
//
// Short code: 24 characters, four groups of four symbols each followed by "-",
// then four symbols of which the last is a check symbol. Symbols come from the
// 32-character alphabet below (case matters); a symbol's value is its
// position. The 19 data symbols carry bits 1 to 95 of the 12 bytes
// device hash (4) · authorisation code (8), most significant bit first (bit 0,
// the device hash's top bit, is always 0 and not carried). The values of all
// 20 symbols add up to a multiple of 32.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

class DIZUtils {
 public:
  static constexpr size_t kUuidLength = 16;  // bytes of a device UUID
  static constexpr std::string_view kShortcodeAlphabet = "BbCDdFfGgHhKLMmNnPpRrTtUVWX45689";
  static constexpr size_t kShortcodeLength = 24;
  static constexpr size_t kShortcodeSymbols = 20;
  static constexpr uint8_t kNotASymbol = 255;

  // 16 bytes → "%02X" per byte with "-" after bytes 4, 6, 8 and 10 (36
  // characters); any other length → "".
  static std::string uuidToHexString(platform::ByteView bytes);
  // 36 characters: every "-" is skipped and each following pair of hex digits
  // (either case) becomes a byte. nullopt for another length, a character that
  // is not a hex digit, or a lone last digit.
  static std::optional<platform::Bytes> hexstringToUuid(std::string_view text);
  // The digits 0-9 and the upper-case letters A-F.
  static bool isHex(char c);
  // Walks the text upper-cased: a non-hex character is skipped; a hex digit is
  // paired with the next character, which makes a byte when it is a hex digit
  // and drops both otherwise. nullopt when a hex digit ends the text.
  static std::optional<platform::Bytes> hexstringToNSData(std::string_view text);
  // The text's UTF-8 bytes.
  static platform::Bytes stringToNSData(std::string_view text);
  // `count` bytes from the secure random source.
  static platform::Bytes generateRandomNumber(size_t count);
  // Removes every entry whose value equals `object`.
  static void removeDictionaryObject(platform::Value::Map& dictionary, const platform::Value& object);
  // "0x%02X" below 256, "0x%04X" below 65536, else "0x%08X".
  static std::string getHexString(uint32_t number);
  // `count` characters from a-z, A-Z and 0-9, drawn from the secure random source.
  static std::string generateRandomString(size_t count);

  // Reads a short code into the 4-byte device hash and the 8-byte
  // authorisation code, both most significant byte first. False (outputs
  // untouched) unless the text is 24 characters long, exactly 20 of them are
  // alphabet symbols (separators and any other characters are dropped) and
  // the symbols pass the check rule.
  static bool decodeShortcode(std::string_view text, platform::Bytes& deviceHash, platform::Bytes& authorisationCode);
  // Bit `bitIndex` of the symbol text (bit i is bit i mod 5 of symbol i / 5,
  // most significant first). False when that symbol is missing or not in the
  // alphabet.
  static bool getBitstateFromShortcode(std::string_view symbols, uint32_t bitIndex, bool& bit);
  // True when every character is an alphabet symbol and the values add up to a
  // multiple of 32 (an empty text passes).
  static bool shortcodeChecksum(std::string_view symbols);
  // The short code of the device hash in the first 4 bytes of `bytes` (4 to
  // 16 bytes) with the installation's fixed authorisation code. nullopt for
  // another length or when the association constants cannot be read.
  static std::optional<std::string> generateShortCode(platform::ByteView bytes);
  // The 5 bits from `bitIndex` on of the 12-byte buffer, most significant
  // first; bits past the end of the buffer count as 0.
  static uint8_t getShortcodeForBitIndex(uint32_t bitIndex, platform::ByteView buffer);
  // Bit (index mod 8), counted from the most significant bit, of byte
  // (index / 8); false past the end of the buffer.
  static bool returnBitValue(uint32_t bitIndex, platform::ByteView buffer);
  static platform::Bytes reverseData(platform::ByteView bytes);
  // "%02X" per byte, no separators.
  static std::string nsdataToHexString(platform::ByteView bytes);
  // The character's value in the short code alphabet, kNotASymbol when absent.
  static uint8_t shortcodeLookup(char c);
  // The low byte of every number in the array; other elements are skipped.
  static platform::Bytes convertFromNSNumberArray(const platform::Value::Array& array);
  // One number per byte, in order.
  static platform::Value::Array dataArray(platform::ByteView bytes);
};
