/*
 * Carries out the field's editing: typing, insertion, paste and the delete key all end in replace,
 * which asks textFieldShouldChangeCharacters before changing the edit buffer and announcing the
 * change. Each method that calls the delegate first holds a shared_ptr to the field, so a delegate
 * that drops the last reference cannot destroy it mid-call.
 */
#include "platform/ui/TextField.hpp"

#include "platform/NotificationCenter.hpp"
#include "platform/SecureClear.hpp"
#include "platform/ui/Keyboard.hpp"

namespace platform::ui {

void TextField::setText(std::string text) {
  buffer_.setText(std::move(text));
  if (buffer_.secret) platform::clearText(text);  // a short text's bytes stay where it was moved from
}

void TextField::setSecureTextEntry(bool secure) {
  secureTextEntry_ = secure;
  // Once a secret, the buffer stays one: turning secure entry off leaves buffer_.secret set.
  buffer_.secret = buffer_.secret || secure;
}

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto keep = shared_from_this();
  // The delegate is asked before View::becomeFirstResponder resigns any other responder; a refusal
  // from either leaves editing_ false and sends nothing.
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  if (!View::becomeFirstResponder()) return false;
  editing_ = true;
  // Clearing here goes through setText, so no delegate is asked and no EditingChanged is sent.
  if (clearsOnBeginEditing) setText("");
  if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
  sendActions(EditingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
  View::resignFirstResponder();
  editing_ = false;
  if (auto d = delegate()) d->textFieldDidEndEditing(*this);
  sendActions(EditingDidEnd);
  return true;
}

bool TextField::tap() {
  if (!isInteractable()) return false;
  return becomeFirstResponder();
}

bool TextField::typeText(const std::string& text) {
  if (!isInteractable()) return false;
  if (!becomeFirstResponder()) return false;
  std::vector<std::string> characters = splitTypedCharacters(text);
  // Each piece is its own replace and its own delegate question; a refused piece is skipped while
  // the rest still go in, and the return value reports only whether the field was focused.
  for (std::string& character : characters) {
    insertText(character);
    if (buffer_.secret) platform::clearText(character);
  }
  return true;
}

bool TextField::insertText(const std::string& text) { return replace(buffer_.selectedRange(), text); }

void TextField::deleteBackward() {
  if (auto range = buffer_.deletionRange()) replace(*range, "");
}

bool TextField::replace(TextRange range, const std::string& replacement) {
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldChangeCharacters(*this, range, replacement)) return false;
  // The delegate may have changed the text meanwhile; the range is clipped to it.
  buffer_.replace(range, replacement);
  // The hook, the target actions and then the notification all run after the buffer holds the new
  // text.
  didChangeText();
  sendActions(EditingChanged);
  NotificationCenter::defaultCenter().post(kTextDidChangeNotification, {}, this);
  return true;
}

void TextField::didChangeText() {}

bool TextField::pressReturn() {
  auto keep = shared_from_this();
  // No delegate counts as agreement, and focus is kept either way.
  const bool agreed = !delegate() || delegate()->textFieldShouldReturn(*this);
  if (agreed) sendActions(EditingDidEndOnExit | PrimaryActionTriggered);
  return agreed;
}

bool TextField::clearText() {
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
  // Only textFieldShouldClear is asked; the emptying itself skips textFieldShouldChangeCharacters.
  setText("");
  didChangeText();
  sendActions(EditingChanged);
  return true;
}

}  // namespace platform::ui
