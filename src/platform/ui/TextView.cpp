/*
 * Keeps two copies of the view's text in step, the edit buffer's plain string and attributed_,
 * resetting one from the other on every change. Typing, insertion and deletion end in replace,
 * which asks textViewShouldChangeText and, once it agrees, updates both and calls
 * textViewDidChange; setText and setAttributedText ask no one.
 */
#include "platform/ui/TextView.hpp"

namespace platform::ui {

void TextView::setText(std::string text) {
  buffer_.setText(std::move(text));
  attributed_ = AttributedString(buffer_.text);
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
  attributed_ = std::move(text);
  // A cleared attributed text (nullopt) leaves the buffer empty.
  buffer_.setText(attributed_ ? attributed_->string() : std::string{});
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
  delegate_ = delegate;
  // The same object gets the scroll callbacks, since TextViewDelegate is a ScrollViewDelegate.
  setScrollDelegate(std::move(delegate));
}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
  if (!View::becomeFirstResponder()) return false;
  if (auto d = delegate()) d->textViewDidBeginEditing(*this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textViewShouldEndEditing(*this)) return false;
  View::resignFirstResponder();
  if (auto d = delegate()) d->textViewDidEndEditing(*this);
  return true;
}

bool TextView::typeText(const std::string& text) {
  if (!isInteractable() || !becomeFirstResponder()) return false;
  for (const std::string& character : splitTypedCharacters(text)) insertText(character);
  return true;
}

bool TextView::insertText(const std::string& text) { return replace(buffer_.selectedRange(), text); }

void TextView::deleteBackward() {
  if (auto range = buffer_.deletionRange()) replace(*range, "");
}

bool TextView::replace(TextRange range, const std::string& replacement) {
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textViewShouldChangeText(*this, range, replacement)) return false;
  buffer_.replace(range, replacement);
  // Rebuilt plain from the buffer, so attributes set by setAttributedText do not survive an edit.
  attributed_ = AttributedString(buffer_.text);
  if (auto d = delegate()) d->textViewDidChange(*this);
  return true;
}

}  // namespace platform::ui
