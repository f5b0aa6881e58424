#pragma once
// User-perceived characters (extended grapheme clusters) of UTF-8 text, by a
// compact form of the Unicode segmentation rules that covers what names and
// typed digits hold: combining marks, variation selectors, emoji modifiers,
// zero-width-joiner sequences, flags (regional-indicator pairs), emoji tag
// sequences, Hangul syllables and CR LF. Invalid UTF-8 bytes count as one
// character each.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GraphemeClusters {

// The byte ranges of every cluster of `text`, in order.
std::vector<std::string_view> clusters(std::string_view text);
std::optional<std::string> first(std::string_view text);
std::optional<std::string> last(std::string_view text);

}  // namespace GraphemeClusters
