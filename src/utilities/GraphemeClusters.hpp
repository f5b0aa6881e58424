#pragma once
// User-perceived characters (extended grapheme clusters) of UTF-8 text, by
// Unicode's own segmentation rules as the ICU library on the machine carries
// them: combining marks of every script, variation selectors, emoji
// modifiers, zero-width-joiner sequences, flags, emoji tag sequences, Hangul
// syllables, CR LF. An ill-formed UTF-8 sequence reads as U+FFFD and is a
// character of its own. Any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GraphemeClusters {

// The byte ranges of every cluster of `text`, in order. A text of 2 GiB or
// more (past what the rules' offsets can say) is one cluster.
std::vector<std::string_view> clusters(std::string_view text);
std::optional<std::string> first(std::string_view text);
std::optional<std::string> last(std::string_view text);

}  // namespace GraphemeClusters
