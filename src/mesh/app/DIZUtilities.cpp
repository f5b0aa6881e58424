/*
 * Implements the text, byte, hexadecimal, file, defaults, digest and gzip helpers of DIZUtilities
 * as stateless calls. isValidUtf8 checks every conversion from bytes to text, and scanInteger does
 * the work for both the decimal and the hexadecimal scanners. IntToNSData and NSDataToInt fix the
 * little-endian byte order that intValue and doubleValue read. uncompressGZip reads its size cap
 * from a setting on each call.
 */
#include "mesh/app/DIZUtilities.hpp"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "platform/Bytes.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"

namespace {

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces, 0 to 3; 99 marks a byte that
    // cannot lead a sequence, such as a lone continuation byte.
    size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
    // For n > 0 this fails when the announced continuation bytes would run past the end; for n ==
    // 0 it never fails.
    if (n == 99 || i + n >= s.size() + (n ? 0 : 1)) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// The leading (optionally signed) integer of `text` in `base`; nothing when
// there is no digit or it does not fit 32 bits.
std::optional<int32_t> scanInteger(std::string_view text, int base) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  size_t digits = 0;
  // Any hexadecimal digit is read and then refused by d >= base, so "12A" in base 10 stops at 'A'
  // and gives 12.
  for (; i < text.size(); ++i, ++digits) {
    const int d = platform::hexDigitValue(text[i]);
    if (d < 0 || d >= base) break;
    value = value * base + d;
    // Accumulation stops before 64-bit overflow; a value past 2^32 fits neither result range.
    if (value > (int64_t{1} << 32)) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  if (negative) value = -value;
  // Hexadecimal keeps the full unsigned range: "FFFFFFFF" gives 4294967295, returned as -1.
  if (base == 16 && value <= UINT32_MAX && value >= 0) return static_cast<int32_t>(static_cast<uint32_t>(value));
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

std::string hexadecimalString(platform::ByteView bytes) { return platform::toHex(bytes); }

bool DIZUtilities::isStringEmpty(const platform::Value& value) {
  if (value.isNull()) return true;
  const auto* s = value.asString();
  if (!s) return false;
  return s->find_first_not_of(" \t") == std::string::npos;
}

bool DIZUtilities::isString(std::string_view text, std::string_view containsCharacters) {
  return text.find(containsCharacters) != std::string_view::npos;
}

bool DIZUtilities::isStringContainsValidHexCharacters(std::string_view text) {
  for (char c : text)
    if (platform::hexDigitValue(c) < 0) return false;
  return true;
}

std::optional<std::string> DIZUtilities::stringFromData(platform::ByteView bytes) {
  if (bytes.empty()) return std::nullopt;
  std::string text = platform::stringOf(bytes);
  // A trailing zero marks a C string, which is cut at its first zero byte; zeros inside data that
  // has no trailing zero are kept.
  if (bytes.back() == 0) text = text.substr(0, text.find('\0'));
  if (!isValidUtf8(text)) return std::nullopt;
  return text;
}

std::optional<std::string> DIZUtilities::stringValue(const std::optional<platform::Bytes>& bytes) {
  if (!bytes) return std::nullopt;
  std::string text = platform::stringOf(*bytes);
  if (!isValidUtf8(text)) return std::nullopt;
  return text;
}

bool DIZUtilities::scanBoolString(std::string_view text) { return text == "YES"; }

std::optional<int32_t> DIZUtilities::scanIntString(std::string_view text) { return scanInteger(text, 10); }

std::optional<int32_t> DIZUtilities::scanHexString(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  // "10" is read as hexadecimal 16, and "010" as decimal 10.
  return scanInteger(*text, (*text)[0] == '0' ? 10 : 16);
}

platform::Bytes DIZUtilities::dataFromHexString(std::string_view text) {
  platform::Bytes out;
  size_t i = 0;
  while (i + 1 < text.size()) {
    const int high = platform::hexDigitValue(text[i]);
    if (high < 0) {
      ++i;
      continue;
    }
    const int low = platform::hexDigitValue(text[i + 1]);
    // A digit followed by a non-digit becomes a byte on its own, and both characters are consumed:
    // "A-B7" gives 0A B7.
    out.push_back(static_cast<uint8_t>(low < 0 ? high : high * 16 + low));
    i += 2;
  }
  return out;
}

std::optional<platform::Bytes> DIZUtilities::scanDataString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Everything after the quote becomes bytes, including any closing quote.
  if (text[0] == '"') return platform::bytesOf(text.substr(1));
  return dataFromHexString(text);
}

std::optional<std::string> DIZUtilities::hexStringFromData(const std::optional<platform::Bytes>& bytes) {
  if (!bytes) return std::nullopt;
  return platform::toHexUpper(*bytes);
}

std::optional<platform::Bytes> DIZUtilities::UUIDDataFromHexString(std::string_view text) {
  constexpr size_t kUuidTextLength = 36;
  if (text.size() != kUuidTextLength) return std::nullopt;
  platform::Bytes out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '-') {
      ++i;
      continue;
    }
    // A digit left alone at the end gives nothing, and a digit just before a dash fails the next
    // check. Dashes are not checked by position, so 32 digits and 4 dashes placed anywhere give 16
    // bytes.
    if (i + 1 >= text.size()) return std::nullopt;
    const int high = platform::hexDigitValue(text[i]), low = platform::hexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(high << 4 | low));
    i += 2;
  }
  return out;
}

platform::Bytes DIZUtilities::reverseData(platform::ByteView bytes) { return platform::Bytes(bytes.rbegin(), bytes.rend()); }

platform::Bytes DIZUtilities::IntToNSData(uint64_t value) {
  platform::Bytes out(8);
  // The least significant byte comes first: 0x0102 gives 02 01 00 00 00 00 00 00.
  for (size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
  return out;
}

uint64_t DIZUtilities::NSDataToInt(platform::ByteView bytes) {
  uint64_t value = 0;
  // At most the first 8 bytes count, and fewer are zero-extended, so 02 01 reads as 258.
  for (size_t i = 0; i < bytes.size() && i < 8; ++i) value |= uint64_t{bytes[i]} << (8 * i);
  return value;
}

bool DIZUtilities::boolValue(const std::optional<platform::Bytes>& bytes) {
  return bytes && !bytes->empty() && (*bytes)[0] != 0;
}

int64_t DIZUtilities::intValue(const std::optional<platform::Bytes>& bytes) {
  if (!bytes || (bytes->size() != 4 && bytes->size() != 2 && bytes->size() != 1)) return 0;
  // The value is unsigned: FF FF FF FF gives 4294967295, never -1.
  return static_cast<int64_t>(NSDataToInt(*bytes));
}

platform::Bytes DIZUtilities::authCodefromString(std::string_view text) {
  platform::Bytes out = platform::bytesOf(text);
  // Shorter codes are padded with zero bytes to 8; longer ones keep every byte.
  if (out.size() < 8) out.resize(8, 0);
  return out;
}

std::string DIZUtilities::documentsDirectoryPath() { return platform::FileManager::cachesDir(); }

std::string DIZUtilities::documentsDirectoryPathURL() { return platform::FileManager::documentsDir(); }

std::optional<platform::Value> DIZUtilities::getValueFromDefaultsForKey(const std::string& key) {
  return platform::UserDefaults::standard().object(key);
}

bool DIZUtilities::saveObject(platform::Value object, const std::string& key) {
  // The defaults write their file on every change, so the value is on disk on return.
  platform::UserDefaults::standard().set(key, std::move(object));
  return true;
}

std::string DIZUtilities::md5OutputString(std::string_view text) {
  // Only the text before the first zero character is hashed.
  return platform::toHex(platform::crypto::md5(platform::bytesOf(text.substr(0, text.find('\0')))));
}

std::optional<platform::Bytes> DIZUtilities::randomDataOfLength(size_t count) {
  try {
    return platform::crypto::randomBytes(count);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

platform::Bytes DIZUtilities::getHashOfNetworkKey(std::string_view text) {
  constexpr size_t kHashLength = 16;
  platform::Bytes digest = platform::crypto::sha256(platform::bytesOf(text));
  digest.resize(kHashLength);
  return digest;
}

std::optional<platform::Bytes> DIZUtilities::uncompressGZip(platform::ByteView bytes) {
  if (bytes.empty()) return platform::Bytes();
  constexpr int kAutoDetectWindowBits = 47;  // largest window, gzip or zlib header
  const auto cap = static_cast<size_t>(platform::Settings::integer(kMaxInflatedBytesSetting, kDefaultMaxInflatedBytes));
  z_stream stream{};
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) return std::nullopt;
  // The buffer starts at one and a half times the input, capped, plus one byte. That extra byte
  // lets output of exactly cap bytes pass, while one byte more counts as over the cap. Example:
  // 100 input bytes start a 151-byte buffer that grows 51 bytes at a time.
  platform::Bytes out(std::min(cap, bytes.size() + bytes.size() / 2) + 1);
  int status = Z_OK;
  while (status == Z_OK) {
    if (stream.total_out >= out.size()) {
      // The buffer already holds cap + 1 bytes, so the output is too large; status is still Z_OK,
      // and the check below refuses it.
      if (out.size() > cap) break;
      out.resize(std::min(cap + 1, out.size() + bytes.size() / 2 + 1));
    }
    stream.next_out = out.data() + stream.total_out;
    stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
    // When the input ends before the stream does, the loop stops with a status other than
    // Z_STREAM_END, which the check below refuses.
    status = inflate(&stream, Z_SYNC_FLUSH);
  }
  const size_t produced = stream.total_out;
  if (inflateEnd(&stream) != Z_OK || status != Z_STREAM_END || produced > cap) return std::nullopt;
  out.resize(produced);
  return out;
}

uint32_t DIZUtilities::doubleValue(platform::ByteView bytes, size_t offset) {
  constexpr size_t kDoubleSize = 8;
  // Checking offset first keeps bytes.size() - offset from wrapping around.
  if (offset > bytes.size() || bytes.size() - offset < kDoubleSize) return 0;
  const uint64_t bits = NSDataToInt(bytes.subspan(offset, kDoubleSize));
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  // Out-of-range values saturate (and NaN reads as 0) rather than being undefined.
  int32_t whole = 0;
  if (value >= static_cast<double>(INT32_MAX)) whole = INT32_MAX;
  else if (value <= static_cast<double>(INT32_MIN)) whole = INT32_MIN;
  else if (value == value) whole = static_cast<int32_t>(value);
  const auto u = static_cast<uint32_t>(whole);
  // The bytes within each 16-bit half are swapped: 0x11223344 becomes 0x22114433.
  return (u & 0xFF00FF00u) >> 8 | (u & 0x00FF00FFu) << 8;
}
