#include "screens/common/TypedName.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace {

// One character of a UTF-8 text: its scalar (U+FFFD for an ill-formed
// sequence) and its bytes.
struct Character {
  UChar32 scalar;
  std::string_view bytes;
};

// The character at `at`, which moves past it.
Character next(std::string_view text, size_t& at) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // Names are short; a longer text is read in steps the decoder can count.
  const size_t window = std::min<size_t>(text.size() - at, 4);
  int32_t length = 0;
  UChar32 scalar = 0;
  U8_NEXT(bytes + at, length, static_cast<int32_t>(window), scalar);
  const Character character{scalar < 0 ? 0xFFFD : scalar, text.substr(at, static_cast<size_t>(length))};
  at += static_cast<size_t>(length);
  return character;
}

// The character that ends the text, read backwards.
Character previous(std::string_view text, size_t& end) {
  size_t start = end - 1;
  // Back over at most three continuation bytes to a lead; an ill-formed tail
  // is read a byte at a time.
  while (start > 0 && end - start < 4 && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) --start;
  size_t at = start;
  const Character character = next(text, at);
  if (at != end) {  // not one whole character: the last byte alone
    end -= 1;
    return {0xFFFD, text.substr(end, 1)};
  }
  end = start;
  return character;
}

bool isWhiteSpace(UChar32 c) { return u_isUWhiteSpace(c); }

// A tab or a line break: white space that is no space separator.
bool isLineBreak(UChar32 c) { return isWhiteSpace(c) && u_charType(c) != U_SPACE_SEPARATOR; }

bool isControl(UChar32 c) { return u_charType(c) == U_CONTROL_CHAR; }

constexpr UChar32 kBlankBraillePattern = 0x2800;

bool showsNothing(UChar32 c) {
  return isWhiteSpace(c) || isControl(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         c == kBlankBraillePattern;
}

}  // namespace

std::string typedName(std::string_view text) {
  std::string name;
  name.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Character c = next(text, at);
    if (isLineBreak(c.scalar)) {
      name += ' ';
      if (c.scalar == '\r' && at < text.size() && text[at] == '\n') ++at;  // CR LF is one line break
    } else if (!isControl(c.scalar)) {
      name += c.bytes;
    }
  }
  return name;
}

std::string trimmedTypedName(std::string_view text) {
  const std::string name = typedName(text);
  size_t start = 0, end = name.size();
  for (size_t at = start; at < end;) {
    if (!isWhiteSpace(next(name, at).scalar)) break;
    start = at;
  }
  for (size_t at = end; at > start;) {
    if (!isWhiteSpace(previous(name, at).scalar)) break;
    end = at;
  }
  return name.substr(start, end - start);
}

bool isBlankName(std::string_view text) {
  for (size_t at = 0; at < text.size();)
    if (!showsNothing(next(text, at).scalar)) return false;
  return true;
}

bool holdsLineBreak(std::string_view text) {
  for (size_t at = 0; at < text.size();)
    if (isLineBreak(next(text, at).scalar)) return true;
  return false;
}
