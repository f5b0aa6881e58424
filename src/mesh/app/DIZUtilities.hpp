#pragma once
// The mesh app layer's toolbox: stateless operations on strings, bytes and
// hexadecimal, little-endian integers, dates, files and paths, JSON text, user
// defaults, digests, random bytes, gzip inflation, colours, images and a few
// view helpers. Pure apart from the file system, the user defaults and the
// log. The view and image helpers belong on the main thread; everything else
// may run on any thread (the defaults are thread-safe).
//
// Dates are seconds since 1970-01-01 UTC; texts use the process's time zone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {
class View;
}

// Two lower-case hexadecimal digits per byte ("" for no bytes).
std::string hexadecimalString(platform::ByteView bytes);

class DIZUtilities {
 public:
  // Inflated output larger than this is refused (a setting may lower or raise it).
  static constexpr const char* kMaxInflatedBytesSetting = "mesh.gzip.maxInflatedBytes";
  static constexpr long long kDefaultMaxInflatedBytes = 16 * 1024 * 1024;
  // The application's reverse-DNS label, which names its folder in the caches.
  static constexpr const char* kBundleIdentifierSetting = "app.bundleIdentifier";
  static constexpr const char* kDefaultBundleIdentifier = "com.razad.ezed";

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
  // The little-endian double at `offset` truncated to 32 bits (saturating),
  // with the two bytes of each 16-bit half swapped; 0 when fewer than 8 bytes
  // lie there.
  static uint32_t doubleValue(platform::ByteView bytes, size_t offset);

  // --- Dates ---
  // "dd-MM-yy HH:mm:ss", or "dd-MM-yy HH:mm:ss.SSS : " with milliseconds.
  static std::string createDateTimeString(double date, bool skipMiliSeconds);
  // Whole seconds since 1970 (toward zero) in decimal.
  static std::string createUnixTimestampFromDate(double date);
  static double createDateFromUnixTimestamp(double seconds) { return seconds; }
  // The whole text read with the pattern (see DIZDateParser); nothing when it does not fit.
  static std::optional<double> createDateFromString(std::string_view text, std::string_view format);
  static std::string formatDate(double date, std::string_view format);
  static std::string formatUnixTimestamp(double seconds, std::string_view format);
  // The last digit of the current time's milliseconds (main run loop clock).
  static std::string getSecondsDigit();

  // --- Files and user defaults ---
  // The user's caches folder.
  static std::string documentsDirectoryPath();
  // The user's documents folder (where the place store lives).
  static std::string documentsDirectoryPathURL();
  // The names in the folder, sorted; nothing when it cannot be listed.
  static std::optional<std::vector<std::string>> getFilesAtPath(const std::string& path);
  // <caches>/<bundle identifier>[/name]; the folder is created when missing.
  static std::string createFile(const std::optional<std::string>& name);
  // Pretty-printed JSON ("" when it cannot be written).
  static std::string createJSONstringFromDictionary(const platform::Value::Map& dictionary);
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

  // --- Views and diagnostics ---
  // The bounding box of the text drawn with the font, wrapped at word
  // boundaries (characters for a word wider than the box) into maxWidth.
  static double calculateLabelHeightForText(const std::string& text, const platform::ui::Font& font,
                                            double maxWidth);
  static double calculateLabelWidthForText(const std::string& text, const platform::ui::Font& font,
                                           double maxWidth);
  // Depth first through the subviews: whether one of kind() `className` is there.
  static bool iterateSubviewsOfUIView(const platform::ui::View& view, int depth, std::string_view className);
  // Logs the caller's entry of the call stack in five parts.
  static void stackTrace();

  // --- Colours ---
  // Packed RGB: red in bits 16-23, green 8-15, blue 0-7.
  static platform::ui::Color colorFromRGB(int64_t rgb);
  // Up to six hexadecimal digits from the first nine characters; others skipped.
  static platform::ui::Color colorFromHex(std::string_view text);
  // Components 0 to 255; alpha 0 to 1.
  static platform::ui::Color colorFromActualRed(float red, float green, float blue, float alpha);
  // "%2X%2X%2X": blank-padded.
  static std::string hexFromRGB(int64_t rgb);
  // ARGB as a signed 32-bit number widened to 64 bits; 0 without a colour.
  static int64_t rgbFromColor(const std::optional<platform::ui::Color>& color);
  // "rrggbb" in lower case; nothing without a colour.
  static std::optional<std::string> hexFromColor(const std::optional<platform::ui::Color>& color);
  static std::optional<platform::ui::Color> multiplyIntensityOfColor(const std::optional<platform::ui::Color>& color,
                                                                     double factor);
  // The six upper-case digits of the named colour (exact name); nothing when unknown.
  static std::optional<std::string> rgbFromColorName(std::string_view name);
  // The nearest named colour; ties go to the lower value.
  static std::string colorNameForRGB(int64_t rgb);
  // The colour under `point` on a colour wheel filling width x height; a point
  // beyond the rim is moved onto it.
  static platform::ui::Color colorFromImageAtPoint(platform::ui::Point& point, double width, double height);
  static platform::ui::ImagePtr imageWithColor(const platform::ui::Color& color);
  static platform::ui::ImagePtr imageWithImage(const platform::ui::ImagePtr& image, platform::ui::Size size);
};
