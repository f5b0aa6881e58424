#include "screens/common/TypedName.hpp"

namespace {

// The Unicode white space beyond ASCII, as UTF-8; the text is cut on whole
// characters, so what is left keeps its bytes.
constexpr std::string_view kWideNameBlanks[] = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

// Characters that take no room and show nothing, as UTF-8.
constexpr std::string_view kInvisibleNameCharacters[] = {"\u200B", "\u200C", "\u200D", "\u2060", "\uFEFF"};

bool isAsciiNameBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The length of the control character the text starts with (C0 and DEL one
// byte, C1 two as UTF-8); 0 when there is none.
size_t leadingControl(std::string_view text) {
  if (text.empty()) return 0;
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x20 || first == 0x7F) return 1;
  if (first == 0xC2 && text.size() >= 2) {
    const auto second = static_cast<unsigned char>(text[1]);
    if (second >= 0x80 && second <= 0x9F) return 2;
  }
  return 0;
}

// The length of the white-space character the text starts (or ends) with; 0
// when there is none.
size_t leadingNameBlank(std::string_view text) {
  if (!text.empty() && isAsciiNameBlank(text.front())) return 1;
  for (std::string_view blank : kWideNameBlanks)
    if (text.starts_with(blank)) return blank.size();
  return 0;
}

size_t trailingNameBlank(std::string_view text) {
  if (!text.empty() && isAsciiNameBlank(text.back())) return 1;
  for (std::string_view blank : kWideNameBlanks)
    if (text.ends_with(blank)) return blank.size();
  return 0;
}

// The length of the character the text starts with when it shows nothing:
// white space, a control character or an invisible one; 0 otherwise.
size_t leadingNothingShown(std::string_view text) {
  if (const size_t n = leadingControl(text)) return n;
  if (const size_t n = leadingNameBlank(text)) return n;
  for (std::string_view invisible : kInvisibleNameCharacters)
    if (text.starts_with(invisible)) return invisible.size();
  return 0;
}

}  // namespace

std::string typedName(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  while (!text.empty()) {
    if (const size_t n = leadingControl(text)) {
      if (leadingNameBlank(text) == n) name += ' ';  // a tab, a line break, NEL
      text.remove_prefix(n);
    } else {
      name += text.front();
      text.remove_prefix(1);
    }
  }
  return name;
}

std::string trimmedTypedName(std::string_view text) {
  const std::string name = typedName(text);
  std::string_view kept = name;
  while (const size_t n = leadingNameBlank(kept)) kept.remove_prefix(n);
  while (const size_t n = trailingNameBlank(kept)) kept.remove_suffix(n);
  return std::string(kept);
}

bool isBlankName(std::string_view text) {
  while (const size_t n = leadingNothingShown(text)) text.remove_prefix(n);
  return text.empty();
}
