/*
 * Keeps plain and attributed text in step: setting either one rebuilds the other from it, and
 * clearing either one clears both.
 */
#include "platform/ui/Label.hpp"

namespace platform::ui {

// Labels take no touches unless this is changed.
Label::Label() { isUserInteractionEnabled = false; }

Label::Label(const Rect& frame) : View(frame) { isUserInteractionEnabled = false; }

Label::Label(std::string text) : Label() { setText(std::move(text)); }

void Label::setText(std::optional<std::string> text) {
  text_ = std::move(text);
  if (text_) {
    attributed_ = AttributedString(*text_);
  } else {
    attributed_.reset();
  }
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  attributed_ = std::move(text);
  if (attributed_) {
    // The plain text keeps only the attributed text's characters.
    text_ = attributed_->string();
  } else {
    text_.reset();
  }
}

}  // namespace platform::ui
