#include "screens/places/NameFieldFilter.hpp"

#include "platform/ui/TextRange.hpp"
#include "screens/common/TextInputFilters.hpp"

bool nameFieldAccepts(platform::ui::TextField& field, platform::ui::TextRange range, const std::string& replacement,
                      size_t longest, bool* tooLong) {
  auto proposed = platform::ui::replacingCharacters(field.text(), range, replacement);
  writeBackWithoutFullStops(field);
  const bool overLimit = !proposed || platform::ui::utf16Length(proposed->text()) > longest;
  if (tooLong) *tooLong = overLimit;
  return !overLimit && isAllowedNameInput(proposed->text());
}
