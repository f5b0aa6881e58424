#include "screens/common/TypedName.hpp"

namespace {

// The Unicode white space beyond ASCII, as UTF-8; the text is cut on whole
// characters, so what is left keeps its bytes.
constexpr std::string_view kWideNameBlanks[] = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

bool isAsciiNameBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

}  // namespace

std::string trimmedTypedName(std::string_view text) {
  while (const size_t n = leadingNameBlank(text)) text.remove_prefix(n);
  while (const size_t n = trailingNameBlank(text)) text.remove_suffix(n);
  return std::string(text);
}

bool isBlankName(std::string_view text) { return trimmedTypedName(text).empty(); }
