#include "screens/common/TextInputFilters.hpp"

#include <optional>
#include <set>

namespace {

// The Unicode scalars of a UTF-8 text, or nothing when it is malformed.
std::optional<std::set<char32_t>> scalarsOf(std::string_view text) {
  std::set<char32_t> scalars;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      scalar = (scalar << 6) | (next & 0x3F);
    }
    scalars.insert(scalar);
    i += length;
  }
  return scalars;
}

}  // namespace

bool isAllowedInput(std::string_view text, std::string_view allowed) {
  if (text.empty()) return true;
  auto wanted = scalarsOf(text);
  auto permitted = scalarsOf(allowed);
  if (!wanted || !permitted) return false;
  for (char32_t scalar : *wanted)
    if (!permitted->count(scalar)) return false;
  return true;
}

bool isAllowedPasswordInput(std::string_view text) { return isAllowedInput(text, kPasswordCharacters); }

bool isAllowedNameInput(std::string_view text) { return isAllowedInput(text, kNameCharacters); }
