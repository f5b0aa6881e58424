#pragma once
// A name as a person typed it into a name field (the user's, the home's, a
// room's, a load's, a Wi-Fi device's). White space at either end (blanks,
// tabs, line breaks and the other Unicode space separators) is no part of
// it, and a name of white space alone is no name: every name field refuses
// it with its own empty-name message. The bytes in between stay as typed.
#include <string>
#include <string_view>

// The text without the white space at either end.
std::string trimmedTypedName(std::string_view text);

// Whether the text holds nothing but white space (the empty text included).
bool isBlankName(std::string_view text);
