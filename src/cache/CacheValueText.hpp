#pragma once
// The text forms in which cached values are enciphered, and their readings.
// Equality filters compare enciphered texts, so a writer and a filter must
// form a value's text exactly alike:
//   integer: decimal, "-" for a negative value, no "+" and no leading zeros;
//   real:    the shortest decimal text that reads back as the same double,
//            with ".0" after a whole value and an exponent where one is needed;
//   flag:    "true" or "false".
// Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CacheValueText {

std::string fromInteger(int64_t value);
// Nothing for no value (stored as NULL).
std::optional<std::string> fromOptionalInteger(std::optional<int64_t> value);
std::string fromReal(double value);
std::string fromFlag(bool value);

// An optional "+" or "-" and one or more digits, within 64 bits; else nothing.
std::optional<int64_t> integerFromText(std::string_view text);
// The whole text as strtod reads a number in the C locale; nothing for the
// empty text, leading white space or anything left over.
std::optional<double> realFromText(std::string_view text);

}  // namespace CacheValueText

// "true" and "True" give true, "false" and "False" false; any other text
// (other cases, digits, blanks, the empty text) gives nothing.
std::optional<bool> boolFromCacheString(std::string_view text);
