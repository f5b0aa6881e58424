/*
 * Picks the floating title's text and the title and line colours by precedence. A non-empty error
 * message wins, then the editing state, then the resting values. The title falls back to the
 * placeholder, then to an empty string.
 */
#include "platform/ui/FloatingLabelTextField.hpp"

namespace platform::ui {

std::string FloatingLabelTextField::displayedTitle() const {
  if (hasErrorMessage()) return *errorMessage;
  if (isEditing() && selectedTitle) return *selectedTitle;
  if (title) return *title;
  return placeholder.value_or("");
}

Color FloatingLabelTextField::currentTitleColor() const {
  if (hasErrorMessage()) return errorColor;
  return isEditing() ? selectedTitleColor : titleColor;
}

Color FloatingLabelTextField::currentLineColor() const {
  if (hasErrorMessage()) return errorColor;
  return isEditing() ? selectedLineColor : lineColor;
}

}  // namespace platform::ui
