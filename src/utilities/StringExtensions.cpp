/*
 * String helpers. sha512 produces a hex digest and clears its byte buffers; firstLetter and
 * lastCharacter use grapheme clusters. capitalizedWords splits on spaces and tabs, upper-cases the
 * first code point of each part through capitalised, upperCase and appendUtf8, and rejoins the
 * parts with single spaces.
 */
#include "utilities/StringExtensions.hpp"

#include <cstdint>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"
#include "utilities/GraphemeClusters.hpp"

namespace {

// Encodes by code point range. Example: U+00E9 gives 0xC0|(0xE9>>6)=0xC3, then
// 0x80|(0xE9&0x3F)=0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The upper case of one code point, as text ("ß" gives "SS").
std::string upperCase(char32_t c) {
  std::string out;
  // Checked first because its upper form is two letters.
  if (c == 0x00DF) return "SS";
  if (c >= 'a' && c <= 'z') {
    c -= 0x20;
  } else if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)) {
    c -= 0x20;
  } else if (c == 0x00FF) {
    // The upper case of U+00FF lies in Latin Extended-A.
    c = 0x0178;
  } else if (c == 0x017F) {
    c = 'S';
  } else if (c >= 0x0100 && c <= 0x017E && c != 0x0130 && c != 0x0131 && c != 0x0138 && c != 0x0149) {
    // Latin Extended-A pairs: upper case even (0x100-0x137, 0x14A-0x177),
    // odd in 0x139-0x148 and 0x179-0x17E.
    const bool oddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    // Examples: U+0101 is odd in an even-upper range, so it gives U+0100; U+0142 is even in
    // 0x139-0x148, so it gives U+0141.
    if (oddUpper ? (c % 2 == 0) : (c % 2 == 1)) c -= 1;
  } else if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) {
    // Greek small letters map down by 0x20, so U+03B1 gives U+0391; the final sigma is handled on
    // its own.
    c -= 0x20;
  } else if (c == 0x03C2) {
    c = 0x03A3;
  } else if (c >= 0x0430 && c <= 0x044F) {
    c -= 0x20;
  } else if (c >= 0x0450 && c <= 0x045F) {
    // U+0450-U+045F map to U+0400-U+040F. Any code point not matched above is appended unchanged.
    c -= 0x50;
  }
  appendUtf8(out, c);
  return out;
}

// Upper-cases the first code point of `part`.
std::string capitalised(std::string_view part) {
  if (part.empty()) return {};
  const auto b0 = static_cast<uint8_t>(part[0]);
  // The sequence length is read from the lead byte; continuation bytes and invalid lead bytes get
  // 1.
  size_t length = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 1;
  // A sequence cut short by the end of the part is treated as length 1, so the check below returns
  // it unchanged.
  if (length > part.size()) length = 1;
  // The mask keeps the lead byte's payload bits; for length 2, 0xFF>>3 is 0x1F.
  char32_t c = length == 1 ? b0 : b0 & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(part[i]);
    if ((b & 0xC0) != 0x80) return std::string(part);  // not UTF-8: left as it is
    c = (c << 6) | (b & 0x3F);
  }
  // A lone non-ASCII byte is returned unchanged.
  if (length == 1 && b0 >= 0x80) return std::string(part);
  return upperCase(c) + std::string(part.substr(length));
}

}  // namespace

std::string sha512(std::string_view text) {
  // The text is a password and its digest stands in for it: neither is let
  // go uncleared.
  platform::Bytes plain = platform::bytesOf(text);
  platform::Bytes digest = platform::crypto::sha512(plain);
  platform::clearBytes(plain);
  std::string hex = platform::toHex(digest);
  platform::clearBytes(digest);
  return hex;
}

std::optional<std::string> firstLetter(std::string_view text) { return GraphemeClusters::first(text); }

std::optional<std::string> lastCharacter(std::string_view text) { return GraphemeClusters::last(text); }

std::string capitalizedWords(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Reaching the end acts as a final separator, so the last part is pushed. Consecutive separators
  // give empty parts, so "a\tb  c" becomes "A B  C", and empty text gives "".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ' || text[i] == '\t') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ' ';
    out += capitalised(parts[i]);
  }
  return out;
}
