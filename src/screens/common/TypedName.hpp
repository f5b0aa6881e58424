#pragma once
// A name as a person typed it into a name field (the user's, the home's, a
// room's, a load's, a Wi-Fi device's), read as a person sees it.
//
// A name is one line: a tab or a line break (carriage return, line feed, CR
// LF, vertical tab, form feed, U+0085, the line and paragraph separators
// U+2028 and U+2029) becomes one blank, so the words it parted stay apart.
// The other control characters (escape, bell, delete, the C1 range) are
// dropped, not refused: a phone keyboard never types them, so one came in
// with a paste or a stored text. White space at either end (Unicode's
// White_Space) is no part of a trimmed name. A name in which nothing shows
// (only white space, control characters, the characters Unicode marks as
// showing nothing, Default_Ignorable_Code_Point, such as zero-width spaces,
// joiners, direction marks, the soft hyphen and the Hangul fillers, and the
// blank braille pattern) is no name: every name field refuses it with its own
// empty-name message. The other characters stay as typed. The properties are
// the ICU library's.
#include <string>
#include <string_view>

// The text without its control characters, its tabs and line breaks blanks.
std::string typedName(std::string_view text);

// The same, without the white space at either end.
std::string trimmedTypedName(std::string_view text);

// Whether the text shows nothing: the empty text, or white space, control
// characters and characters that show nothing alone.
bool isBlankName(std::string_view text);

// Whether the text holds a tab or a line break, which typedName makes blanks.
bool holdsLineBreak(std::string_view text);
