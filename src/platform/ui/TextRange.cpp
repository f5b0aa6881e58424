#include "platform/ui/TextRange.hpp"

#include "platform/SecureClear.hpp"

namespace platform::ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; malformed input gives U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& i) {
  const auto c0 = static_cast<unsigned char>(s[i++]);
  if (c0 < 0x80) return c0;
  int extra;
  char32_t cp;
  if ((c0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = c0 & 0x1F;
  } else if ((c0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = c0 & 0x0F;
  } else if ((c0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = c0 & 0x07;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return kReplacement;
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Appends the UTF-16 units of `utf8`: never more than its bytes.
void appendUtf16(std::u16string& out, std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = decodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
}

// Appends `utf16` as UTF-8: never more than 3 bytes a unit.
void appendUtf8Units(std::string& out, std::u16string_view utf16) {
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, kReplacement);  // a lone half of a pair
    } else {
      appendUtf8(out, u);
    }
  }
}

// What a keyboard types together with the character before it.
bool goesOnCharacter(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) ||    // combining diacritical marks
         (cp >= 0x1AB0 && cp <= 0x1AFF) ||    // their extension
         (cp >= 0x1DC0 && cp <= 0x1DFF) ||    // their supplement
         (cp >= 0x20D0 && cp <= 0x20FF) ||    // marks for symbols (the keycap among them)
         (cp >= 0xFE00 && cp <= 0xFE0F) ||    // variation selectors
         (cp >= 0xFE20 && cp <= 0xFE2F) ||    // half marks
         (cp >= 0x1F3FB && cp <= 0x1F3FF) ||  // skin tones
         (cp >= 0xE0020 && cp <= 0xE007F) ||  // tags (a subdivision's flag)
         (cp >= 0xE0100 && cp <= 0xE01EF);    // more variation selectors
}

bool isRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

constexpr char32_t kZeroWidthJoiner = 0x200D;

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  appendUtf16(out, utf8);
  return out;
}

std::string fromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(3 * utf16.size());
  appendUtf8Units(out, utf16);
  return out;
}

size_t utf16Length(std::string_view utf8) {
  size_t n = 0;
  size_t i = 0;
  while (i < utf8.size()) n += decodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
  return n;
}

std::optional<SecretText> replacingCharacters(std::string_view text, TextRange range, std::string_view replacement) {
  // The text may be a password's: each buffer is made at its full size at
  // once (one grown would let a copy go) and cleared before it goes.
  std::u16string units;
  units.reserve(text.size() + replacement.size());
  appendUtf16(units, text);
  std::optional<SecretText> result;
  if (range.location <= units.size() && range.length <= units.size() - range.location) {
    std::u16string inserted = toUtf16(replacement);
    units.replace(range.location, range.length, inserted);  // within the room made
    clearText(inserted);
    std::string replaced;
    replaced.reserve(3 * units.size());
    appendUtf8Units(replaced, units);
    result.emplace(std::move(replaced));
  }
  clearText(units);
  return result;
}

TextRange lastCharacterRange(std::string_view text) {
  std::u16string units = toUtf16(text);
  const size_t n = units.size();
  TextRange last{0, 0};
  if (n >= 2 && units[n - 1] >= 0xDC00 && units[n - 1] <= 0xDFFF && units[n - 2] >= 0xD800 && units[n - 2] <= 0xDBFF)
    last = {n - 2, 2};
  else if (n > 0)
    last = {n - 1, 1};
  clearText(units);
  return last;
}

size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) decodeUtf8(text, i);
  return count;
}

std::vector<std::string> splitCharacters(std::string_view text) {
  std::vector<std::string> out;
  out.reserve(text.size());  // never grown: a move to a larger array lets the characters go uncleared
  size_t i = 0;
  while (i < text.size()) {
    std::string one;
    appendUtf8(one, decodeUtf8(text, i));
    out.push_back(std::move(one));
  }
  return out;
}

std::vector<std::string> splitTypedCharacters(std::string_view text) {
  std::vector<std::string> out;
  out.reserve(text.size());  // never grown: a move to a larger array lets the characters go uncleared
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    bool flagOpen = isRegionalIndicator(decodeUtf8(text, i));
    while (i < text.size()) {
      size_t next = i;
      const char32_t cp = decodeUtf8(text, next);
      if (cp == kZeroWidthJoiner) {
        if (next < text.size()) decodeUtf8(text, next);  // the character joined
      } else if (flagOpen && isRegionalIndicator(cp)) {
        flagOpen = false;
      } else if (!goesOnCharacter(cp)) {
        break;
      }
      i = next;
    }
    // Made at its full size at once (a malformed byte becomes U+FFFD, 3
    // bytes): a string grown would let a copy go uncleared.
    std::string one;
    one.reserve(3 * (i - start));
    for (size_t at = start; at < i;) appendUtf8(one, decodeUtf8(text, at));
    out.push_back(std::move(one));
  }
  return out;
}

}  // namespace platform::ui
