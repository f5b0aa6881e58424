/*
 * Text helpers for mesh identifiers: each UUID and short-code helper first strips dashes through
 * one shared function, then regroups, reverses or checks the bare digits, and leaves real UUID
 * parsing to the platform's Bluetooth UUID type. Nothing is remembered between calls.
 */
#include "mesh/app/ZUZOzevUtilities.hpp"

#include <algorithm>
#include <array>

#include "mesh/core/DIZUtils.hpp"
#include "platform/Log.hpp"

namespace {

std::string withoutDashes(std::string_view text) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), '-'), out.end());
  return out;
}

// The 8-4-4-4-rest form of a UUID written without dashes.
std::string regroupedUuid(std::string_view text) {
  const std::string flat = withoutDashes(text);
  // A start past the end gives an empty part instead of the exception substr would throw, so 10
  // digits give "xxxxxxxx-xx---", which then fails to parse.
  auto part = [&](size_t from, size_t count = std::string::npos) {
    return from < flat.size() ? flat.substr(from, count) : std::string();
  };
  // The last part takes everything from index 20 on, so 32 digits give 8-4-4-4-12 and extra digits
  // lengthen the final group.
  return part(0, 8) + "-" + part(8, 4) + "-" + part(12, 4) + "-" + part(16, 4) + "-" + part(20);
}

}  // namespace

std::string ZUZOzevUtilities::modelNameForModelNumber(int64_t number) {
  static constexpr std::array<const char*, 28> kNames = {
      "WATCHDOG", "CONFIG",     "GROUP",     "KEY",      "SENSOR", "ACTUATOR", "N/A",    "LOCATION",
      "DATA",     "FIRMWARE",   "DIAGNOSTIC", "BEARER",  "PING",   "BATTERY",  "ATTENTION", "IDENTIFIER",
      "WALLCLOCK", "SEMANTIC",  "EFFECT",    "POWER",    "LIGHT",  "SWITCH",   "EVENT",  "VOLUME",
      "IV",       "REMOTE",     "USER",      "TIMER"};
  // Negative numbers and numbers from 28 up return "N/A" before indexing, the same text that index
  // 6 holds.
  if (number < 0 || number >= static_cast<int64_t>(kNames.size())) return "N/A";
  return kNames[static_cast<size_t>(number)];
}

uint8_t ZUZOzevUtilities::shortcodeLookup(char c) {
  // No remembered last lookup: one shared unlocked pair could answer a wrong
  // index to a second thread, and the alphabet is only 32 symbols long.
  return DIZUtils::shortcodeLookup(c);
}

std::string ZUZOzevUtilities::shortCodeFromString(std::string_view text) {
  constexpr size_t kGroups = 5, kGroupLength = 4;
  const std::string flat = withoutDashes(text);
  std::string out;
  // All five groups are written whatever the length, so empty input gives "----"; characters past
  // the twentieth are dropped.
  for (size_t g = 0; g < kGroups; ++g) {
    if (g) out += '-';
    if (g * kGroupLength < flat.size()) out += flat.substr(g * kGroupLength, kGroupLength);
  }
  return out;
}

std::optional<platform::BleUUID> ZUZOzevUtilities::scanUUIDString(std::string_view text) {
  return platform::BleUUID::parse(text);
}

std::optional<std::string> ZUZOzevUtilities::treatUUID(std::string_view text, int mode) {
  if (mode == 1) return "0x" + std::string(text);
  // min keeps substr in range, so text shorter than two characters becomes empty instead of
  // throwing.
  if (mode == 0) return std::string(text.substr(std::min<size_t>(2, text.size())));
  return std::nullopt;
}

std::optional<platform::BleUUID> ZUZOzevUtilities::CBUUIDWithFlatUUIDString(std::string_view text) {
  return platform::BleUUID::parse(regroupedUuid(text));
}

std::string ZUZOzevUtilities::reverseUUID(std::string_view text) {
  constexpr size_t kGroupLength = 4;
  const std::string flat = withoutDashes(text);
  std::string out;
  // Trace: "abcdefghij" takes "ghij", then "cdef", then the leftover "ab", giving "ghijcdefab".
  for (size_t end = flat.size(); end > 0;) {
    const size_t start = end >= kGroupLength ? end - kGroupLength : 0;
    out += flat.substr(start, end - start);
    end = start;
  }
  platform::Log::write("ZUZOzevUtilities", "reversedUUID: " + out);
  return out;
}

bool ZUZOzevUtilities::isStringValidUUIDString(std::string_view text) {
  constexpr size_t kUuidDigits = 32, kUuidTextLength = 36;
  // Only exactly 32 digits reach the parser: fewer fail here, and more make the regrouped text
  // longer than 36 characters.
  if (withoutDashes(text).size() < kUuidDigits) return false;
  const std::string grouped = regroupedUuid(text);
  return grouped.size() == kUuidTextLength && platform::BleUUID::parse(grouped).has_value();
}
