/*
 * Holds text-input state measured in UTF-16 code units while the text itself is stored as UTF-8,
 * and clips every range to the current length. When secret is set, the text released by setText
 * and the destructor is wiped with clearText.
 */
#include "platform/ui/EditBuffer.hpp"

#include <algorithm>

#include "platform/SecureClear.hpp"

namespace platform::ui {

EditBuffer::~EditBuffer() {
  if (secret) clearText(text);
}

void EditBuffer::setText(std::string newText) {
  text.swap(newText);
  if (secret) clearText(newText);  // the text let go
  selection.reset();
}

TextRange EditBuffer::selectedRange() const {
  const size_t n = utf16Length(text);
  if (!selection) return {n, 0};
  // A stale selection past the end is clamped: with text of 3 units, {5, 2} becomes {3, 0}.
  const size_t start = std::min(selection->location, n);
  return {start, std::min(selection->length, n - start)};
}

std::optional<TextRange> EditBuffer::deletionRange() const {
  const TextRange sel = selectedRange();
  if (sel.length > 0) return sel;
  if (sel.location == 0) return std::nullopt;
  std::u16string units = toUtf16(text);
  size_t width = 1;
  const char16_t before = units[sel.location - 1];
  // A low surrogate preceded by a high surrogate means the caret follows a character outside the
  // BMP, so two units go: an emoji at units 4 and 5 with the caret at 6 gives {4, 2}.
  if (sel.location >= 2 && before >= 0xDC00 && before <= 0xDFFF) {
    const char16_t lead = units[sel.location - 2];
    if (lead >= 0xD800 && lead <= 0xDBFF) width = 2;
  }
  // The converted copy is cleared whether or not the buffer is secret.
  clearText(units);
  return TextRange{sel.location - width, width};
}

void EditBuffer::replace(TextRange range, const std::string& replacement) {
  const size_t n = utf16Length(text);
  range.location = std::min(range.location, n);
  range.length = std::min(range.length, n - range.location);
  auto replaced = replacingCharacters(text, range, replacement);
  replaced->swap(text);  // the text let go is cleared with `replaced`
  // The caret lands after the inserted text, counted in UTF-16 units; with no selection it stays
  // unset, which keeps the caret at the end.
  if (selection) selection = TextRange{range.location + utf16Length(replacement), 0};
}

}  // namespace platform::ui
