#include "screens/places/NameFieldFilter.hpp"

#include "platform/ui/TextRange.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "screens/common/TypedName.hpp"

bool nameFieldAccepts(platform::ui::TextField& field, platform::ui::TextRange range, const std::string& replacement,
                      size_t longest, bool* tooLong) {
  if (tooLong) *tooLong = false;
  if (holdsLineBreak(replacement)) {
    // A name is one line: the edit goes in with a blank for each tab or line
    // break, through the field's own rule, in place of this one.
    field.setSelectedRange(range);
    field.insertText(typedName(replacement));
    return false;
  }
  auto proposed = platform::ui::replacingCharacters(field.text(), range, replacement);
  writeBackWithoutFullStops(field);
  const bool overLimit = !proposed || platform::ui::utf16Length(proposed->text()) > longest;
  if (tooLong) *tooLong = overLimit;
  return !overLimit && isAllowedNameInput(proposed->text());
}
