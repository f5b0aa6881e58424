#include "screens/common/TextInputFilters.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The Unicode scalar at `i` of a UTF-8 text, `i` moved past it; nothing when
// the text is malformed there.
std::optional<char32_t> nextScalar(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) return std::nullopt;
  char32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    scalar = (scalar << 6) | (next & 0x3F);
  }
  i += length;
  return scalar;
}

// Whether `scalar` is one of the scalars of `allowed` (false when `allowed`
// is malformed before it).
bool isAmong(char32_t scalar, std::string_view allowed) {
  for (size_t i = 0; i < allowed.size();) {
    const auto one = nextScalar(allowed, i);
    if (!one) return false;
    if (*one == scalar) return true;
  }
  return false;
}

}  // namespace

bool isAllowedInput(std::string_view text, std::string_view allowed) {
  // Read where the text stands, one scalar at a time: the text may be a
  // password's, and no set or copy of its characters is made.
  for (size_t i = 0; i < text.size();) {
    const auto scalar = nextScalar(text, i);
    if (!scalar || !isAmong(*scalar, allowed)) return false;
  }
  return true;
}

bool isAllowedPasswordInput(std::string_view text) { return isAllowedInput(text, kPasswordCharacters); }

bool isAllowedNameInput(std::string_view text) { return isAllowedInput(text, kNameCharacters); }

void writeBackWithoutFullStops(platform::ui::TextField& field) {
  // In a block of its own, made at its full size: grown, it would let a copy
  // go, and a short text kept inside its object would stay where it was
  // moved from.
  std::string text;
  text.reserve(std::max(field.text().size(), std::string().capacity() + 1));
  text.assign(field.text());
  for (char& c : text)
    if (c == '.') c = ' ';
  field.setText(std::move(text));
}
