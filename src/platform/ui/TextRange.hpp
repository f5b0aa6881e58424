#pragma once
// Text ranges as the platform counts them: in UTF-16 code units. Text itself
// is held as UTF-8; these helpers convert between the two counts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// lies outside the text.
std::optional<std::string> replacingCharacters(std::string_view text, TextRange range, std::string_view replacement);

// The range of the last character (one code point; a surrogate pair counts as
// one), empty at 0 for empty text.
TextRange lastCharacterRange(std::string_view text);

// The text split into code points, each as UTF-8 (how typing enters it).
std::vector<std::string> splitCharacters(std::string_view text);

}  // namespace platform::ui
