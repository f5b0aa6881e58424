#pragma once
// Text ranges as the platform counts them: in UTF-16 code units. Text itself
// is held as UTF-8; these helpers convert between the two counts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SecureClear.hpp"

namespace platform::ui {

struct TextRange {
  size_t location = 0;
  size_t length = 0;
  size_t end() const { return location + length; }
  bool operator==(const TextRange&) const = default;
};

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
size_t utf16Length(std::string_view utf8);

// The text with `range` replaced by `replacement`, or nothing when the range
// lies outside the text. The text may be a password's: the result clears
// itself when it goes, and so does every buffer it was made in.
std::optional<platform::SecretText> replacingCharacters(std::string_view text, TextRange range,
                                                        std::string_view replacement);

// The range of the last character (one code point; a surrogate pair counts as
// one), empty at 0 for empty text.
TextRange lastCharacterRange(std::string_view text);

// The text split into code points, each as UTF-8.
// Each character is a text of its own: for a password's, clear each.
std::vector<std::string> splitCharacters(std::string_view text);

// The text split as a keyboard types it, one key a piece (how typing enters
// it): a character with what goes on it (combining marks, variation
// selectors, an emoji's skin tone or tags, a joiner and the character it
// joins), and a flag's two letters together. For a password's, clear each.
std::vector<std::string> splitTypedCharacters(std::string_view text);

// The number of code points of the text, as splitCharacters counts them,
// read where the text stands (a password's is counted without a copy).
size_t characterCount(std::string_view text);

}  // namespace platform::ui
