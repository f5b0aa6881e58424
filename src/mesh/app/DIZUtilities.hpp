#pragma once
// The mesh app layer's toolbox: stateless operations on strings, bytes and
// hexadecimal, little-endian integers, files and paths, user defaults,
// digests, random bytes and gzip inflation. Pure apart from the file system
// and the user defaults; any thread (the defaults are thread-safe).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

// Two lower-case hexadecimal digits per byte ("" for no bytes).
std::string hexadecimalString(platform::ByteView bytes);

class DIZUtilities {
 public:
  // Inflated output larger than this is refused (a setting may lower or raise it).
  static constexpr const char* kMaxInflatedBytesSetting = "mesh.gzip.maxInflatedBytes";
  static constexpr long long kDefaultMaxInflatedBytes = 16 * 1024 * 1024;

  // --- Strings ---
  // True for null, "", or only spaces and tabs (a line break is not white space here).
  static bool isStringEmpty(const platform::Value& value);
  static bool isString(std::string_view text, std::string_view containsCharacters);
  // Every character (upper-cased) is one of 0-9, A-F; "" passes.
  static bool isStringContainsValidHexCharacters(std::string_view text);
  // The bytes as UTF-8, up to the first zero byte when the last byte is zero;
  // nothing for invalid UTF-8 or no bytes.
  static std::optional<std::string> stringFromData(platform::ByteView bytes);
  static std::optional<std::string> stringValue(const std::optional<platform::Bytes>& bytes);
  static bool scanBoolString(std::string_view text);
  static std::optional<int32_t> scanIntString(std::string_view text);
  // Decimal when the text starts with "0", hexadecimal otherwise.
  static std::optional<int32_t> scanHexString(const std::optional<std::string>& text);

  // --- Bytes and hexadecimal ---
  // Pairs of hexadecimal digits (either case) become bytes; other characters
  // are skipped; a pair stops at its first non-digit; a lone last digit is dropped.
  static platform::Bytes dataFromHexString(std::string_view text);
  // After a leading '"' the rest as ASCII bytes, else dataFromHexString; nothing for "".
  static std::optional<platform::Bytes> scanDataString(std::string_view text);
  static std::optional<std::string> hexStringFromData(const std::optional<platform::Bytes>& bytes);
  // A 36-character UUID text (dashes skipped, digits in either case) as its
  // 16 bytes; nothing for another length or a character that is not a digit.
  static std::optional<platform::Bytes> UUIDDataFromHexString(std::string_view text);
  static std::optional<platform::Bytes> hexStringToUUID(std::string_view text) { return UUIDDataFromHexString(text); }
  static platform::Bytes reverseData(platform::ByteView bytes);
  static platform::Bytes IntToNSData(uint64_t value);
  static uint64_t NSDataToInt(platform::ByteView bytes);
  static bool boolValue(const std::optional<platform::Bytes>& bytes);
  // 4, 2 or 1 bytes as an unsigned little-endian number; 0 otherwise.
  static int64_t intValue(const std::optional<platform::Bytes>& bytes);
  static platform::Bytes authCodefromString(std::string_view text);

  // --- Files and user defaults ---
  // The user's caches folder.
  static std::string documentsDirectoryPath();
  // The user's documents folder (where the place store lives).
  static std::string documentsDirectoryPathURL();
  static std::optional<platform::Value> getValueFromDefaultsForKey(const std::string& key);
  static bool saveObject(platform::Value object, const std::string& key);

  // --- Digests, random bytes, compression ---
  static std::string md5OutputString(std::string_view text);
  // Nothing when the secure random source fails.
  static std::optional<platform::Bytes> randomDataOfLength(size_t count);
  // The first 16 bytes of SHA-256 over every byte of the text.
  static platform::Bytes getHashOfNetworkKey(std::string_view text);
  // A gzip member or zlib stream inflated; empty input comes back as it is;
  // nothing for damaged or truncated data or output over the cap.
  static std::optional<platform::Bytes> uncompressGZip(platform::ByteView bytes);
};
