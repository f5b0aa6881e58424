/*
 * Declares the multi-line text view and its delegate, whose defaults allow every begin, end and
 * change, so a delegate overrides only the questions it cares about.
 */
#pragma once
// A multi-line text view with its delegate; typing goes through
// shouldChangeText with UTF-16 ranges, as in TextField.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/EditBuffer.hpp"
#include "platform/ui/ScrollView.hpp"

namespace platform::ui {

class TextView;

// Virtual inheritance gives a class that also derives from other ScrollViewDelegate-based
// protocols a single ScrollViewDelegate base.
class TextViewDelegate : public virtual ScrollViewDelegate {
 public:
  virtual bool textViewShouldBeginEditing(TextView&) { return true; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual bool textViewShouldEndEditing(TextView&) { return true; }
  virtual void textViewDidEndEditing(TextView&) {}
  // A false answer leaves the text unchanged and textViewDidChange uncalled.
  virtual bool textViewShouldChangeText(TextView&, TextRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual void textViewDidChange(TextView&) {}
};

class TextView : public ScrollView {
 public:
  TextView() = default;
  explicit TextView(const Rect& frame) : ScrollView(frame) {}
  const char* kind() const override { return "TextView"; }

  const std::string& text() const { return buffer_.text; }
  void setText(std::string text);
  const std::optional<AttributedString>& attributedText() const { return attributed_; }
  void setAttributedText(std::optional<AttributedString> text);
  Font font = Font::systemFont(12);
  Color textColor = Color::label();
  TextAlignment textAlignment = TextAlignment::Natural;
  // Gates canBecomeFirstResponder, so a view that isn't editable cannot be focused and typeText
  // returns false.
  bool isEditable = true;
  bool isSelectable = true;
  EdgeInsets textContainerInset{8, 0, 8, 0};

  TextRange selectedRange() const { return buffer_.selectedRange(); }
  void setSelectedRange(std::optional<TextRange> range) { buffer_.selection = range; }

  void setDelegate(std::weak_ptr<TextViewDelegate> delegate);
  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

  bool canBecomeFirstResponder() const override { return isEditable; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  bool typeText(const std::string& text);
  bool insertText(const std::string& text);
  void deleteBackward();

 private:
  bool replace(TextRange range, const std::string& replacement);

  // Owns the plain text and the selection; attributed_ mirrors the same string.
  EditBuffer buffer_;
  std::optional<AttributedString> attributed_;
  // Weak: the view never keeps its delegate alive, and each call site checks delegate() for null.
  std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace platform::ui
