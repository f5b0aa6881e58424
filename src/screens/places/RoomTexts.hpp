#pragma once
// The ways the home and Care screens write room and floor names and derive
// icon names from types. Pure functions; any thread.
#include <optional>
#include <string>
#include <vector>

namespace room_texts {

// The type without blanks, tabs or line breaks, lower-cased: the base of an
// icon name ("Living Room" gives "livingroom").
std::string iconBase(const std::optional<std::string>& type);

// The platform's capitalised form: each word's first letter upper case and
// the rest lower case ("first FLOOR" gives "First Floor").
std::string titleCased(const std::string& text);

// The words of the text (split at whitespace, empty words kept between
// whitespace in a row), each with its first letter upper-cased and the rest
// unchanged.
std::vector<std::string> capitalisedWords(const std::string& text);

// Those words joined by one blank ("living room" gives "Living Room").
std::string joinedWords(const std::string& text);

// Those words each preceded by one blank (" Master Bed Room"); the empty
// text for an empty name.
std::string blankLedWords(const std::string& text);

// First character upper-cased, the rest unchanged.
std::string firstUpper(const std::string& text);

}  // namespace room_texts
