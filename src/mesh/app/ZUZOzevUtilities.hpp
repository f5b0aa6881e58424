#pragma once
// Mesh texts: model names by number, short-code symbols and grouping, and the
// textual forms of UUIDs. Stateless; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ble/BleUUID.hpp"

class ZUZOzevUtilities {
 public:
  // "WATCHDOG" ... "TIMER"; "N/A" for a number without a model (6 included).
  static std::string modelNameForModelNumber(int64_t number);
  // The symbol's place in the short-code alphabet, 255 when it is not one.
  static uint8_t shortcodeLookup(char c);
  // Dashes dropped, then the first 20 characters in five groups of four
  // joined by "-" (a shorter text leaves groups short or empty).
  static std::string shortCodeFromString(std::string_view text);
  // The Bluetooth UUID of the text; nothing when it is not one.
  static std::optional<platform::BleUUID> scanUUIDString(std::string_view text);
  // Mode 1: "0x" put in front; mode 0: the first two characters removed;
  // any other mode: nothing.
  static std::optional<std::string> treatUUID(std::string_view text, int mode);
  // Dashes dropped, regrouped 8-4-4-4-rest; nothing when that is not a UUID.
  static std::optional<platform::BleUUID> CBUUIDWithFlatUUIDString(std::string_view text);
  // Dashes dropped, then groups of four taken from the end to the start
  // (a leftover shorter group at the start comes last).
  static std::string reverseUUID(std::string_view text);
  // With or without dashes, 32 hexadecimal digits in 8-4-4-4-12 groups.
  static bool isStringValidUUIDString(std::string_view text);
};
