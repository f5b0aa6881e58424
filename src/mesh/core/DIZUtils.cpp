/*
 * Hex and UUID text conversion, random bytes and strings, and the short code. Encoding builds 12
 * bytes from the first 4 of the device hash plus the fixed authorisation code from MaspConstants,
 * then cuts them into 5-bit symbols starting at bit 1. Decoding keeps only alphabet symbols,
 * checks the sum rule and puts the bits back together, most significant first. The
 * character-to-value table is built at compile time from the alphabet, so a lookup is one array
 * index.
 */
#include "mesh/core/DIZUtils.hpp"

#include <array>
#include <cstdio>

#include "mesh/core/DIZRead.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "platform/Bytes.hpp"
#include "platform/Crypto.hpp"

namespace {

constexpr std::string_view kRandomStringAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kUuidTextLength = 36;
constexpr size_t kDeviceHashLength = 4;

// The short code alphabet as a table from character to value.
constexpr std::array<uint8_t, 256> makeSymbolTable() {
  // Every entry starts as kNotASymbol, so dashes and foreign characters are rejected by one
  // comparison; alphabet positions then overwrite their slots, e.g. 'B' becomes 0 and 'b' becomes
  // 1.
  std::array<uint8_t, 256> table{};
  for (auto& v : table) v = DIZUtils::kNotASymbol;
  for (size_t i = 0; i < DIZUtils::kShortcodeAlphabet.size(); ++i)
    table[static_cast<uint8_t>(DIZUtils::kShortcodeAlphabet[i])] = static_cast<uint8_t>(i);
  return table;
}
constexpr auto kSymbolTable = makeSymbolTable();

// ASCII-only upper-casing, which is what lets hexstringToNSData accept lower-case digits.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

uint32_t random32() {
  const auto bytes = platform::crypto::randomBytes(4);
  uint32_t value = 0;
  // The 4 random bytes are assembled lowest byte first.
  for (size_t i = 0; i < bytes.size(); ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  return value;
}

// Length of UTF-8 text in UTF-16 code units, as the platform's text length
// counts characters; nullopt for malformed UTF-8.
std::optional<size_t> utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t extra = 0;
    // Lead bytes C0 and C1 (overlong forms) and leads above F4 fall through to the malformed case.
    if (lead < 0x80) extra = 0;
    else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) extra = 1;
    else if ((lead & 0xF0) == 0xE0) extra = 2;
    else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) extra = 3;
    else return std::nullopt;
    // Fewer than `extra` bytes remain after the lead, so the sequence is truncated.
    if (text.size() - i <= extra) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
    // A 4-byte sequence is a surrogate pair in UTF-16: "é" (2 bytes) counts 1 and an emoji (4
    // bytes) counts 2.
    units += extra == 3 ? 2 : 1;
    i += extra + 1;
  }
  return units;
}

}  // namespace

std::string DIZUtils::uuidToHexString(platform::ByteView bytes) {
  if (bytes.size() != DIZUtils::kUuidLength) return "";
  const std::string hex = platform::toHexUpper(bytes);
  // The 32 hex characters are split 8-4-4-4-12.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}

std::optional<platform::Bytes> DIZUtils::hexstringToUuid(std::string_view text) {
  // Dashes are skipped wherever they stand, so the byte count follows from how many there are;
  // four dashes leave 32 digits, which give 16 bytes.
  if (text.size() != kUuidTextLength) return std::nullopt;
  platform::Bytes out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-') continue;
    if (i + 1 >= text.size()) return std::nullopt;
    const int high = platform::hexDigitValue(text[i]);
    const int low = platform::hexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(high << 4 | low));
    // Consumes the low digit, which was already read as `low`.
    ++i;
  }
  return out;
}

bool DIZUtils::isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::optional<platform::Bytes> DIZUtils::hexstringToNSData(std::string_view text) {
  platform::Bytes out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = upper(text[i]);
    if (!isHex(c)) continue;
    if (i + 1 >= text.size()) return std::nullopt;
    // The partner is consumed whether or not it is hex, so "A-B1" drops 'A' together with '-' and
    // then yields 0xB1.
    const char partner = upper(text[++i]);
    if (!isHex(partner)) continue;
    out.push_back(static_cast<uint8_t>(platform::hexDigitValue(c) << 4 | platform::hexDigitValue(partner)));
  }
  return out;
}

platform::Bytes DIZUtils::stringToNSData(std::string_view text) { return platform::bytesOf(text); }

platform::Bytes DIZUtils::generateRandomNumber(size_t count) { return platform::crypto::randomBytes(count); }

void DIZUtils::removeDictionaryObject(platform::Value::Map& dictionary, const platform::Value& object) {
  // Only the values are compared; keys play no part.
  std::erase_if(dictionary, [&](const auto& entry) { return entry.second == object; });
}

std::string DIZUtils::getHexString(uint32_t number) {
  char text[16];
  // The width follows the magnitude: 500 becomes "0x01F4". The widest output, 10 characters plus
  // the terminator, fits in 16.
  if (number < 0x100) std::snprintf(text, sizeof text, "0x%02X", number);
  else if (number < 0x10000) std::snprintf(text, sizeof text, "0x%04X", number);
  else std::snprintf(text, sizeof text, "0x%08X", number);
  return text;
}

std::string DIZUtils::generateRandomString(size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(kRandomStringAlphabet[random32() % kRandomStringAlphabet.size()]);
  return out;
}

bool DIZUtils::decodeShortcode(std::string_view text, platform::Bytes& deviceHash,
                               platform::Bytes& authorisationCode) {
  const auto length = utf16Length(text);
  // The length is counted in UTF-16 units, so a multi-byte character counts once, and malformed
  // UTF-8 is refused.
  if (!length || *length != kShortcodeLength) return false;
  std::string symbols;
  for (char c : text)
    if (shortcodeLookup(c) != kNotASymbol) symbols.push_back(c);
  if (symbols.size() != kShortcodeSymbols || !shortcodeChecksum(symbols)) return false;

  // Symbol bits 0..30 are hash bits 1..31; symbol bits 31..94 the code.
  uint64_t hash = 0;
  uint64_t code = 0;
  // 95 bits are 19 data symbols of 5 bits each; the 20th, the check symbol, only takes part in the
  // sum. The first 31 bits fill the low bits of `hash`, so its top bit stays 0.
  for (uint32_t i = 0; i < 95; ++i) {
    bool bit = false;
    // The result can be ignored: all 20 symbols are known valid, and i < 95 keeps the position
    // below 19.
    getBitstateFromShortcode(symbols, i, bit);
    if (i < 31) hash = hash << 1 | (bit ? 1 : 0);
    else code = code << 1 | (bit ? 1 : 0);
  }
  deviceHash.assign(kDeviceHashLength, 0);
  // Most significant byte first, matching the bit order read above.
  for (size_t i = 0; i < kDeviceHashLength; ++i) deviceHash[i] = static_cast<uint8_t>(hash >> (8 * (3 - i)));
  authorisationCode.assign(8, 0);
  for (size_t i = 0; i < 8; ++i) authorisationCode[i] = static_cast<uint8_t>(code >> (8 * (7 - i)));
  return true;
}

bool DIZUtils::getBitstateFromShortcode(std::string_view symbols, uint32_t bitIndex, bool& bit) {
  // Bit 12 is symbol 12 / 5 = 2, taken with shift 4 - 12 % 5 = 2.
  const size_t position = bitIndex / 5;
  if (position >= symbols.size()) return false;
  const uint8_t value = shortcodeLookup(symbols[position]);
  if (value == kNotASymbol) return false;
  bit = (value >> (4 - bitIndex % 5)) & 1;
  return true;
}

bool DIZUtils::shortcodeChecksum(std::string_view symbols) {
  unsigned sum = 0;
  for (char c : symbols) {
    const uint8_t value = shortcodeLookup(c);
    if (value == kNotASymbol) return false;
    sum += value;
  }
  // An empty text sums to 0, so it passes.
  return sum % 32 == 0;
}

std::optional<std::string> DIZUtils::generateShortCode(platform::ByteView bytes) {
  // Only the first 4 bytes are used; the rest of a longer input is ignored.
  if (bytes.size() < kDeviceHashLength || bytes.size() > 16) return std::nullopt;
  const auto& constants = MaspConstants::sharedInstance();
  if (!constants.isLoaded()) return std::nullopt;
  platform::Bytes buffer(bytes.begin(), bytes.begin() + kDeviceHashLength);
  const auto code = constants.shortCodeAuthorisationCode();
  buffer.insert(buffer.end(), code.begin(), code.end());

  std::string out;
  unsigned sum = 0;
  uint32_t bitIndex = 1;
  // Positions 0 to 22: positions 4, 9, 14 and 19 are dashes and the other 19 are data symbols.
  // bitIndex moves from 1 to 96, so the last symbol reads bits 91 to 95.
  for (size_t position = 0; position + 1 < kShortcodeLength; ++position) {
    if (position % 5 == 4) {
      out.push_back('-');
      continue;
    }
    const uint8_t value = getShortcodeForBitIndex(bitIndex, buffer);
    bitIndex += 5;
    sum += value;
    out.push_back(kShortcodeAlphabet[value]);
  }
  // The check symbol brings the sum up to a multiple of 32: a sum of 70 leaves 6 and gives value
  // 26, while a sum that is already a multiple gives (32 - 0) % 32 = 0.
  out.push_back(kShortcodeAlphabet[(32 - sum % 32) % 32]);
  return out;
}

uint8_t DIZUtils::getShortcodeForBitIndex(uint32_t bitIndex, platform::ByteView buffer) {
  uint8_t value = 0;
  // Shifting left as each bit arrives puts the first bit read in bit 4 of the result.
  for (uint32_t i = 0; i < 5; ++i) value = static_cast<uint8_t>(value << 1 | (returnBitValue(bitIndex + i, buffer) ? 1 : 0));
  return value;
}

bool DIZUtils::returnBitValue(uint32_t bitIndex, platform::ByteView buffer) {
  const size_t byte = bitIndex / 8;
  if (byte >= buffer.size()) return false;
  // Bit 0 is the top bit of byte 0, so bit 9 is bit 6 of byte 1.
  return (buffer[byte] >> (7 - bitIndex % 8)) & 1;
}

platform::Bytes DIZUtils::reverseData(platform::ByteView bytes) { return platform::Bytes(bytes.rbegin(), bytes.rend()); }

std::string DIZUtils::nsdataToHexString(platform::ByteView bytes) { return platform::toHexUpper(bytes); }

// The cast to uint8_t keeps characters 0x80 and above from becoming negative indices where char is
// signed.
uint8_t DIZUtils::shortcodeLookup(char c) { return kSymbolTable[static_cast<uint8_t>(c)]; }

platform::Bytes DIZUtils::convertFromNSNumberArray(const platform::Value::Array& array) {
  platform::Bytes out;
  for (const auto& element : array) {
    if (auto i = element.asInt()) {
      // Integers keep their low byte: 256 becomes 0 and -1 becomes 255.
      out.push_back(static_cast<uint8_t>(*i));
    } else if (auto b = element.asBool()) {
      out.push_back(*b ? 1 : 0);
    } else if (element.isDouble()) {
      // The low byte of the truncated value; out-of-range reals (and NaN) give 0.
      const double d = *element.asDouble();
      const bool inRange = d > -9223372036854775808.0 && d < 9223372036854775808.0;
      // 300.7 truncates to 300 and stores 44; -1.5 truncates to -1 and stores 255. The range test
      // avoids the undefined int64 conversion.
      out.push_back(inRange ? static_cast<uint8_t>(static_cast<int64_t>(d)) : 0);
    }
  }
  return out;
}

platform::Value::Array DIZUtils::dataArray(platform::ByteView bytes) { return DIZRead::convertToNSNumberArray(bytes); }
