#pragma once
// Small text helpers shared by the screens.
#include <optional>
#include <string>
#include <string_view>

// The SHA-512 digest of the text's UTF-8 bytes as 128 lower-case hexadecimal
// digits. Passwords travel and are stored only in this form.
std::string sha512(std::string_view text);

// The first character (grapheme cluster) of a text; nothing for the empty
// text. Name checks compare it with "0" to "9".
std::optional<std::string> firstLetter(std::string_view text);

// The last character (grapheme cluster) of a text; nothing for the empty text.
std::optional<std::string> lastCharacter(std::string_view text);

// Splits at blanks and tabs (not line breaks), upper-cases the first
// character of each part and leaves the rest as it is, then joins the parts
// with one blank each, so blanks in a row survive: "living  room" gives
// "Living  Room", "iPhone case" gives "IPhone Case". Upper-casing covers
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
std::string capitalizedWords(std::string_view text);
