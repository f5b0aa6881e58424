#pragma once
// A name as a person typed it into a name field (the user's, the home's, a
// room's, a load's, a Wi-Fi device's).
//
// A name holds no control characters (escape, bell, delete, the C1 range):
// a phone keyboard never types them, so one that came in with a paste or a
// stored text is dropped, not refused; one that stands for white space (a
// tab, a line break) becomes a blank, so the words it parted stay apart.
// White space at either end (blanks, tabs, line breaks and the other Unicode
// space separators) is no part of a trimmed name. A name with nothing
// visible in it (white space, control characters and the invisible
// characters: zero-width space, non-joiner and joiner, word joiner,
// byte-order mark) is no name: every name field refuses it with its own
// empty-name message. The other characters stay as typed.
#include <string>
#include <string_view>

// The text without its control characters (white-space ones become blanks).
std::string typedName(std::string_view text);

// The same, without the white space at either end.
std::string trimmedTypedName(std::string_view text);

// Whether the text shows nothing: the empty text, or white space, control
// characters and invisible characters alone.
bool isBlankName(std::string_view text);
