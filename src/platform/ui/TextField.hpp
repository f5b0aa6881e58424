#pragma once
// A one-line text field with its delegate. Setting `text` in code asks
// nobody; a person's typing (typeText, insertText, deleteBackward, paste)
// goes through the delegate's shouldChangeCharacters with the UTF-16 range
// and replacement, and an accepted change sends EditingChanged. Becoming and
// resigning first responder ask shouldBegin/shouldEnd and send the editing
// events.
//
// A secure text entry (a password) shows its text as dots, and its text is a
// secret from then on, shown again or not (an eye button shows the same
// password): the field leaves no copy of it uncleared.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/EditBuffer.hpp"

namespace platform::ui {

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  virtual bool textFieldShouldChangeCharacters(TextField&, TextRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual bool textFieldShouldClear(TextField&) { return true; }
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class KeyboardType {
  Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad,
};
enum class ReturnKeyType { Default, Go, Next, Done, Search, Send, Continue };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };

class TextField : public Control {
 public:
  static constexpr const char* kTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

  TextField() = default;
  explicit TextField(const Rect& frame) : Control(frame) {}
  const char* kind() const override { return "TextField"; }

  const std::string& text() const { return buffer_.text; }
  virtual void setText(std::string text);
  std::optional<std::string> placeholder;
  std::optional<AttributedString> attributedPlaceholder;
  Font font = Font::systemFont(17);
  Color textColor = Color::label();
  TextAlignment textAlignment = TextAlignment::Natural;
  KeyboardType keyboardType = KeyboardType::Default;
  ReturnKeyType returnKeyType = ReturnKeyType::Default;
  AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
  bool autocorrection = true;
  TextFieldViewMode clearButtonMode = TextFieldViewMode::Never;
  TextBorderStyle borderStyle = TextBorderStyle::None;
  std::shared_ptr<View> leftView, rightView;
  TextFieldViewMode leftViewMode = TextFieldViewMode::Never, rightViewMode = TextFieldViewMode::Never;
  std::shared_ptr<View> inputView, inputAccessoryView;
  bool clearsOnBeginEditing = false;

  bool isSecureTextEntry() const { return secureTextEntry_; }
  void setSecureTextEntry(bool secure);

  TextRange selectedRange() const { return buffer_.selectedRange(); }
  void setSelectedRange(std::optional<TextRange> range) { buffer_.selection = range; }
  bool isEditing() const { return editing_; }

  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // What a person does. typeText focuses the field (when it can be reached)
  // and enters the text one key at a time, as a phone keyboard does (an
  // emoji with its skin tone or joined parts, a letter with its marks, a
  // flag: one change each; splitTypedCharacters); it returns false when the
  // field could not be focused. insertText (also a paste) enters the whole
  // text as one change and returns whether it was accepted.
  bool typeText(const std::string& text);
  bool insertText(const std::string& text);
  bool paste(const std::string& text) { return insertText(text); }
  // The delete key (subclasses may take it over).
  virtual void deleteBackward();
  // The return key: asks textFieldShouldReturn and, when it agrees, sends
  // EditingDidEndOnExit and PrimaryActionTriggered. Returns the answer.
  bool pressReturn();
  // The clear button: asks textFieldShouldClear, then empties the field.
  bool clearText();
  // A tap puts the caret in the field.
  bool tap() override;

 protected:
  // Applies a replacement after the delegate agreed; subclasses may watch.
  virtual void didChangeText();

 private:
  bool replace(TextRange range, const std::string& replacement);

  EditBuffer buffer_;
  bool secureTextEntry_ = false;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
};

}  // namespace platform::ui
